#pragma once

#include "framework/NdlgBaseFicha.h"
#include "solutions/SolMicro.h"

#include <memory>

class QLabel;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableWidget;
class QTableWidgetItem;

namespace qv {

class SolverBackend;

// "Solução de micronutrientes": the cheapest blend of raw materials for some nutrient
// contents, for one client, without a solution record; the blend can become a raw
// material of the library or add its raw materials to the client's library.
class TdlgSolMicro : public TNdlgBaseFicha {
  Q_OBJECT
public:
  TdlgSolMicro(const TNContexto& ctx, int cliId, QWidget* parent = nullptr);
  ~TdlgSolMicro() override;

  // Shows the dialog for the client; false when it was left with "Cancelar".
  static bool Exb(const TNContexto& ctx, int cliId, QWidget* parent = nullptr);
  // Only the program with the MOSEK-shaped optimiser offers the dialog.
  static bool disponivel(const SolverBackend& otimizador);

  SolMicro& busca() { return *m_sol; }

  // "Procurar Solução", "Salvar como Produto", "Vincular ao Cliente".
  void Procurar();
  void SalvarComoProduto();
  void Vincular();

  QTabWidget* pgc;
  QWidget *tsNutr, *tsProd, *tsSol;
  QRadioButton *rbForm, *rbAdub;
  QTableWidget *grdNutr, *grdProd, *grdSolProd, *grdSolNutr;
  QPushButton *btnProcurarNutr, *btnProcurarProd;
  QPushButton *btnSelRelevantes, *btnLimparIrrelevantes, *btnSelTodos, *btnInverter, *btnLimpar;
  QPushButton *btnSalvarProduto, *btnVincular, *btnCancelar, *btnFechar;
  QLabel *lblCustoTotal, *lblQtTotal;
  // Why the last search found no blend, with the smallest change of the requirements.
  class PainelInviabilidade* pnlExplicacao;

private:
  QWidget* criarPaginaNutr();
  QWidget* criarPaginaProd();
  QWidget* criarPaginaSol();
  void preencherNutr();
  void preencherProd();
  void preencherSol();
  void nutrMudou(QTableWidgetItem* item);
  void prodMudou(QTableWidgetItem* item);
  void tipoMudou();
  void paginaMostrada();
  void selecao(void (SolMicro::*ferramenta)());
  void gravarEdicoes();
  void habilitarResultado(bool on);
  void explicar(int fase);
  bool aplicar(const struct AlteracaoProposta& a);
  // Runs a step; a refusal is shown and false returned.
  bool tentar(const std::function<void()>& f);

  std::unique_ptr<SolMicro> m_sol;
  bool m_preenchendo = false;
};

} // namespace qv
