/*
 * Turns the base list into a maintenance list with Include, Edit and Delete buttons. Each button
 * first offers its work to an event callback; when the callback does not take it and a form class
 * is set, the record form is opened modally. After the form closes, the list is reopened with the
 * cursor on the record concerned. A hidden Ctrl+Alt+F7 shortcut asks for a code and shows the
 * spreadsheet export button only when the code's SHA-256 hex digest equals the context's key.
 */
#include "framework/NdlgLista.h"

#include <QCryptographicHash>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QTableView>
#include <QToolButton>

namespace qv {

bool TNdlgLista::CodigoPlanilhaConfere(const QString& codigo) const {
  // The stored key is lowered because toHex always yields lowercase digits.
  return QCryptographicHash::hash(codigo.toUtf8(), QCryptographicHash::Sha256).toHex() ==
         contexto().chavePlanilha.toLower();
}

void TNdlgLista::PedirCodigoPlanilha() {
  const std::optional<QString> codigo = contexto().prompter().inputText(
      QStringLiteral("Talvorn Software"), QStringLiteral("Password: "), QString());
  // The button appears only when an export handler exists and the code matches; a cancelled prompt
  // does nothing.
  if (codigo && contexto().exportarPlanilha && CodigoPlanilhaConfere(*codigo))
    spdExpExcel->setVisible(true);
}

TNdlgLista::TNdlgLista(const TNContexto& ctx, QWidget* parent) : TNdlgBaseLista(ctx, parent) {
  btnInc = new QPushButton(QStringLiteral("&Incluir"), pnlDBBtn);
  btnEdt = new QPushButton(QStringLiteral("&Editar"), pnlDBBtn);
  btnExc = new QPushButton(QStringLiteral("E&xcluir"), pnlDBBtn);
  btnInc->setObjectName(QStringLiteral("btnInc"));
  btnEdt->setObjectName(QStringLiteral("btnEdt"));
  btnExc->setObjectName(QStringLiteral("btnExc"));
  adicionarBotao(btnInc);
  adicionarBotao(btnEdt);
  adicionarBotao(btnExc, 12);
  // The buttons stay disabled until AtualizarBotoes sees an open dataset in Browse.
  for (QPushButton* b : {btnInc, btnEdt, btnExc})
    b->setEnabled(false);
  connect(btnInc, &QPushButton::clicked, this, &TNdlgLista::Incluir);
  connect(btnEdt, &QPushButton::clicked, this, &TNdlgLista::Editar);
  connect(btnExc, &QPushButton::clicked, this, &TNdlgLista::Excluir);
  connect(grdMestre, &QTableView::doubleClicked, this, [this] {
    // A double click edits when it can, and otherwise includes.
    if (btnEdt->isEnabled())
      Editar();
    else if (btnInc->isEnabled())
      Incluir();
  });
  // Hidden until SetFicha finds something for the buttons to do.
  pnlDBBtn->setVisible(false);
  spdExpExcel = new QToolButton(this);
  spdExpExcel->setObjectName(QStringLiteral("spdExpExcel"));
  spdExpExcel->setText(QStringLiteral("Planilha"));
  spdExpExcel->setToolTip(QStringLiteral("Exportar para planilha"));
  spdExpExcel->setVisible(false);
  if (auto* barra = findChild<QHBoxLayout*>(QStringLiteral("panelB")))
    barra->insertWidget(barra->count() - 1, spdExpExcel);
  connect(spdExpExcel, &QToolButton::clicked, this, [this] {
    if (contexto().exportarPlanilha)
      contexto().exportarPlanilha(*this);
  });
  auto* atalho = new QShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_F7), this);
  connect(atalho, &QShortcut::activated, this, &TNdlgLista::PedirCodigoPlanilha);
}

void TNdlgLista::SetFicha(const TNdlgFichaClass* ficha) {
  m_ficha = ficha;
  // The panel shows when there is a form class, any of the three callbacks, or any extra button.
  pnlDBBtn->setVisible(ficha || evtBtnInc || evtBtnEdt || evtBtnExc || botoesDet().size() > 0);
}

