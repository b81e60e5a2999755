/*
 * Runs the micronutrient search for one client over a SolMicro model that the dialog owns. It has
 * three tabs: nutrient requirements, candidate raw materials and the result. The preencher methods
 * fill QTableWidgets from SolMicro, and cell edits go back through SolMicro's setters;
 * m_preenchendo silences itemChanged while the code writes cells itself. Procurar runs the
 * optimiser and then either fills the result tab or, when a phase fails, shows an
 * ExplicacaoSolucao explanation in a panel whose buttons write proposed bounds back through
 * aplicar. Errors go through tentar, which shows the message and returns false.
 */
#include "masterdata/ui/TdlgSolMicro.h"

#include "solutions/ExplicacaoSolucao.h"
#include "solutions/ui/PainelInviabilidade.h"

#include "data/CodeTables.h"
#include "data/EUserException.h"
#include "engine/SolverBackend.h"
#include "frame/DataServices.h"
#include "framework/DisplayFormat.h"
#include "masterdata/ui/TfchProd.h"
#include "solutions/ExplicacaoSolucao.h"
#include "solutions/SolutionViews.h"
#include "solutions/ui/AmbienteSolucoes.h"
#include "solutions/ui/PainelInviabilidade.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace qv {

namespace {

// Column indexes of the four grids. csNutr is the first of the result grid's extra columns, one
// per entry of colunasNutr.
enum ColNutr { cnNome, cnAbrev, cnUnidProp, cnUnidQt, cnRestr, cnMin, cnMax };
enum ColProd { cpSel, cpNome, cpMoeda, cpCusto, cpNutr };
enum ColSolProd { csNome, csCusto, csQt, csProp, csCustoTotal, csNutr };
enum ColSolNutr { snNome, snQt, snProp };

// Every cell may be edited as far as the grid is concerned; the item flags set in celula and marca
// decide which cells really can be edited, and the result grids switch editing off entirely.
QTableWidget* grade(const QStringList& titulos) {
  auto* g = new QTableWidget(0, static_cast<int>(titulos.size()));
  g->setHorizontalHeaderLabels(titulos);
  g->verticalHeader()->hide();
  g->verticalHeader()->setDefaultSectionSize(20);
  g->setSelectionMode(QAbstractItemView::SingleSelection);
  g->setEditTriggers(QAbstractItemView::AllEditTriggers);
  return g;
}

QTableWidgetItem* celula(const QString& texto, bool editavel = false, Qt::Alignment alinhar = Qt::AlignLeft) {
  auto* i = new QTableWidgetItem(texto);
  Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  if (editavel)
    f |= Qt::ItemIsEditable;
  i->setFlags(f);
  i->setTextAlignment(alinhar | Qt::AlignVCenter);
  return i;
}

QTableWidgetItem* numero(const QString& texto, bool editavel = false) {
  return celula(texto, editavel, Qt::AlignRight);
}

// The check box can be toggled, but the cell's text cannot be edited.
QTableWidgetItem* marca(bool on, bool editavel = true) {
  auto* i = celula(QString(), false, Qt::AlignHCenter);
  i->setFlags(i->flags() | (editavel ? Qt::ItemIsUserCheckable : Qt::NoItemFlags));
  i->setCheckState(on ? Qt::Checked : Qt::Unchecked);
  return i;
}

// An absent bound shows as an empty cell; a present one shows with up to 12 significant digits in
// the current locale.
QString limite(const std::optional<double>& v) {
  return v ? QLocale().toString(*v, 'g', 12) : QString();
}

// A unit index outside the list gives an empty unit name.
QString comUnidade(double v, const QStringList& unidades, int unid) {
  return FormatFloat(QStringLiteral("#,###,##0.00"), v) + QLatin1Char(' ') + unidades.value(unid);
}

QPushButton* botao(const QString& texto, const char* nome) {
  auto* b = new QPushButton(texto);
  b->setObjectName(QLatin1String(nome));
  b->setAutoDefault(false);
  return b;
}

} // namespace

