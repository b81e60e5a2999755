#pragma once

#include "solutions/ui/GradeGrupos.h"
#include "framework/NDBControls.h"
#include "framework/NDBGrid.h"
#include "framework/NDBLookupComboBox.h"
#include "framework/NdlgFicha.h"
#include "solutions/ExplicacaoSolucao.h"
#include "solutions/GraficoSolucao.h"
#include "solutions/SolutionDocument.h"
#include "solutions/SolutionViews.h"
#include "solutions/ui/AmbienteSolucoes.h"

#include <functional>
#include <map>
#include <memory>

class QFrame;
class QLabel;
class QPushButton;
class QSplitter;
class QToolButton;

namespace qv {

class PainelInviabilidade;
class TNDBDicField;

// The editor of one solution: its header, requirements, raw-material rules with prices,
// the results of the last optimisation and the sensitivity analysis. The rows belong to
// the solution document; the grids are views over them and every change goes through
// the document's operations.
class TfchForm : public TNdlgFichaPags {
  Q_OBJECT
public:
  explicit TfchForm(const TNContexto& ctx);
  ~TfchForm() override;

  SolutionDocument& doc() { return *m_doc; }
  SolutionViews& views() { return *m_views; }

  // Public operations: the buttons and the batch commands call them.
  void Atualizar_Prod();
  bool Otimizar();
  void AtualizarBiblioteca();
  void ImportarBiblioteca();
  void SelecionarNutrientes();
  void SelecionarProdutos();
  // "Marcar Todos" / "Desmarcar Todos" of a rule column (RELFORMPROD_RESTR, _OPC, ...).
  void MarcarTodos(const QString& field, bool marcar);
  void setOcultarGrupos(bool on);

  bool PodeMudarPagina(bool allowed) override;
  void PrepararDataSet(TDBFormAction action, const QString& keyFields, const QVariant& keyValues) override;
  void cdsAfterPost(TNDataSet& ds) override;

  // Pages and controls (public for the tests, as the forms' components are).
  QWidget *tsNutr, *tsProd, *tsSol, *tsAnl;
  TNDBEdit *edtNome, *edtCod, *edtCotDolar, *edtCusto, *edtPreco, *edtQt, *edtArea, *edtUnidArea;
  TNDBLookupComboBox *lkpCli, *lkpUsr;
  TNDBComboBox* cmbTipo;
  TNDBCheckBox *chkRestrIcp, *chkRestrProd, *chkRestrProdOpc, *chkRestrProdInt, *chkCliProdAtual,
      *chkCliProdTodos, *chkTolNutr;
  TNDBEdit* edtTolNutr;
  TNDBGrid *grdNutr, *grdProd, *grdRFPN, *grdSolRFP, *grdSolRFN, *grdAnl;
  QPushButton *btnOtimizar, *btnAtualizarBib, *btnImportarBib, *btnSelNutr, *btnSelProd;
  QToolButton* btnOcultarGrupos;
  QFrame* pnlAviso;
  QLabel* lblAviso;
  QLabel *lblCusto = nullptr, *lblPreco = nullptr, *lblAcresc = nullptr;
  QLabel *lblSolCusto = nullptr, *lblSolCustoDolar = nullptr, *lblSolPreco = nullptr, *lblSolQt = nullptr;
  QPushButton *btnRptAnl = nullptr, *btnGrpProp = nullptr, *btnGrpCusto = nullptr;
  ModeloGrupos *mdlNutr, *mdlProd;
  // On the results page of an infeasible solution: why, and the changes to apply.
  PainelInviabilidade* pnlInviavel = nullptr;
  // Over the results of a solution whose last optimisation found none.
  QLabel* lblUltimoViavel = nullptr;
  static constexpr const char* kMsgUltimoViavel =
      "Última otimização sem solução: o resultado abaixo é o da última otimização viável e não atende às "
      "regras atuais.";
  TNDataSetModel *mdlRFPN, *mdlSolRFN;

  // Raw-material rows whose minimum exceeds their maximum (both given).
  int ContarAvisos() const;
  // The text a requirement's "Máximo" cell shows for a row.
  QString TextoMaximo(int row) const;
  QString textoMaximo(const QVariant& min, const QVariant& max) const;

protected:
  void showEvent(QShowEvent* e) override;

private:
  void criarPaginaMestre();
  void criarPaginaNutr();
  void criarPaginaProd();
  void criarPaginaSol();
  void criarPaginaAnl();
  void criarBotoes();
  void formatarMestre();
  void formatarNutr();
  void formatarProd();
  void paginaMostrada(int index);
  bool fecharPagina(QWidget* page);
  void comPaginaFechada(const std::function<void()>& trabalho);
  void mostrarResultados();
  QPushButton* botaoGrafico(const QString& texto, const QString& dica);
  void mostrarAnalitico();
  void mostrarGrafico(TipoGrafico tipo);
  void mostrarExplicacao();
  void marcarUltimoViavel();
  bool aplicarAlteracao(const AlteracaoProposta& a);
  void abrirPagina(QWidget* page);
  void atualizarCaption();
  void atualizarAviso();
  void atualizarComposicao();
  void atualizarRotulos();
  void atualizarTotais();
  void menuTitulo(int column);
  TNDBDicField& dicCampo(const QString& name, const TNDBDicDomain& domain);

  AmbienteSolucoes& m_ambiente;
  QSqlDatabase m_db;
  std::unique_ptr<SolutionDocument> m_doc;
  std::unique_ptr<SolutionViews> m_views;
  std::unique_ptr<TNSimpleDataSet> m_sdCli, m_sdUsr;
  std::unique_ptr<TNDataSetModel> m_mdlSolRFP, m_mdlAnl;
  std::map<QString, std::unique_ptr<TNDBDicField>> m_dicCampos;
  QWidget* m_paginaAberta = nullptr;
  // Of the last optimisation without a blend: a change applied from it is not explained
  // again as if the rules had been optimised.
  std::unique_ptr<ExplicacaoInviavel> m_explicacao;
  int m_prodComposicao = -1;
  bool m_ocultarGrupos = false;
};

// The class object of the editor: a new solution first asks for its type.
class TfchFormClass : public TNFichaClass<TfchForm> {
public:
  using TNFichaClass::TNFichaClass;
  QString DefaultKeyFields() const override { return QStringLiteral("Form_Id"); }
  void List() const override;
  TCadRet exbModalPropSpecParam(TDBFormAction action, const QString& keyFields, const QVariant& keyValues,
                                const QString& fields, const QVariant& values, const QString& readOnlyFields,
                                const QString& retFields, const QString& paramNames,
                                const QVariant& paramValues, TNDBDic* dic) const override;
  // Appends the chosen type to the caller's presets (fields "A; B", values one or many).
  static void AcrescentarTipo(QString& fields, QVariant& values, int tipo);
};

} // namespace qv
