/*
 * Builds the contact form. The master record comes from CadastroCliCont, and its AfterOpen hook,
 * chained after any earlier one, marks the name and the client as required. A lookup combo picks
 * the client from a separate dataset of every client, ordered by name. PrepararDataSet opens that
 * dataset before the base class prepares the record, so the lookup already has rows when the
 * record is shown. The destructor deletes the lookup first, ahead of that dataset.
 */
#include "masterdata/ui/TfchCliCont.h"

#include "masterdata/CadastroCli.h"
#include "masterdata/ui/FichaCadastro.h"

#include <QGridLayout>

namespace qv {

TfchCliCont::TfchCliCont(const TNContexto& ctx)
    : TNdlgFicha(ctx), m_cad(std::make_unique<CadastroCliCont>(ctx.conexao())) {
  setObjectName(QStringLiteral("fchCliCont"));
  setWindowTitle(QStringLiteral("Contato"));
  BindMestre(m_cad->sd());
  // The previous handler is captured by value and run first, so the checks here are added to it,
  // not put in its place.
  m_cad->sd().events.AfterOpen = [prev = m_cad->sd().events.AfterOpen](TNDataSet& ds) {
    if (prev)
      prev(ds);
    cadastro::exigir(ds, QStringLiteral("CLICONT_NOME"), QStringLiteral("Contato"));
    cadastro::exigir(ds, QStringLiteral("CLI_ID"), QStringLiteral("Cliente"));
  };
  // Every client, by name; the list of clients is not opened from here.
  m_sdCli = std::make_unique<TNSimpleDataSet>(ctx.conexao());
  m_sdCli->setCommandText(QStringLiteral("select CLI_ID, CLI_NOME from CLI order by Cli_Nome"));
  // Only the name is visible, under the label "Cliente"; the id stays available as the lookup's
  // key.
  m_sdCli->events.AfterOpen = [](TNDataSet& ds) {
    ds.FieldByName(QStringLiteral("CLI_ID")).setVisible(false);
    ds.FieldByName(QStringLiteral("CLI_NOME")).setDisplayLabel(QStringLiteral("Cliente"));
  };

  auto* grid = new QGridLayout;
  int r = 0;
  cadastro::campos(*grid, r, dtsMestre,
                   {{QStringLiteral("Contato"), QStringLiteral("CLICONT_NOME"), true},
                    {QStringLiteral("Fone"), QStringLiteral("CLICONT_FONE")},
                    {QStringLiteral("Celular"), QStringLiteral("CLICONT_CEL")},
                    {QStringLiteral("e-mail"), QStringLiteral("CLICONT_EMAIL"), true}});
  edtNome = qobject_cast<TNDBEdit*>(grid->itemAtPosition(0, 1)->widget());
  lkpCli = new TNDBLookupComboBox;
  lkpCli->setObjectName(QStringLiteral("lkpCli"));
  lkpCli->setDataSource(dtsMestre, QStringLiteral("CLI_ID"), QStringLiteral("CLI_NOME"));
  lkpCli->setGridDataSet(m_sdCli.get(), QStringLiteral("CLI_ID"), QStringLiteral("CLI_NOME"));
  cadastro::colocar(*grid, r++, 0, QStringLiteral("Cliente"), lkpCli, 3);
  cadastro::observacoes(*grid, r, dtsMestre, QStringLiteral("CLICONT_OBS"));
  corpo->addLayout(grid);
  resize(520, 340);
  setMinimumSize(460, 300);
}

TfchCliCont::~TfchCliCont() {
  // The lookup shows the clients' rows: it goes before them.
  delete lkpCli;
}

void TfchCliCont::PrepararDataSet(TDBFormAction action, const QString& keyFields, const QVariant& keyValues) {
  // The list is opened again on every prepare, before the base call, so clients added since the
  // last prepare appear in the lookup.
  m_sdCli->Open();
  TNdlgBaseFicha::PrepararDataSet(action, keyFields, keyValues);
}

} // namespace qv