TdlgSolMicro::TdlgSolMicro(const TNContexto& ctx, int cliId, QWidget* parent)
    : TNdlgBaseFicha(ctx, parent), m_sol(std::make_unique<SolMicro>(ctx.conexao(), cliId)) {
  setObjectName(QStringLiteral("dlgSolMicro"));
  setWindowTitle(QStringLiteral("Solução de micronutrientes"));
  setMinimumSize(900, 600);
  auto* lay = new QVBoxLayout(this);
  pgc = new QTabWidget;
  pgc->setDocumentMode(true);
  tsNutr = criarPaginaNutr();
  tsProd = criarPaginaProd();
  tsSol = criarPaginaSol();
  pgc->addTab(tsNutr, QStringLiteral("Requisitos Nutricionais"));
  pgc->addTab(tsProd, QStringLiteral("Restrições de Matérias-Primas"));
  pgc->addTab(tsSol, QStringLiteral("Solução"));
  lay->addWidget(pgc, 1);

  auto* base = new QHBoxLayout;
  btnSalvarProduto = botao(QStringLiteral("Salvar como &Produto"), "btnSalvarProduto");
  btnVincular = botao(QStringLiteral("Vincular ao &Cliente"), "btnVincular");
  btnCancelar = botao(QStringLiteral("Cancelar"), "btnCancelar");
  btnFechar = botao(QStringLiteral("&Fechar"), "btnFechar");
  base->addWidget(btnSalvarProduto);
  base->addWidget(btnVincular);
  base->addStretch();
  base->addWidget(btnCancelar);
  base->addWidget(btnFechar);
  lay->addLayout(base);
  connect(btnSalvarProduto, &QPushButton::clicked, this, &TdlgSolMicro::SalvarComoProduto);
  connect(btnVincular, &QPushButton::clicked, this, &TdlgSolMicro::Vincular);
  connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
  // Cancelar rejects and Fechar accepts, so Exb returns false only for Cancelar.
  connect(btnFechar, &QPushButton::clicked, this, &QDialog::accept);
  connect(pgc, &QTabWidget::currentChanged, this, &TdlgSolMicro::paginaMostrada);
  // The result buttons start disabled; only an optimal search enables them. tipoMudou runs last
  // because it hides columns in grids that the page builders created.
  habilitarResultado(false);
  preencherNutr();
  preencherProd();
  preencherSol();
  tipoMudou();
}

TdlgSolMicro::~TdlgSolMicro() = default;

bool TdlgSolMicro::disponivel(const SolverBackend& otimizador) {
  // Only an optimiser whose file prefix is "msk" qualifies.
  return otimizador.filePrefix() == "msk";
}

bool TdlgSolMicro::Exb(const TNContexto& ctx, int cliId, QWidget* parent) {
  // The QPointer becomes null if the dialog is deleted while exec runs, and deleting a null
  // pointer does nothing.
  QPointer<TdlgSolMicro> dlg = new TdlgSolMicro(ctx, cliId, parent);
  const int r = dlg->exec();
  delete dlg.data();
  return r != QDialog::Rejected;
}

QWidget* TdlgSolMicro::criarPaginaNutr() {
  auto* w = new QWidget;
  auto* lay = new QVBoxLayout(w);
  auto* topo = new QHBoxLayout;
  auto* tipo = new QGroupBox(QStringLiteral("Tipo"));
  auto* lt = new QHBoxLayout(tipo);
  rbForm = new QRadioButton(QStringLiteral("Formulação"));
  rbAdub = new QRadioButton(QStringLiteral("Adubação"));
  rbForm->setChecked(true);
  lt->addWidget(rbForm);
  lt->addWidget(rbAdub);
  connect(rbForm, &QRadioButton::toggled, this, &TdlgSolMicro::tipoMudou);
  btnProcurarNutr = botao(QStringLiteral("Procurar Solução"), "btnProcurarNutr");
  connect(btnProcurarNutr, &QPushButton::clicked, this, &TdlgSolMicro::Procurar);
  topo->addWidget(tipo);
  topo->addStretch();
  topo->addWidget(btnProcurarNutr);
  lay->addLayout(topo);
  grdNutr = grade({QStringLiteral("Nutriente"), QStringLiteral("Abrev."), QStringLiteral("Unid (Prop)"),
                   QStringLiteral("Unid (Qt)"), QStringLiteral("Restr"), QStringLiteral("Min"), QStringLiteral("Max")});
  grdNutr->setObjectName(QStringLiteral("grdNutr"));
  grdNutr->horizontalHeader()->setSectionResizeMode(cnNome, QHeaderView::Stretch);
  connect(grdNutr, &QTableWidget::itemChanged, this, &TdlgSolMicro::nutrMudou);
  lay->addWidget(grdNutr, 1);
  pnlExplicacao = new PainelInviabilidade;
  pnlExplicacao->setObjectName(QStringLiteral("pnlExplicacao"));
  // The panel's apply buttons report back whether aplicar accepted the proposal.
  pnlExplicacao->aoAplicar = [this](const AlteracaoProposta& a) { return aplicar(a); };
  lay->addWidget(pnlExplicacao);
  return w;
}

