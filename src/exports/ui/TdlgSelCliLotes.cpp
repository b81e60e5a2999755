/*
 * A client-and-solutions picker built on the multi-selection list, with a client lookup and an
 * "only updated" check box placed above the grid. The chosen client lives in a one-row in-memory
 * table that the lookup edits. Each change of client closes the solutions query, sets its Cli_Id
 * parameter to the lookup's key, reopens it and applies the check box's filter again. On OK,
 * SelecaoCliLotes::recusa judges the client and the ticked rows and can keep the dialog open; Exb
 * then reads resultado.
 */
#include "exports/ui/TdlgSelCliLotes.h"

#include "data/Prompter.h"
#include "framework/NDBGrid.h"
#include "framework/NDBLookupComboBox.h"
#include "framework/NDataSource.h"
#include "framework/NSimpleDataSet.h"
#include "framework/TfmGridMultiSel.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <memory>

namespace qv {

namespace {

const QString kCliId = QStringLiteral("CLI_ID");
const QString kCliNome = QStringLiteral("CLI_NOME");

} // namespace

TdlgSelCliLotes::TdlgSelCliLotes(const TNContexto& ctx, const QString& caption, QWidget* parent)
    : TNdlgListaMultiSel(ctx, caption.isEmpty() ? QStringLiteral("Seleção de Cliente e Soluções") : caption,
                         SelecaoCliLotes::sqlSolucoes(), {}, parent) {
  setObjectName(QStringLiteral("dlgSelCliLotes"));
  // The parameter starts null, so the first load, before any client is picked, runs the statement
  // without a client.
  cdsSel->Params().setValue(QStringLiteral("Cli_Id"), QVariant());
  // The record filter is installed once but takes effect only while filtrar turns filtering on; it
  // keeps the rows that SelecaoCliLotes::visivel accepts for their status.
  cdsSel->events.OnFilterRecord = [](const TNRecord& r) {
    return SelecaoCliLotes::visivel(r.value(QStringLiteral("FORM_OTIMIZSTATUS")).toInt(), true);
  };
  cdsCli = new TNSimpleDataSet(ctx.conexao(), this);
  cdsCli->setCommandText(SelecaoCliLotes::sqlClientes());
  cdsCli->Open();
  cdsCli->FieldByName(kCliId).setVisible(false);
  cdsCli->FieldByName(kCliNome).setDisplayLabel(QStringLiteral("Cliente / Grupo de Soluções"));
  cdsCli->FieldByName(QStringLiteral("SOLUCOES")).setDisplayLabel(QStringLiteral("Soluções"));
  // The choice sits in a one-row table, so the lookup tells every pick from its drop-down.
  m_escolha = new TNDataSet(this);
  m_escolha->AddField(kCliId, TNFieldType::Integer);
  m_escolha->AddField(kCliNome, TNFieldType::String, 60);
  m_escolha->Open();
  // Append and Post create the single row that the lookup writes its key and text into; without
  // that row the lookup would have no record to edit.
  m_escolha->Append();
  m_escolha->Post();
  m_srcEscolha = new TNDataSource(this);
  m_srcEscolha->setDataSet(m_escolha);

  auto* topo = new QWidget(this);
  auto* linha = new QHBoxLayout(topo);
  linha->setContentsMargins(0, 0, 0, 0);
  linha->addWidget(new QLabel(QStringLiteral("Cliente / Grupo de Soluções"), topo));
  lkpCli = new TNDBLookupComboBox(topo);
  lkpCli->setObjectName(QStringLiteral("lkpCli"));
  lkpCli->setGridDataSet(cdsCli, kCliId, kCliNome);
  lkpCli->setDataSource(m_srcEscolha, kCliId, kCliNome);
  lkpCli->setReadOnly(true); // a client comes only from the drop-down
  lkpCli->setMinimumWidth(240);
  setMinimumHeight(360); // room for several solutions
  linha->addWidget(lkpCli, 1);
  chkAtualizadas = new QCheckBox(QStringLiteral("exibir só atualizadas"), topo);
  linha->addWidget(chkAtualizadas);
  // This relies on the base dialog's layout being a QVBoxLayout; index 0 puts the client row above
  // the list.
  static_cast<QVBoxLayout*>(layout())->insertWidget(0, topo);
  connect(lkpCli, &TNDBLookupComboBox::changed, this, &TdlgSelCliLotes::carregarSolucoes);
  connect(chkAtualizadas, &QCheckBox::toggled, this, &TdlgSelCliLotes::filtrar);
  // Loads once at construction, so the list is open (with the null client) before the user picks
  // anything.
  carregarSolucoes();
}

void TdlgSelCliLotes::carregarSolucoes() {
  // Posts the lookup's pending edit of the choice row, so that KeyValue already holds the new
  // client when it becomes the parameter.
  m_escolha->CheckBrowseMode();
  // The dataset is closed before the parameter changes, so that Abrir runs the statement again
  // with the new client.
  cdsSel->Close();
  cdsSel->Params().setValue(QStringLiteral("Cli_Id"), lkpCli->KeyValue());
  Abrir();
  cdsSel->FieldByName(QStringLiteral("FORM_ID")).setVisible(false);
  cdsSel->FieldByName(QStringLiteral("FORM_NOME")).setDisplayLabel(QStringLiteral("Solução"));
  cdsSel->FieldByName(QStringLiteral("FORM_OTIMIZSTATUS")).setDisplayLabel(QStringLiteral("Otimiz"));
  cdsSel->FieldByName(QStringLiteral("FORM_TIPO")).setDisplayLabel(QStringLiteral("Tipo"));
  // The filter is applied again after every reopen, so the check box's state carries over to the
  // new client's list.
  filtrar();
}

void TdlgSelCliLotes::filtrar() {
  cdsSel->setFiltered(chkAtualizadas->isChecked());
}

QList<SelecaoCliLotes::Linha> TdlgSelCliLotes::linhas() const {
  // The grid's sort is saved and cleared so the rows are read in the statement's order, then
  // restored at the end.
  const QString indice = cdsSel->IndexFieldNames();
  cdsSel->setIndexFieldNames({});
  QList<SelecaoCliLotes::Linha> r;
  const int id = cdsSel->fieldIndex(QStringLiteral("FORM_ID"));
  const int nome = cdsSel->fieldIndex(QStringLiteral("FORM_NOME"));
  const int status = cdsSel->fieldIndex(QStringLiteral("FORM_OTIMIZSTATUS"));
  const int sel = cdsSel->fieldIndex(fldSel().FieldName());
  // When the dataset is not open the loop does not run and the list comes back empty.
  for (int i = 0; cdsSel->Active() && i < cdsSel->RecordCount(); ++i)
    r.push_back({cdsSel->valueAt(i, id).toInt(), cdsSel->valueAt(i, nome).toString(),
                 cdsSel->valueAt(i, status).toInt(), cdsSel->valueAt(i, sel).toBool()});
  cdsSel->setIndexFieldNames(indice);
  return r;
}

SelecaoCliLotes::Resultado TdlgSelCliLotes::resultado() const {
  return SelecaoCliLotes::resultado(lkpCli->KeyValue().toInt(), lkpCli->TextValue(), linhas(),
                                    chkAtualizadas->isChecked());
}

void TdlgSelCliLotes::accept() {
  // Posts a pending tick in the grid first; otherwise linhas could miss the last change.
  cdsSel->CheckBrowseMode();
  // recusa gives a message when the choice cannot be accepted; the message is shown and the dialog
  // stays open.
  if (const auto recusa =
          SelecaoCliLotes::recusa(lkpCli->KeyValue(), linhas(), chkAtualizadas->isChecked())) {
    contexto().prompter().information(*recusa);
    return;
  }
  TNdlgListaMultiSel::accept();
}

bool TdlgSelCliLotes::Exb(const TNContexto& ctx, const QString& caption, SelecaoCliLotes::Resultado& r,
                          QWidget* parent) {
  // The unique_ptr deletes the dialog when Exb returns, even when it has a parent; the result is
  // copied out before that.
  const auto dlg = std::make_unique<TdlgSelCliLotes>(ctx, caption, parent);
  if (dlg->exec() != QDialog::Accepted)
    return false;
  r = dlg->resultado();
  return true;
}

} // namespace qv
