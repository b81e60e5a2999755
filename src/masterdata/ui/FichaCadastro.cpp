/*
 * Builds register forms from small descriptions. criarMestre makes a RegistroMestre held by a
 * QObject child of the form and binds its dataset as the form's master. The layout helpers place
 * labelled, data-bound boxes in a grid of label/box column pairs. PaginaDependente adds a tab
 * whose grid reads only while it is in front, with the master row's key as parameter, and reopens
 * and relocates through TNdlgBaseLista::ReabrirLocalizar after each run of the rows' record form.
 */
#include "masterdata/ui/FichaCadastro.h"

#include "framework/NDBControls.h"
#include "framework/NDataSetModel.h"
#include "framework/NdlgBaseLista.h"
#include "framework/TNframeGridDep.h"
#include "masterdata/RegistroMestre.h"

#include <QAbstractItemView>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace qv {

namespace cadastro {

namespace {

// The register's row lives as long as its form, and goes before the form's windows.
class RegistroDaFicha : public QObject {
public:
  // Parented to the form, so Qt deletes this holder, and the register's row with it, along with
  // the form.
  RegistroDaFicha(QObject* form, std::unique_ptr<RegistroMestre> r) : QObject(form), registro(std::move(r)) {}
  std::unique_ptr<RegistroMestre> registro;
};

} // namespace

TNSimpleDataSet* criarMestre(TNdlgBaseFicha& form, const Mestre& mestre) {
  RegistroMestre::Definicao def{mestre.sql, mestre.tabela, mestre.chave, mestre.gerador};
  def.conferir = mestre.conferir;
  // Required fields are set here through exigir, not Definicao::obrigatorios, so each also gets
  // its caption. The lambda holds its own copy of mestre.
  def.aposAbrir = [mestre](TNDataSet& d) {
    for (const auto& [campo, titulo] : mestre.obrigatorios)
      exigir(d, campo, titulo);
    if (mestre.aposAbrir)
      mestre.aposAbrir(d);
  };
  auto* dono = new RegistroDaFicha(&form, std::make_unique<RegistroMestre>(form.contexto().conexao(), def));
  TNSimpleDataSet& ds = dono->registro->sd();
  form.BindMestre(ds);
  return &ds;
}

QLabel* rotulo(const QString& text, QWidget* buddy) {
  auto* l = new QLabel(text);
  l->setBuddy(buddy);
  return l;
}

void colocar(QGridLayout& grid, int row, int column, const QString& label, QWidget* box, int span) {
  grid.addWidget(rotulo(label, box), row, column);
  grid.addWidget(box, row, column + 1, 1, span);
}

TNDBEdit* caixa(TNDataSource* src, const QString& field) {
  auto* e = new TNDBEdit;
  e->bind(src, field);
  return e;
}

void campos(QGridLayout& grid, int& row, TNDataSource* src, const QList<Campo>& lista) {
  int coluna = 0;
  for (const Campo& c : lista) {
    // A new row starts before a whole-row box or once two boxes fill a row. For A, B, C (linha),
    // D: A goes at column 0 and B at 2 on row r, C at 0 spanning three columns on r+1, D at 0 on
    // r+2, and row ends at r+3.
    if (c.linha || coluna > 2) {
      row += coluna > 0 ? 1 : 0;
      coluna = 0;
    }
    colocar(grid, row, coluna, c.rotulo, caixa(src, c.campo), c.linha ? 3 : 1);
    coluna += c.linha ? 4 : 2;
  }
  // An empty list leaves row unchanged.
  row += coluna > 0 ? 1 : 0;
  grid.setColumnStretch(1, 1);
  grid.setColumnStretch(3, 1);
}

void observacoes(QGridLayout& grid, int& row, TNDataSource* src, const QString& field) {
  auto* memo = new TNDBMemo;
  memo->bind(src, field);
  grid.addWidget(rotulo(QStringLiteral("Observações"), memo), row, 0, Qt::AlignTop);
  grid.addWidget(memo, row, 1, 1, 3);
  // The notes take the spare height, and row moves past them.
  grid.setRowStretch(row++, 1);
}

void exigir(TNDataSet& ds, const QString& field, const QString& caption) {
  TNField& f = ds.FieldByName(field);
  f.setRequired(true);
  f.setDisplayLabel(caption);
}

} // namespace cadastro

PaginaDependente::PaginaDependente(TNdlgFichaPags& form, const QString& titulo, const QString& sql,
                                   const QString& campoMestre, const QString& chaveLinha,
                                   const QList<Coluna>& colunas)
    : QObject(&form), m_form(form), m_campoMestre(campoMestre), m_chaveLinha(chaveLinha), m_colunas(colunas) {
  pagina = new QWidget;
  frame = new TNframeGridDep(pagina);
  frame->grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  frame->grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  auto* lay = new QVBoxLayout(pagina);
  lay->addWidget(frame);
  form.pgc->addTab(pagina, titulo);
  ds = new TNSimpleDataSet(form.contexto().conexao(), this);
  ds->setCommandText(sql);
  ds->events.AfterOpen = [this](TNDataSet&) { formatar(); };
  for (QPushButton* b : {frame->btnInc, frame->btnEdt, frame->btnExc})
    b->setVisible(false);
  connect(frame->btnInc, &QPushButton::clicked, this, &PaginaDependente::incluir);
  connect(frame->btnEdt, &QPushButton::clicked, this, &PaginaDependente::editar);
  connect(frame->btnExc, &QPushButton::clicked, this, &PaginaDependente::excluir);
  connect(form.pgc, &QTabWidget::currentChanged, this, &PaginaDependente::paginaMostrada);
}