void TNdlgLista::Preparar(const QString& caption, const QString& sql, const TNdlgFichaClass* ficha,
                          TNDBDic* dic, const QString& keyFieldNames, const QList<TNdlgListaBtnDet>& botoes) {
  setWindowTitle(caption);
  cdsMestre->setConnection(contexto().conexao());
  FSQL = sql;
  cdsMestre->setCommandText(sql);
  // The extra buttons are created before SetFicha, so that its count includes them.
  CriarBotoesDet(botoes);
  SetFicha(ficha);
  // Dic must be set before Abrir, which applies the dictionary to the opened rows.
  Dic = dic ? dic : &contexto().dic();
  Abrir();
  RedimWindow();
  FKeyFieldNames = keyFieldNames;
}

void TNdlgLista::exbModal(const TNContexto& ctx, const QString& caption, const QString& sql,
                          const TNdlgFichaClass* ficha, TNDBDic* dic, const QString& keyFieldNames,
                          const TdlgListaButtonEvent& inc, const TdlgListaButtonEvent& edt,
                          const TdlgListaButtonEvent& exc, const QList<TNdlgListaBtnDet>& botoes) {
  QPointer<TNdlgLista> dlg = new TNdlgLista(ctx);
  // The unique_ptr owns the dialog; the QPointer makes sure it still exists before its dataset is
  // closed.
  const std::unique_ptr<TNdlgLista> owner(dlg.data());
  dlg->evtBtnInc = inc;
  dlg->evtBtnEdt = edt;
  dlg->evtBtnExc = exc;
  dlg->Preparar(caption, sql, ficha, dic, keyFieldNames, botoes);
  dlg->exec();
  if (dlg)
    dlg->cdsMestre->Close();
}

void TNdlgLista::AbrirProprio(const QString& keyFieldNames) {
  Abrir();
  RedimWindow();
  FKeyFieldNames = keyFieldNames;
}

void TNdlgLista::AtualizarBotoes() {
  btnInc->setEnabled(navegando());
  btnEdt->setEnabled(navegando() && TemRegistros());
  btnExc->setEnabled(navegando() && TemRegistros());
}

QVariant TNdlgLista::chaveAtual() const {
  // One name gives a single value, and several give a list in name order; for example "EMP;COD"
  // gives both values. No names gives an empty list.
  const QStringList names = FKeyFieldNames.split(';', Qt::SkipEmptyParts);
  if (names.size() == 1)
    return cdsMestre->FieldByName(names[0]).Value();
  QVariantList values;
  for (const QString& n : names)
    values << cdsMestre->FieldByName(n).Value();
  return values;
}

void TNdlgLista::executar(TDBFormAction acao, const TdlgListaButtonEvent& evento) {
  bool applied = false;
  if (evento)
    evento(*this, *cdsMestre, applied);
  if (applied || !m_ficha)
    return;
  const int linha = cdsMestre->RecNo();
  TCadRet ret;
  if (acao == TDBFormAction::faInc)
    ret = m_ficha->exbModalProp(acao, {}, {}, {}, {}, FKeyFieldNames, Dic);
  else
    ret = m_ficha->exbModalProp(acao, FKeyFieldNames, chaveAtual(), {}, {}, {}, Dic);
  if (ReabrirLocalizar(*cdsMestre, ret) && acao == TDBFormAction::faExc && !cdsMestre->IsEmpty())
    cdsMestre->MoveTo(std::min(linha, cdsMestre->RecordCount() - 1)); // a neighbour of the removed row
}

void TNdlgLista::Incluir() {
  executar(TDBFormAction::faInc, evtBtnInc);
}

void TNdlgLista::Editar() {
  executar(TDBFormAction::faEdt, evtBtnEdt);
}

void TNdlgLista::Excluir() {
  executar(TDBFormAction::faExc, evtBtnExc);
}

} // namespace qv
