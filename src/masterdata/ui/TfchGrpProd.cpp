/*
 * Builds the raw-material group form, which has two pages: the group's own fields and a grid of
 * incompatible groups. The master dataset comes from CadastroGrpProd and the grid's dataset from
 * GruposIncompativeis. Each dataset's AfterOpen hook calls any earlier handler before it formats
 * fields. The grid's dataset opens only when its page is shown for a group that has a key, and
 * closes when another page is shown. PodeMudarPagina requires an inserted group to be saved first.
 */
#include "masterdata/ui/TfchGrpProd.h"

#include "data/NDBDicDomain.h"
#include "framework/NDataSetModel.h"
#include "framework/NdlgLista.h"
#include "masterdata/ui/Rotulos.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QTabWidget>

namespace qv {

TfchGrpProd::TfchGrpProd(const TNContexto& ctx)
    : TNdlgFichaPags(ctx), m_cad(std::make_unique<CadastroGrpProd>(ctx.conexao())),
      m_icp(std::make_unique<GruposIncompativeis>(ctx.conexao())),
      m_dicIcp(std::make_unique<TNDBDicField>(QStringLiteral("ICP"), domBOOL)) {
  setObjectName(QStringLiteral("fchGrpProd"));
  setWindowTitle(QStringLiteral("Grupo de Matérias-Primas"));
  BindMestre(m_cad->sd());
  // The handler already installed is captured and called first, so it still runs. The dictionary
  // is Dic when one is set, otherwise the context's.
  m_cad->sd().events.AfterOpen = [this, prev = m_cad->sd().events.AfterOpen](TNDataSet& ds) {
    if (prev)
      prev(ds);
    AplicarDicionario(ds, Dic ? *Dic : contexto().dic());
    Titulos(ds, {{"GRPPROD_NOME", QStringLiteral("Grupo de Matérias-Primas")},
                 {"GRPPROD_OBS", QStringLiteral("Observações")}});
  };
  BindDetalhe(m_icp->sdIcp());
  m_icp->sdIcp().events.AfterOpen = [this, prev = m_icp->sdIcp().events.AfterOpen](TNDataSet& ds) {
    if (prev)
      prev(ds);
    // Every column is hidden, then only the name and ICP are shown. ICP takes the boolean
    // dictionary field m_dicIcp.
    for (int i = 0; i < ds.FieldCount(); ++i)
      ds.Fields(i).setVisible(false);
    TNField& nome = ds.FieldByName(QStringLiteral("GRPPROD_NOME"));
    nome.setVisible(true);
    nome.setDisplayLabel(QStringLiteral("Grupo de Matérias-Primas"));
    TNField& icp = ds.FieldByName(QStringLiteral("ICP"));
    icp.setVisible(true);
    icp.setDisplayLabel(QStringLiteral("Incompatível"));
    icp.setDicField(m_dicIcp.get());
    // The signal makes the grid pick up the new visibility and captions.
    emit ds.layoutChanged();
  };

  pgc->setTabText(0, QStringLiteral("Grupo de Matérias-Primas"));
  edtNome = new TNDBEdit;
  edtNome->setObjectName(QStringLiteral("edtNome"));
  edtNome->bind(dtsMestre, QStringLiteral("GRPPROD_NOME"));
  memObs = new TNDBMemo;
  memObs->setObjectName(QStringLiteral("memObs"));
  memObs->bind(dtsMestre, QStringLiteral("GRPPROD_OBS"));
  auto* grid = new QGridLayout;
  grid->addWidget(Rotulo(QStringLiteral("Grupo de Matérias-Primas"), edtNome), 0, 0);
  grid->addWidget(edtNome, 1, 0);
  grid->addWidget(Rotulo(QStringLiteral("Observações"), memObs), 2, 0);
  grid->addWidget(memObs, 3, 0);
  grid->setRowStretch(3, 1);
  corpo->addLayout(grid);

  tsIcp = new QWidget;
  tsIcp->setObjectName(QStringLiteral("tsIcp"));
  auto* li = new QVBoxLayout(tsIcp);
  grdIcp = new TNDBGrid(tsIcp);
  grdIcp->setObjectName(QStringLiteral("grdIcp"));
  grdIcp->setSortOnTitleClick(false);
  mdlIcp = new TNDataSetModel(m_icp->sdIcp(), grdIcp);
  // The name comes first and stretches, which leaves ICP at its own width.
  mdlIcp->setColumnOrder({"GRPPROD_NOME", "ICP"});
  grdIcp->setDataSetModel(mdlIcp);
  grdIcp->horizontalHeader()->setStretchLastSection(false);
  grdIcp->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
  li->addWidget(grdIcp);
  pgc->addTab(tsIcp, QStringLiteral("Grupos de Matérias-Primas Incompatíveis"));
  connect(pgc, &QTabWidget::currentChanged, this, &TfchGrpProd::paginaMostrada);
  resize(560, 420);
  setMinimumSize(540, 360);
}

TfchGrpProd::~TfchGrpProd() {
  // The body runs before the unique_ptr members are destroyed, so the child widgets that show
  // those datasets go first.
  qDeleteAll(findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
}

// Leaving the first page saves; a group still not saved after that is saved only if the
// user says so, since the pairs need its key.
bool TfchGrpProd::PodeMudarPagina(bool allowed) {
  // The base's refusal stands; nothing here can override it.
  if (!TNdlgFichaPags::PodeMudarPagina(allowed))
    return false;
  // Only the pairs page, with the group still in Insert, needs the check below. Any other case
  // passes.
  if (pgc->currentWidget() != tsIcp || dtsMestre->State() != TNDataSetState::Insert)
    return true;
  // The pairs need the group's key: saved only if the user says so; a refusal is told there.
  return prompter().askYesNo(kMsgSalvarAlteracoes) && SalvarMestre() &&
         dtsMestre->State() != TNDataSetState::Insert;
}

void TfchGrpProd::paginaMostrada() {
  if (pgc->currentWidget() == tsIcp) {
    // The grid opens once per visit, and only when the group has a key. An unsaved group leaves
    // the grid closed.
    if (!m_icpAberto && !m_cad->chave().isNull()) {
      m_icp->Abrir(m_cad->chave().toInt());
      m_icpAberto = true;
    }
  } else if (m_icpAberto) {
    // Closing on leave makes the next visit reload the pairs for whatever group is current then.
    m_icp->Fechar();
    m_icpAberto = false;
  }
}

void TfchGrpProdClass::List() const {
  TNdlgLista::exbModal(contexto(), QStringLiteral("Cadastro de Grupos de Matérias-Primas"),
                       QStringLiteral("select GrpProd_Id, GrpProd_Nome from GrpProd order by GrpProd_Nome"),
                       this, &contexto().dic(), QStringLiteral("GrpProd_Id"));
}

} // namespace qv