QWidget* TdlgSolMicro::criarPaginaProd() {
  auto* w = new QWidget;
  auto* lay = new QVBoxLayout(w);
  auto* topo = new QHBoxLayout;
  btnSelRelevantes = botao(QStringLiteral("Selecionar Relevantes"), "btnSelRelevantes");
  btnLimparIrrelevantes = botao(QStringLiteral("Limpar Seleção de Irrelevantes"), "btnLimparIrrelevantes");
  btnSelTodos = botao(QStringLiteral("Selecionar Todos"), "btnSelTodos");
  btnInverter = botao(QStringLiteral("Inverter Seleção"), "btnInverter");
  btnLimpar = botao(QStringLiteral("Limpar Seleção"), "btnLimpar");
  // Each button is paired with the SolMicro member it calls; selecao runs that member and refills
  // the grid.
  const std::pair<QPushButton*, void (SolMicro::*)()> ferramentas[] = {
      {btnSelRelevantes, &SolMicro::selecionarRelevantes}, {btnLimparIrrelevantes, &SolMicro::limparIrrelevantes},
      {btnSelTodos, &SolMicro::selecionarTodos},           {btnInverter, &SolMicro::inverterSelecao},
      {btnLimpar, &SolMicro::limparSelecao}};
  for (const auto& [b, f] : ferramentas) {
    // Lambdas cannot capture structured bindings before C++20, hence the init-capture of f.
    connect(b, &QPushButton::clicked, this, [this, f = f] { selecao(f); });
    topo->addWidget(b);
  }
  topo->addStretch();
  btnProcurarProd = botao(QStringLiteral("Procurar Solução"), "btnProcurarProd");
  connect(btnProcurarProd, &QPushButton::clicked, this, &TdlgSolMicro::Procurar);
  topo->addWidget(btnProcurarProd);
  lay->addLayout(topo);
  grdProd = grade({QStringLiteral("Seleção"), QStringLiteral("Matéria-Prima"), QStringLiteral("Moeda"),
                   QStringLiteral("Custo"), QStringLiteral("Nutrientes")});
  grdProd->setObjectName(QStringLiteral("grdProd"));
  grdProd->setColumnWidth(cpSel, 60);
  grdProd->horizontalHeader()->setSectionResizeMode(cpNome, QHeaderView::Stretch);
  connect(grdProd, &QTableWidget::itemChanged, this, &TdlgSolMicro::prodMudou);
  lay->addWidget(grdProd, 1);
  return w;
}

