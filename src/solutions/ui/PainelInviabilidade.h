#pragma once

#include "solutions/ExplicacaoSolucao.h"

#include <QFrame>
#include <functional>
#include <vector>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace qv {

// The results page's account of an infeasible solution: the rules that cannot hold together
// and, per proposed change, its sentence with a button that puts that bound in the editor.
class PainelInviabilidade : public QFrame {
  Q_OBJECT
public:
  explicit PainelInviabilidade(QWidget* parent = nullptr);

  // Shows the explanation (hidden when the solution is feasible); semConflito is the
  // text shown instead when the limits alone can hold.
  void mostrar(const ExplicacaoInviavel& e, const QString& semConflito = {});
  void limpar();
  // Called with the change of the button pressed; true when it was applied.
  std::function<bool(const AlteracaoProposta&)> aoAplicar;

  // Read by the tests, as the forms' components are.
  QLabel* lblTexto = nullptr;
  std::vector<QPushButton*> botoes;

private:
  QVBoxLayout* m_lay = nullptr;
  QWidget* m_conteudo = nullptr; // what one explanation shows; replaced by the next
};

} // namespace qv
