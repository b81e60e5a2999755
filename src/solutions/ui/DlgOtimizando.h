#pragma once

#include <QDialog>
#include <functional>

class QLabel;
class QPushButton;

namespace qv {

// Runs an optimisation's solve on a worker thread while the window stays painted: a solve
// that ends quickly shows nothing; a longer one shows this small window with the time
// spent and "Cancelar", which asks the solve to stop (nothing is then written).
class DlgOtimizando : public QDialog {
  Q_OBJECT
public:
  // Returns once the solve has ended; rethrows its exception here.
  static void executar(QWidget* parent, const std::function<void()>& trabalho,
                       const std::function<void()>& cancelar);

  void reject() override; // Esc and the close box cancel; the window waits for the solve

private:
  DlgOtimizando(QWidget* parent, std::function<void()> cancelar);
  void pedirCancelamento();

  std::function<void()> m_cancelar;
  QLabel* m_texto = nullptr;
  QPushButton* m_btnCancelar = nullptr;
  bool m_terminou = false;
};

} // namespace qv