QWidget* TdlgSolMicro::criarPaginaSol() {
  auto* w = new QWidget;
  auto* lay = new QVBoxLayout(w);
  auto* totais = new QHBoxLayout;
  lblCustoTotal = new QLabel;
  lblCustoTotal->setObjectName(QStringLiteral("lblCustoTotal"));
  lblQtTotal = new QLabel;
  lblQtTotal->setObjectName(QStringLiteral("lblQtTotal"));
  totais->addWidget(new QLabel(QStringLiteral("Custo Total:")));
  totais->addWidget(lblCustoTotal);
  totais->addSpacing(30);
  totais->addWidget(new QLabel(QStringLiteral("Quantidade Total:")));
  totais->addWidget(lblQtTotal);
  totais->addStretch();
  lay->addLayout(totais);
  QStringList titulos{QStringLiteral("Matéria-Prima"), QStringLiteral("Custo / t"), QStringLiteral("Qt (Kg)"),
                      QStringLiteral("Prop"), QStringLiteral("Custo Total")};
  for (const auto& c : m_sol->colunasNutr())
    titulos << c.abrev;
  grdSolProd = grade(titulos);
  grdSolProd->setObjectName(QStringLiteral("grdSolProd"));
  grdSolProd->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Nutrient columns get room for about seven digits plus padding.
  for (int c = csNutr; c < grdSolProd->columnCount(); ++c)
    grdSolProd->setColumnWidth(c, grdSolProd->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 7 + 8);
  grdSolNutr = grade({QStringLiteral("Nutriente"), QStringLiteral("Quant."), QStringLiteral("Prop")});
  grdSolNutr->setObjectName(QStringLiteral("grdSolNutr"));
  grdSolNutr->setEditTriggers(QAbstractItemView::NoEditTriggers);
  auto* grades = new QHBoxLayout;
  grades->addWidget(grdSolProd, 3);
  grades->addWidget(grdSolNutr, 1);
  lay->addLayout(grades, 1);
  return w;
}

void TdlgSolMicro::preencherNutr() {
  m_preenchendo = true;
  const auto& ns = m_sol->nutrientes();
  grdNutr->setRowCount(static_cast<int>(ns.size()));
  for (int r = 0; r < grdNutr->rowCount(); ++r) {
    const SolMicro::Nutriente& n = ns[static_cast<std::size_t>(r)];
    grdNutr->setItem(r, cnNome, celula(n.nome));
    // Group rows are bold and italic, with blank cells that cannot be edited; nutrMudou skips them
    // for the same reason.
    if (n.grupo) {
      QFont f = grdNutr->font();
      f.setBold(true);
      f.setItalic(true);
      grdNutr->item(r, cnNome)->setFont(f);
      for (int c = cnAbrev; c <= cnMax; ++c)
        grdNutr->setItem(r, c, celula(QString()));
      continue;
    }
    grdNutr->setItem(r, cnAbrev, celula(n.abrev));
    grdNutr->setItem(r, cnUnidProp, celula(codes::unidNutr().value(n.unid)));
    grdNutr->setItem(r, cnUnidQt, celula(codes::unidAdub().value(n.unidAdub)));
    grdNutr->setItem(r, cnRestr, marca(n.restr));
    grdNutr->setItem(r, cnMin, numero(limite(n.min), true));
    grdNutr->setItem(r, cnMax, numero(limite(n.max), true));
  }
  m_preenchendo = false;
}

void TdlgSolMicro::preencherProd() {
  m_preenchendo = true;
  // The current row is remembered so that refilling after a selection tool leaves the cursor where
  // it was.
  const int atual = grdProd->currentRow();
  const auto& ps = m_sol->candidatos();
  grdProd->setRowCount(static_cast<int>(ps.size()));
  for (int r = 0; r < grdProd->rowCount(); ++r) {
    const SolMicro::Candidato& p = ps[static_cast<std::size_t>(r)];
    grdProd->setItem(r, cpSel, marca(p.sel));
    grdProd->setItem(r, cpNome, celula(p.nome));
    grdProd->setItem(r, cpMoeda, celula(codes::moeda().value(p.moeda)));
    grdProd->setItem(r, cpCusto, numero(FormatFloat(QStringLiteral("#,###,##0.00"), p.custo)));
    grdProd->setItem(r, cpNutr, celula(p.nutr ? QStringLiteral("Sim") : QStringLiteral("Não")));
  }
  if (atual >= 0)
    grdProd->setCurrentCell(atual, grdProd->currentColumn());
  m_preenchendo = false;
}

