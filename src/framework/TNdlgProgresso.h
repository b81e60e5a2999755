#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

namespace qv {

// The progress of a long run over many items: a caption, a bar, the item in hand and, when
// the run can stop early, "Cancelar". Cancelling only raises a flag: the run reads it
// between items, so the item in hand always finishes. Without a cancel button closing the
// window does nothing (a backup or restore must not be left half done).
class TNdlgProgresso : public QDialog {
  Q_OBJECT
public:
  TNdlgProgresso(const QString& caption, bool comCancelar, QWidget* parent = nullptr);

  void setMaximo(int maximo);
  int maximo() const;
  void setPosicao(int posicao);
  int posicao() const;
  void setTexto(const QString& texto);
  QString texto() const;
  // One more item done (or begun): the bar advances and shows its text.
  void avancar(const QString& texto);

  bool cancelado() const { return m_cancelado; }
  void cancelar();

  void reject() override; // Esc and the close box cancel, when the run can be cancelled

  QPushButton* btnCancelar() const { return m_btnCancelar; }

private:
  QLabel* m_texto = nullptr;
  QProgressBar* m_barra = nullptr;
  QPushButton* m_btnCancelar = nullptr;
  bool m_cancelado = false;
};

} // namespace qv