void PaginaDependente::setFicha(std::unique_ptr<TNdlgFichaClass> ficha, const QString& presets) {
  m_ficha = std::move(ficha);
  m_presets = presets;
  for (QPushButton* b : {frame->btnInc, frame->btnEdt, frame->btnExc})
    b->setVisible(m_ficha != nullptr);
}

// The page in front decides, not the index: a refused save of the record puts the first
// page back while this change is still being told.
void PaginaDependente::paginaMostrada(int) {
  if (m_form.pgc->currentWidget() == pagina) {
    if (ds->Active())
      return;
    // The parameter is read from the master each time the page opens, so it follows the record
    // being shown.
    ds->Params().setValue(m_campoMestre, m_form.mestre()->FieldByName(m_campoMestre).Value());
    ds->Open();
    frame->setDataSet(ds);
    QStringList ordem;
    for (const Coluna& c : m_colunas)
      ordem << c.campo;
    frame->model()->setColumnOrder(ordem);
    // A few columns share the page's width, also at the window's smallest size; many keep
    // their own widths and scroll.
    if (m_colunas.size() <= 5) {
      frame->grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    } else {
      AjustarLarguras(*frame->grid, *frame->model());
      frame->grid->horizontalHeader()->setStretchLastSection(true);
    }
  } else if (ds->Active()) {
    // Leaving the page drops its rows, so the next visit reads them again.
    frame->setDataSet(nullptr);
    ds->Close();
  }
}

void PaginaDependente::formatar() {
  // Every field is hidden first, so only the listed columns show, with their captions, optional
  // widths and text functions.
  for (int i = 0; i < ds->FieldCount(); ++i)
    ds->Fields(i).setVisible(false);
  for (const Coluna& c : m_colunas) {
    TNField& f = ds->FieldByName(c.campo);
    f.setVisible(true);
    f.setDisplayLabel(c.titulo);
    if (c.largura > 0)
      f.setDisplayWidth(c.largura);
    if (c.texto)
      f.OnGetText = [texto = c.texto](const TNField& fld, bool) { return texto(fld.Value()); };
  }
}

void PaginaDependente::executar(TDBFormAction acao) {
  // Does nothing without a record form or while the page is closed; edit and delete also need a
  // current row.
  if (!m_ficha || !ds->Active())
    return;
  TCadRet ret;
  if (acao == TDBFormAction::faInc) {
    QVariantList valores;
    // Each name in presets, such as "CLI_ID; FORM_ID", is paired with the master's current value
    // of that field, in the same order.
    for (const QString& campo : SplitNames(m_presets))
      valores << m_form.mestre()->FieldByName(campo).Value();
    ret = m_ficha->exbInc(m_presets, valores, m_chaveLinha);
  } else {
    if (ds->IsEmpty())
      return;
    const QVariant chave = ds->FieldByName(m_chaveLinha).Value();
    ret = acao == TDBFormAction::faEdt ? m_ficha->exbEdt(m_chaveLinha, chave, {}, QVariant(), {})
                                       : m_ficha->exbExc(m_chaveLinha, chave);
  }
  // The grid is read again before aposFicha sees the result.
  TNdlgBaseLista::ReabrirLocalizar(*ds, ret);
  if (aposFicha)
    aposFicha(ret);
}

void PaginaDependente::reabrir(const QVariant& chave) {
  if (!ds->Active())
    return;
  TCadRet ret;
  // A null key reads as an edit of the current row, so the grid stays on it; a given key reads as
  // an include, so reabrir(42) lands on key 42.
  ret.DBAction = chave.isNull() ? TDBFormAction::faEdt : TDBFormAction::faInc;
  ret.KeyFields = m_chaveLinha;
  ret.KeyValues = chave.isNull() && !ds->IsEmpty() ? ds->FieldByName(m_chaveLinha).Value() : chave;
  ret.Fields = m_chaveLinha;
  ret.FieldValues = ret.KeyValues;
  TNdlgBaseLista::ReabrirLocalizar(*ds, ret);
  frame->AtualizarBotoes();
}

QPushButton* PaginaDependente::adicionarComando(const QString& caption, const QString& dica) {
  auto* b = new QPushButton(caption, frame);
  b->setAutoDefault(false);
  b->setToolTip(dica);
  // Starts disabled, then follows btnEdt on every botoesAtualizados.
  b->setEnabled(false);
  frame->adicionarBotao(b);
  connect(frame, &TNframeGridDep::botoesAtualizados, b, [this, b] { b->setEnabled(frame->btnEdt->isEnabled()); });
  return b;
}

void PaginaDependente::incluir() {
  executar(TDBFormAction::faInc);
}
void PaginaDependente::editar() {
  executar(TDBFormAction::faEdt);
}
void PaginaDependente::excluir() {
  executar(TDBFormAction::faExc);
}

} // namespace qv