void TdlgSolMicro::preencherSol() {
  lblCustoTotal->setText(m_sol->textoCustoTotal());
  lblQtTotal->setText(m_sol->textoQtTotal());
  const auto& ps = m_sol->resultadoProds();
  const auto& cols = m_sol->colunasNutr();
  grdSolProd->setRowCount(static_cast<int>(ps.size()));
  for (int r = 0; r < grdSolProd->rowCount(); ++r) {
    const SolMicro::ResultadoProd& p = ps[static_cast<std::size_t>(r)];
    grdSolProd->setItem(r, csNome, celula(p.nome));
    grdSolProd->setItem(r, csCusto, numero(TextoMoeda(p.custo, p.moeda)));
    grdSolProd->setItem(r, csQt, numero(FormatFloat(QStringLiteral("0.00"), p.qt)));
    grdSolProd->setItem(r, csProp, numero(FormatFloat(QStringLiteral("0.00 %"), p.prop)));
    // In the raw material's own currency, as its cost is.
    grdSolProd->setItem(r, csCustoTotal, numero(TextoMoeda(p.custoTotal, p.moeda)));
    for (std::size_t k = 0; k < cols.size(); ++k) {
      // A raw material with no content of this nutrient shows an empty cell.
      const auto t = m_sol->teor(p.prodId, cols[k].nutrId);
      grdSolProd->setItem(r, csNutr + static_cast<int>(k),
                          numero(t ? FormatFloat(QStringLiteral("0.##"), *t) : QString()));
    }
  }
  grdSolProd->resizeColumnToContents(csNome);
  const auto ns = m_sol->resultadoNutrs();
  grdSolNutr->setRowCount(static_cast<int>(ns.size()));
  for (int r = 0; r < grdSolNutr->rowCount(); ++r) {
    const SolMicro::ResultadoNutr& n = ns[static_cast<std::size_t>(r)];
    grdSolNutr->setItem(r, snNome, celula(n.nome));
    grdSolNutr->setItem(r, snQt, numero(comUnidade(n.qt, codes::unidAdub(), n.unidAdub)));
    grdSolNutr->setItem(r, snProp, numero(comUnidade(n.prop, codes::unidNutr(), n.unid)));
  }
}

void TdlgSolMicro::nutrMudou(QTableWidgetItem* item) {
  if (m_preenchendo)
    return;
  const int r = item->row();
  // The row index is captured before the call because the refill below reads the nutrient at the
  // same index.
  tentar([&] {
    if (item->column() == cnRestr)
      m_sol->definirRestr(r, item->checkState() == Qt::Checked);
    else if (item->column() == cnMin)
      m_sol->definirMin(r, item->text());
    else if (item->column() == cnMax)
      m_sol->definirMax(r, item->text());
  });
  // The row shows what was kept: a refused value goes back, a bound checks "Restr".
  m_preenchendo = true;
  // The bounds and the Restr check are written back whatever tentar reported. The guard stays set
  // because setText and setCheckState emit itemChanged again.
  const SolMicro::Nutriente& n = m_sol->nutrientes()[static_cast<std::size_t>(r)];
  if (!n.grupo) {
    grdNutr->item(r, cnRestr)->setCheckState(n.restr ? Qt::Checked : Qt::Unchecked);
    grdNutr->item(r, cnMin)->setText(limite(n.min));
    grdNutr->item(r, cnMax)->setText(limite(n.max));
  }
  m_preenchendo = false;
}

void TdlgSolMicro::prodMudou(QTableWidgetItem* item) {
  // Only the selection column is editable in this grid, so other columns have nothing to push.
  if (m_preenchendo || item->column() != cpSel)
    return;
  m_sol->setSel(item->row(), item->checkState() == Qt::Checked);
}

void TdlgSolMicro::selecao(void (SolMicro::*ferramenta)()) {
  (m_sol.get()->*ferramenta)();
  preencherProd();
}

void TdlgSolMicro::tipoMudou() {
  // The handler is connected to rbForm only; with two exclusive buttons, rbForm toggles on every
  // change of type. Adubação shows the quantity unit and quantity columns, and Formulação shows
  // the proportion unit.
  const bool adub = rbAdub->isChecked();
  m_sol->setTipo(adub ? SolMicro::tfAdub : SolMicro::tfForm);
  grdNutr->setColumnHidden(cnUnidProp, adub);
  grdNutr->setColumnHidden(cnUnidQt, !adub);
  grdSolProd->setColumnHidden(csQt, !adub);
  grdSolNutr->setColumnHidden(snQt, !adub);
}

void TdlgSolMicro::gravarEdicoes() {
  // A value still in its editor is taken as if the user had left the cell.
  QWidget* foco = QApplication::focusWidget();
  // Focus moves to a grid only when the focused widget is inside that grid's viewport, which is
  // where an open cell editor lives.
  for (QTableWidget* g : {grdNutr, grdProd})
    if (foco && g->viewport()->isAncestorOf(foco))
      g->setFocus();
}

void TdlgSolMicro::paginaMostrada() {
  // Relevance depends on the requirements typed on the first tab, so it is recomputed whenever the
  // product tab is shown, and the grid is refilled only when that succeeds.
  if (pgc->currentWidget() != tsProd)
    return;
  gravarEdicoes();
  if (tentar([this] { m_sol->atualizarRelevancia(); }))
    preencherProd();
}

void TdlgSolMicro::habilitarResultado(bool on) {
  btnSalvarProduto->setEnabled(on);
  btnVincular->setEnabled(on);
}

// SolMicro and the optimiser may throw any of the three kinds caught here; the return value lets
// callers skip follow-up steps after a failure.
bool TdlgSolMicro::tentar(const std::function<void()>& f) {
  try {
    f();
    return true;
  } catch (const EUserException& e) {
    prompter().error(e.message());
  } catch (const EDatabaseError& e) {
    prompter().error(e.message());
  } catch (const std::runtime_error& e) {
    prompter().error(QString::fromStdString(e.what()));
  }
  return false;
}

void TdlgSolMicro::Procurar() {
  gravarEdicoes();
  const AmbienteSolucoes& amb = contexto().servico<AmbienteSolucoes>();
  // An empty dirTemp falls back to the system temp directory. A trailing slash is added because
  // the path is passed on as a prefix, and mkpath makes sure the directory exists.
  QString dir = amb.dirTemp.isEmpty() ? QDir::tempPath() : amb.dirTemp;
  if (!dir.endsWith(QLatin1Char('/')))
    dir += QLatin1Char('/');
  QDir().mkpath(dir);
  // d keeps its initial value only when tentar fails, and the outcome is read only after that
  // failure check.
  SolMicro::Desfecho d = SolMicro::Desfecho::Fase1Falhou;
  const bool ok = tentar([&] { d = m_sol->procurar(amb.otimizador, dir, amb.cotDolar ? amb.cotDolar() : 1.0); });
  // The candidate grid is refilled even after a failure, so it shows whatever procurar left in
  // SolMicro.
  preencherProd();
  habilitarResultado(ok && d == SolMicro::Desfecho::Otima);
  if (!ok)
    return;
  // An old explanation is cleared before any new outcome is shown.
  pnlExplicacao->limpar();
  switch (d) {
  case SolMicro::Desfecho::Fase1Falhou:
    prompter().warning(QStringLiteral("Fase1: Solução não encontrada!"));
    explicar(1);
    break;
  case SolMicro::Desfecho::Fase2Falhou:
    prompter().warning(QStringLiteral("Fase2: Solução não encontrada!"));
    explicar(2);
    break;
  case SolMicro::Desfecho::Vazia:
    prompter().warning(QStringLiteral("A solução encontrada não usa nenhuma matéria-prima: não há mistura a "
                                      "mostrar."));
    break;
  case SolMicro::Desfecho::Otima:
    prompter().information(QStringLiteral("Solução ótima encontrada!"));
    preencherSol();
    pgc->setCurrentWidget(tsSol);
    break;
  }
}

// The failed phase explained as a solution's optimisation is: the requirements that
// cannot hold together and the smallest change, each with a button that types it in.
void TdlgSolMicro::explicar(int fase) {
  // The directory is not created here; explicar is reached only from Procurar, which has created
  // it already. The dialog switches to the requirements tab even when the explanation fails,
  // because the panel lives there.
  const AmbienteSolucoes& amb = contexto().servico<AmbienteSolucoes>();
  QString dir = amb.dirTemp.isEmpty() ? QDir::tempPath() : amb.dirTemp;
  if (!dir.endsWith(QLatin1Char('/')))
    dir += QLatin1Char('/');
  tentar([&] {
    const ExplicacaoInviavel e =
        ExplicacaoSolucao::explicar(m_sol->entrada(fase, amb.cotDolar ? amb.cotDolar() : 1.0), amb.otimizador, dir);
    pnlExplicacao->mostrar(e, ExplicacaoSolucao::semConflito(e));
  });
  pgc->setCurrentWidget(tsNutr);
}

bool TdlgSolMicro::aplicar(const AlteracaoProposta& a) {
  const int linha = m_sol->linhaNutr(a.id);
  // Only minimum and maximum nutrient proposals for a nutrient that SolMicro can find are applied;
  // anything else returns false.
  if (linha < 0 || (a.alvo != AlteracaoProposta::MinNutriente && a.alvo != AlteracaoProposta::MaxNutriente))
    return false;
  // The value is formatted in the current locale, the same form a user types into the Min and Max
  // cells.
  const QString valor = QLocale().toString(a.proposto, 'g', 12);
  const bool ok = tentar([&] {
    if (a.alvo == AlteracaoProposta::MinNutriente)
      m_sol->definirMin(linha, valor);
    else
      m_sol->definirMax(linha, valor);
  });
  // The whole grid is refilled, so a refused value is replaced by the bound that was kept.
  preencherNutr();
  return ok;
}

void TdlgSolMicro::SalvarComoProduto() {

  // The name is built each time it is needed, so the edit form receives a newer timestamp than the
  // one given on creation.
  const auto nome = [] {
    return QStringLiteral("Matéria-Prima: ") +
           FormatDateTime(QStringLiteral("dd/mm/yyyy hh:nn:ss"), QDateTime::currentDateTime());
  };
  const TfchProdClass cls(contexto());
  int prodId = 0;
  const bool criado = tentar([&] {
    // The product is created with the generated name, currency 0, the solution's cost per tonne
    // and UsoMax 0, and its composition is then written.
    const TCadRet r = cls.execProp(TDBFormAction::faInc, QString(), QVariant(),
                                   QStringLiteral("Prod_Nome;Prod_Moeda;Prod_Custo;Prod_UsoMax"),
                                   QVariantList{nome(), 0, m_sol->custoPorTonelada(), 0}, QStringLiteral("Prod_Id"),
                                   nullptr);
    if (r.DBAction == TDBFormAction::faInc && !r.FieldValues.isNull())
      prodId = ChavesComoLista(r.FieldValues).value(0).toInt();
    if (prodId != 0)
      m_sol->gravarComposicao(prodId);
  });
  if (!criado || prodId == 0) {
    // The composition step failed after the product was created, so the product is deleted.
    if (prodId != 0)
      tentar([&] { cls.execProp(TDBFormAction::faExc, QStringLiteral("Prod_Id"), prodId, {}, {}, {}, nullptr); });
    return;
  }
  // OK on the form keeps the raw material even when nothing changed: the fresh name may
  // equal the one given on creation when both fall in the same second.
  bool aceito = false;
  const TCadRet e = cls.exbModalPropSpecParamProc(
      TDBFormAction::faEdt, QStringLiteral("Prod_Id"), prodId, QStringLiteral("Prod_Nome"), QVariantList{nome()}, {},
      QStringLiteral("Prod_Id"), {}, QVariant(),
      [&aceito](TNdlgBaseFicha& f) { connect(&f, &QDialog::accepted, &f, [&aceito] { aceito = true; }); }, nullptr,
      nullptr);
  // A save from the form, or a plain OK, links the product to the client through CP_Prod_CliProd.
  if (e.DBAction == TDBFormAction::faEdt || aceito)
    tentar([&] { DataServices(contexto().conexao()).CP_Prod_CliProd(prodId, m_sol->cliId()); });
  else
    // Left without saving: the raw material goes again, its composition with it.
    tentar([&] { cls.execProp(TDBFormAction::faExc, QStringLiteral("Prod_Id"), prodId, {}, {}, {}, nullptr); });
}

void TdlgSolMicro::Vincular() {
  // A failure is shown and the dialog stays open.
  tentar([this] { m_sol->vincular(); });
}

} // namespace qv
