/*
 * Holds one stored solution in memory for editing and saving. It covers the solution row, its raw
 * materials with a heading row per product group, its nutrient bounds and results, the contents of
 * each raw material, and the group incompatibility pairs. Datasets read these, and three keyed
 * updaters attached to the solution, raw-material and nutrient datasets write only the listed
 * columns back. Detail rows are applied as soon as they are posted; the solution row is applied
 * when Salvar runs. Reads share one transaction, and writes go through aplicar or emTransacao. In
 * a batch step with a deferred recalculation, the writes wait for the results.
 */
#include "solutions/SolutionDocument.h"

#include "data/EUserException.h"
#include "data/Prompter.h"
#include "frame/DataServices.h"
#include "frame/ProcedimentosBanco.h"
#include "frame/SqlTrace.h"
#include "frame/Transaction.h"
#include "solutions/DocRows.h"
#include "solutions/OrdemLinhas.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QSqlQuery>

namespace qv {

using namespace rows;

namespace {

// The client and user names come from left joins, so a solution whose client or user row is
// missing still loads. These columns are not in kFormWritable, so they are never written.
const char* const kSqlForm =
    "select F.*, U.Usr_Nome, C.Cli_Nome from Form F left join Cli C on C.Cli_Id = F.Cli_Id "
    "left join Usr U on U.Usr_Id = F.Usr_Id where F.Form_Id = :Form_Id";

// The raw materials of the solution united with one heading row per group present.
const char* const kSqlRFP =
    "select P.Prod_Id, RFP.Form_Id, P.GrpProd_Id, cast(2 as smallint) Tipo, RFP.RelFormProd_Custo, "
    "RFP.RelFormProd_Moeda, RFP.RelFormProd_Preco, RFP.RelFormProd_Qt, RFP.RelFormProd_Prop, "
    "RFP.RelFormProd_CustoTotal, RFP.RelFormProd_Restr, RFP.RelFormProd_Min, RFP.RelFormProd_Max, "
    "RFP.RelFormProd_Opc, RFP.RelFormProd_RestrFixa, RFP.RelFormProd_SolInt, RFP.RelFormProd_CustoSombra, "
    "RFP.RelFormProd_CustoMarg, P.Prod_Nome, P.Prod_MacroNutr, P.Prod_MicroNutr, P.Prod_UsoMax "
    "from Prod P inner join RelFormProd RFP on (RFP.Prod_Id = P.Prod_Id) and (RFP.Form_Id = :Form_Id1) "
    "union all "
    "select cast(null as integer), cast(null as integer), G.GrpProd_Id, cast(1 as smallint), "
    "cast(null as numeric(18,4)), cast(null as smallint), cast(null as numeric(18,4)), "
    "cast(null as numeric(18,6)), cast(null as numeric(18,6)), cast(null as numeric(18,4)), "
    "cast(null as char(1)), cast(null as numeric(18,6)), cast(null as numeric(18,6)), cast(null as char(1)), "
    "cast(null as char(1)), cast(null as char(1)), cast(null as numeric(18,4)), cast(null as numeric(18,4)), "
    "G.GrpProd_Nome, cast(null as char(1)), cast(null as char(1)), cast(null as numeric(18,6)) "
    "from GrpProd G where G.GrpProd_Id in (select P2.GrpProd_Id from Prod P2 inner join RelFormProd R2 "
    "on R2.Prod_Id = P2.Prod_Id where R2.Form_Id = :Form_Id2)";

// The same rows from the procedure, compiled once per connection.
const char* const kSqlRFPProc =
    "select Prod_Id, Form_Id_ Form_Id, GrpProd_Id, Tipo, RelFormProd_Custo, RelFormProd_Moeda, "
    "RelFormProd_Preco, RelFormProd_Qt, RelFormProd_Prop, RelFormProd_CustoTotal, RelFormProd_Restr, "
    "RelFormProd_Min, RelFormProd_Max, RelFormProd_Opc, RelFormProd_RestrFixa, RelFormProd_SolInt, "
    "RelFormProd_CustoSombra, RelFormProd_CustoMarg, Prod_Nome, Prod_MacroNutr, Prod_MicroNutr, "
    "Prod_UsoMax from QV_FORM_PRODS(:Form_Id1)";

// Nutrient name, unit and order come from the joined Nutr table for display and sorting only.
const char* const kSqlRFN =
    "select RFN.Form_Id, RFN.Nutr_Id, RFN.RelFormNutr_Min, RFN.RelFormNutr_Max, RFN.RelFormNutr_Restr, "
    "RFN.RelFormNutr_Qt, RFN.RelFormNutr_Prop, N.Nutr_Nome, N.Nutr_Abrev, N.Nutr_Ordem, N.Nutr_Unid, "
    "N.Nutr_UnidAdub from RelFormNutr RFN inner join Nutr N on N.Nutr_Id = RFN.Nutr_Id "
    "where RFN.Form_Id = :Form_Id";

// Form_Id_ is renamed to Form_Id so the fields match those of the plain query.
const char* const kSqlRFNProc =
    "select Form_Id_ Form_Id, Nutr_Id, RelFormNutr_Min, RelFormNutr_Max, RelFormNutr_Restr, RelFormNutr_Qt, "
    "RelFormNutr_Prop, Nutr_Nome, Nutr_Abrev, Nutr_Ordem, Nutr_Unid, Nutr_UnidAdub from QV_FORM_NUTRS(:Form_Id)";

// All contents of the solution's raw materials; conteudo and modelInput read them through m_comp.
const char* const kSqlRFPN1 =
    "select Prod_Id, Nutr_Id, RelFormProdNutr_Qt from RelFormProdNutr where Form_Id = :Form_Id";

// Both ? placeholders are bound positionally to the same key in lerIcp. A pair is listed when
// either of its groups is used in the solution.
const char* const kSqlICP =
    "select distinct IGP.GrpProd1_Id, IGP.GrpProd2_Id from IcpGrpProd IGP "
    "where IGP.GrpProd1_Id in (select P.GrpProd_Id from RelFormProd RFP inner join Prod P on "
    "P.Prod_Id = RFP.Prod_Id where RFP.Form_Id = ?) or IGP.GrpProd2_Id in (select P.GrpProd_Id from "
    "RelFormProd RFP inner join Prod P on P.Prod_Id = RFP.Prod_Id where RFP.Form_Id = ?) "
    "order by 1, 2";
// The procedure takes the key once, so lerIcp binds a single value here.
const char* const kSqlICPProc = "select GrpProd1_Id, GrpProd2_Id from QV_FORM_ICP(?) order by 1, 2";

// m_updForm writes only these columns, identifying the row by FORM_ID; the joined names are not
// among them.
const QStringList kFormWritable{"CLI_ID",
                                "USR_ID",
                                "FORM_NOME",
                                "FORM_COD",
                                "FORM_DATACAD",
                                "FORM_DHUA",
                                "FORM_OBS",
                                "FORM_TIPO",
                                "FORM_OTIMIZSTATUS",
                                "FORM_QT",
                                "FORM_AREA",
                                "FORM_UNIDAREA",
                                "FORM_COTDOLAR",
                                "FORM_CUSTO",
                                "FORM_PRECO",
                                "FORM_PRODS_ACRESC",
                                "FORM_PRODS_MARGEM",
                                "FORM_PRODS_MOEDA",
                                "FORM_RESTRICP",
                                "FORM_RESTRPROD",
                                "FORM_RESTRPRODINT",
                                "FORM_RESTRPRODOPC",
                                "FORM_TOLNUTR",
                                "FORM_TOLNUTR_MINMAX",
                                "FORM_CLIPRODATUAL",
                                "FORM_CLIPRODTODOS"};

// Computed prices, quantities and results are written alongside the user's terms; the columns that
// come from Prod are never written.
const QStringList kRFPWritable{"RELFORMPROD_CUSTO",       "RELFORMPROD_MOEDA",    "RELFORMPROD_PRECO",
                               "RELFORMPROD_RESTR",       "RELFORMPROD_MIN",      "RELFORMPROD_MAX",
                               "RELFORMPROD_RESTRFIXA",   "RELFORMPROD_SOLINT",   "RELFORMPROD_OPC",
                               "RELFORMPROD_QT",          "RELFORMPROD_PROP",     "RELFORMPROD_CUSTOTOTAL",
                               "RELFORMPROD_CUSTOSOMBRA", "RELFORMPROD_CUSTOMARG"};

// Only the requirement and result columns of a nutrient row are written.
const QStringList kRFNWritable{"RELFORMNUTR_RESTR", "RELFORMNUTR_MIN", "RELFORMNUTR_MAX", "RELFORMNUTR_QT",
                               "RELFORMNUTR_PROP"};

} // namespace

SolutionDocument::SolutionDocument(QSqlDatabase db, Prompter& prompter, QObject* parent)
    : QObject(parent), m_db(std::move(db)), m_prompter(prompter) {
  criarDataSets();
}

SolutionDocument::~SolutionDocument() = default;

// Appends a slash so callers can concatenate a file name; an empty directory stays empty.
void SolutionDocument::setDirTemp(const QString& dir) {
  m_dirTemp = dir;
  if (!m_dirTemp.isEmpty() && !m_dirTemp.endsWith(QLatin1Char('/')))
    m_dirTemp += QLatin1Char('/');
}

void SolutionDocument::criarDataSets() {
  m_sdForm = std::make_unique<TNSimpleDataSet>(m_db);
  m_sdForm->setCommandText(QString::fromLatin1(kSqlForm));
  // Every write of the solution row, whoever makes it (the editor, a batch run, the
  // command line), says when it happened: "Modificação" and the optimisation's guard read it.
  m_sdForm->events.BeforePost = [this](TNDataSet& ds) {
    set(ds, "FORM_DHUA", QDateTime::currentDateTime());
    // Every post stamps FORM_DHUA first; antesDeGravar runs only while m_registroLigado is set.
    if (m_registroLigado)
      antesDeGravar(ds);
  };
  m_cdsRFP = std::make_unique<TNSimpleDataSet>(m_db);
  m_cdsRFP->setCommandText(QString::fromLatin1(kSqlRFP));
  // RELFORMPROD is named as the table of these rows, although the query joins Prod and adds group
  // headings.
  m_cdsRFP->DataSetProvider().UpdateTableName = QStringLiteral("RELFORMPROD");
  m_sdRFN = std::make_unique<TNSimpleDataSet>(m_db);
  m_sdRFN->setCommandText(QString::fromLatin1(kSqlRFN));
  m_sdRFN->DataSetProvider().UpdateTableName = QStringLiteral("RELFORMNUTR");
  m_sdRFPN1 = std::make_unique<TNSimpleDataSet>(m_db);
  m_sdRFPN1->setCommandText(QString::fromLatin1(kSqlRFPN1));

  m_updForm =
      std::make_unique<KeyedUpdater>(m_db, QStringLiteral("FORM"), QStringList{"FORM_ID"}, kFormWritable);
  m_updRFP = std::make_unique<KeyedUpdater>(m_db, QStringLiteral("RELFORMPROD"),
                                            QStringList{"FORM_ID", "PROD_ID"}, kRFPWritable);
  m_updRFN = std::make_unique<KeyedUpdater>(m_db, QStringLiteral("RELFORMNUTR"),
                                            QStringList{"FORM_ID", "NUTR_ID"}, kRFNWritable);
  // Each updater writes the rows of the dataset it is attached to, using the key columns given
  // above.
  m_updForm->attach(*m_sdForm);
  m_updRFP->attach(*m_cdsRFP);
  m_updRFN->attach(*m_sdRFN);
  // Detail rows go to the database as soon as they are posted.
  m_cdsRFP->events.AfterPost = [this](TNDataSet&) {
    // While m_semGravarLinhas is set, posted rows stay in memory only; the batch path writes them
    // later with the results.
    if (m_semGravarLinhas)
      return;
    aplicar(*m_cdsRFP);
    emit rfpPosted();
  };
  m_sdRFN->events.AfterPost = [this](TNDataSet&) {
    if (m_semGravarLinhas)
      return;
    aplicar(*m_sdRFN);
    emit rfnPosted();
  };
  m_sdRFN->events.BeforePost = [](TNDataSet& ds) {
    const QVariant mn = cur(ds, "RELFORMNUTR_MIN");
    const QVariant mx = cur(ds, "RELFORMNUTR_MAX");
    // A null minimum counts as 0 and a null maximum as 1000000000. So min 5 with no max passes,
    // and min 5 with max 3 is refused before the post.
    if ((mn.isNull() ? 0.0 : mn.toDouble()) > (mx.isNull() ? 1000000000.0 : mx.toDouble()))
      throw EUserException(
          QStringLiteral("Valor da restrição minima não pode ser superior a restrição máxima."));
  };
  // Any change to the contents invalidates the look-up that conteudo builds on first use.
  connect(m_sdRFPN1.get(), &TNDataSet::layoutChanged, this, [this] { m_compValido = false; });
  connect(m_sdRFPN1.get(), &TNDataSet::rowChanged, this, [this] { m_compValido = false; });
}

// Statements prepared for the writes belong to the transaction they were prepared in.
void SolutionDocument::novaTransacao() {
  // Inside an open transaction the updaters keep their statements; only a new transaction makes
  // them prepare again.
  if (!Transaction::isOpen(m_db))
    for (KeyedUpdater* u : {m_updForm.get(), m_updRFP.get(), m_updRFN.get()})
      u->novaTransacao();
}

// The updaters are reset before the transaction starts, so statements prepared afterwards belong
// to it.
Transaction SolutionDocument::IniciarTransacao() {
  novaTransacao();
  return Transaction(m_db);
}

void SolutionDocument::aplicar(TNSimpleDataSet& ds) {
  novaTransacao();
  Transaction t(m_db);
  // lidas is true when this transaction is the one the rows were read in, and each updater is told
  // so.
  const bool lidas = m_transacaoLeitura != 0 && m_transacaoLeitura == Transaction::serial(m_db);
  for (KeyedUpdater* u : {m_updForm.get(), m_updRFP.get(), m_updRFN.get()})
    u->setLinhasDaTransacao(lidas);
  // Refused rows are reported through aoRecusarLinha only when the document is visible; otherwise
  // an empty handler is passed.
  AplicarOuLancar(ds, m_visible ? aoRecusarLinha : TNRecusaFn());
  t.commit();
}

void SolutionDocument::Abrir(int formId, bool forEdit) {
  QElapsedTimer t;
  t.start();
  m_formId = formId;
  {
    // One transaction for all the reads: each statement on its own would start and
    // commit one, and every commit is a synchronous write of the database header.
    Transaction leitura(m_db);
    abrirDataSets();
    leitura.commit();
  }
  m_timings = {};
  // Read time in milliseconds: 2,500,000 ns gives 2.5.
  m_timings.leitura = static_cast<double>(t.nsecsElapsed()) / 1e6;
  // The check comes after the block, so the read transaction is committed even when the key is
  // unknown.
  if (m_sdForm->IsEmpty())
    throw EUserException(QStringLiteral("Solução %1 não encontrada.").arg(formId));
  // The dollar rate is checked only when the document is opened for editing.
  if (forEdit)
    VerificarCotacao();
}

void SolutionDocument::abrirDataSets() {
  m_adiadas.clear();
  // This transaction's serial lets aplicar and escritasComOsResultados tell later whether they
  // still run in it.
  m_transacaoLeitura = Transaction::serial(m_db);
  for (TNSimpleDataSet* ds : {m_sdForm.get(), m_cdsRFP.get(), m_sdRFN.get(), m_sdRFPN1.get()}) {
    ds->Close();
    // Each dataset gets every key parameter name, because the queries use Form_Id, Form_Id1 or
    // Form_Id2.
    ds->Params().setValue(QStringLiteral("Form_Id"), m_formId);
    ds->Params().setValue(QStringLiteral("Form_Id1"), m_formId);
    ds->Params().setValue(QStringLiteral("Form_Id2"), m_formId);
  }
  m_sdForm->Open();
  // AbrirDetalhes closes and reopens the detail datasets again after the solution row is read.
  AbrirDetalhes();
}

void SolutionDocument::AbrirDetalhes() {
  // The key is taken from the solution row, or 0 without one, so the details follow the row
  // actually read or being inserted.
  m_formId = temSolucao() ? cur(*m_sdForm, "FORM_ID").toInt() : 0;
  // escolher picks between the procedure's query and the plain join, and this choice is made again
  // on every open.
  m_cdsRFP->setCommandText(ProcedimentosBanco::escolher(m_db, QStringLiteral("QV_FORM_PRODS"),
                                                        QString::fromLatin1(kSqlRFPProc),
                                                        QString::fromLatin1(kSqlRFP)));
  m_sdRFN->setCommandText(ProcedimentosBanco::escolher(m_db, QStringLiteral("QV_FORM_NUTRS"),
                                                       QString::fromLatin1(kSqlRFNProc),
                                                       QString::fromLatin1(kSqlRFN)));
  for (TNSimpleDataSet* ds : {m_cdsRFP.get(), m_sdRFN.get(), m_sdRFPN1.get()}) {
    ds->Close();
    ds->Params().setValue(QStringLiteral("Form_Id"), m_formId);
    ds->Params().setValue(QStringLiteral("Form_Id1"), m_formId);
    ds->Params().setValue(QStringLiteral("Form_Id2"), m_formId);
  }
  m_cdsRFP->Open();
  OrdenarPorGrupos();
  m_cdsRFP->First();
  // Price, quantity and share are results, so the grid may not edit them.
  for (const char* f : {"RELFORMPROD_PRECO", "RELFORMPROD_QT", "RELFORMPROD_PROP"})
    m_cdsRFP->FieldByName(QLatin1String(f)).setReadOnly(true);
  m_sdRFN->Open();
  m_sdRFN->setOrder(OrdemNumerosNome(*m_sdRFN, {"NUTR_ORDEM"}, "NUTR_NOME"));
  m_sdRFN->First();
  m_sdRFPN1->Open();
  // The contents were just reread, so the look-up must be rebuilt on its next use.
  m_compValido = false;
  ligarRegras();
  lerIcp();
  emit formChanged();
}

// The status and library-flag rules of the user's edits. The program's own writes
// (prices, results, recalculation) never touch these fields.
void SolutionDocument::ligarRegras() {
  // The handlers are attached only once per document; later opens reuse them.
  if (m_regrasLigadas)
    return;
  m_regrasLigadas = true;
  const auto statusZero = [this](TNField&) { setStatus(stNaoCalculado); };
  for (const char* f : {"FORM_RESTRICP", "FORM_RESTRPROD"})
    m_sdForm->FieldByName(QLatin1String(f)).OnChange = statusZero;
  // A cost or currency change marks the solution as not calculated and no longer in step with the
  // client's library.
  const auto custo = [this](TNField& f) {
    setStatus(stNaoCalculado);
    setCliProdAtual(false);
    if (f.FieldName().compare(QLatin1String("RELFORMPROD_CUSTO"), Qt::CaseInsensitive) == 0)
      Calcular_Preco(); // the row only; the total waits for the next repricing
  };
  m_cdsRFP->FieldByName(QStringLiteral("RELFORMPROD_CUSTO")).OnChange = custo;
  m_cdsRFP->FieldByName(QStringLiteral("RELFORMPROD_MOEDA")).OnChange = custo;
  m_cdsRFP->FieldByName(QStringLiteral("RELFORMPROD_RESTR")).OnChange = statusZero;
  const auto limite = [this](TNDataSet& ds, const char* restr) {
    // A bound set to a value switches the row's Restr flag to "T"; clearing a bound leaves the
    // flag as it is. The captured dataset reference stays valid while the document owns the
    // dataset.
    return [this, &ds, restr](TNField& f) {
      setStatus(stNaoCalculado);
      if (!f.IsNull())
        set(ds, restr, QStringLiteral("T"));
    };
  };
  for (const char* f : {"RELFORMPROD_MIN", "RELFORMPROD_MAX"})
    m_cdsRFP->FieldByName(QLatin1String(f)).OnChange = limite(*m_cdsRFP, "RELFORMPROD_RESTR");
  for (const char* f : {"RELFORMNUTR_MIN", "RELFORMNUTR_MAX"})
    m_sdRFN->FieldByName(QLatin1String(f)).OnChange = limite(*m_sdRFN, "RELFORMNUTR_RESTR");
  m_sdRFN->FieldByName(QStringLiteral("RELFORMNUTR_RESTR")).OnChange = statusZero;
}

void SolutionDocument::OrdenarPorGrupos() {
  // Headings carry TIPO 1 and raw materials TIPO 2, so within each group the heading sorts above
  // its rows.
  m_cdsRFP->setOrder(OrdemNumerosNome(*m_cdsRFP, {"GRPPROD_ID", "TIPO"}, "PROD_NOME"));
}

void SolutionDocument::Recarregar() {
  // With no key loaded there is nothing to reread.
  if (m_formId != 0)
    abrirDataSets();
}

void SolutionDocument::lerIcp() {
  m_icp.clear();
  QSqlQuery q(m_db);
  q.setForwardOnly(true);
  // The procedure takes one key; the plain query needs it once for each subquery.
  if (ProcedimentosBanco::existe(m_db, QStringLiteral("QV_FORM_ICP")))
    Sql::execOrThrow(q, QString::fromLatin1(kSqlICPProc), {m_formId});
  else
    Sql::execOrThrow(q, QString::fromLatin1(kSqlICP), {m_formId, m_formId});
  while (q.next())
    m_icp.emplace_back(q.value(0).toInt(), q.value(1).toInt());
}

double SolutionDocument::conteudo(int prodId, int nutrId) const {
  // m_comp is rebuilt from every row of the contents dataset only after a change was signalled. A
  // pair that is not present reads as 0.
  if (!m_compValido) {
    m_comp.clear();
    const TNDataSet& ds = *m_sdRFPN1;
    for (int r = 0; r < ds.RecordCount(); ++r)
      m_comp.insert({inteiro(ds, r, "PROD_ID"), inteiro(ds, r, "NUTR_ID")}, num(ds, r, "RELFORMPRODNUTR_QT"));
    m_compValido = true;
  }
  return m_comp.value({prodId, nutrId}, 0.0);
}

bool SolutionDocument::temSolucao() const {
  // An unposted inserted row counts as a solution even while the dataset holds no stored row.
  return m_sdForm->Active() && (!m_sdForm->IsEmpty() || m_sdForm->State() == TNDataSetState::Insert);
}

int SolutionDocument::tipo() const {
  return temSolucao() ? cur(*m_sdForm, "FORM_TIPO").toInt() : 0;
}

int SolutionDocument::status() const {
  return temSolucao() ? cur(*m_sdForm, "FORM_OTIMIZSTATUS").toInt() : 0;
}

// f runs inside one transaction, which is committed only if f returns normally.
void SolutionDocument::emTransacao(const std::function<void()>& f) {
  try {
    novaTransacao();
    Transaction t(m_db);
    f();
    t.commit();
  } catch (...) {
    // What was rolled back must not stay on screen either.
    m_sdForm->Cancel();
    m_cdsRFP->Cancel();
    m_sdRFN->Cancel();
    // The reload restores what the database holds after the rollback. Its own failure is dropped
    // so the caller sees the first error.
    try {
      Recarregar();
    } catch (...) {
      // the first error is the one to report
    }
    throw;
  }
}

void SolutionDocument::editarForm() {
  // Edit is called only from browse mode, so a row being inserted stays in insert mode.
  if (m_sdForm->State() == TNDataSetState::Browse)
    m_sdForm->Edit();
}

void SolutionDocument::setFormValue(const char* field, const QVariant& value) {
  editarForm();
  set(*m_sdForm, field, value);
  emit formChanged();
}

void SolutionDocument::setStatus(int value) {
  const QVariant atual = cur(*m_sdForm, "FORM_OTIMIZSTATUS");
  // An unchanged status is not written again, so the solution row does not enter edit mode for
  // nothing. A null status is always written.
  if (!atual.isNull() && atual.toInt() == value)
    return;
  setFormValue("FORM_OTIMIZSTATUS", value);
}

void SolutionDocument::setCliProdAtual(bool value) {
  const QString v = value ? QStringLiteral("T") : QStringLiteral("F");
  // As in setStatus, the flag is written only when it differs; it is stored as "T" or "F".
  if (cur(*m_sdForm, "FORM_CLIPRODATUAL").toString() != v)
    setFormValue("FORM_CLIPRODATUAL", v);
}

void SolutionDocument::setCliProdTodos(bool value) {
  const QString v = value ? QStringLiteral("T") : QStringLiteral("F");
  if (cur(*m_sdForm, "FORM_CLIPRODTODOS").toString() != v)
    setFormValue("FORM_CLIPRODTODOS", v);
}

bool SolutionDocument::escritasComOsResultados() const {
  // True only while a recalculation is deferred and the code still runs in the transaction the
  // rows were read in.
  return m_recalculoAdiado && m_transacaoLeitura != 0 && m_transacaoLeitura == Transaction::serial(m_db);
}

void SolutionDocument::Salvar() {
  const bool novo = m_sdForm->State() == TNDataSetState::Insert;
  // Post always runs, so FORM_DHUA is stamped even when the write is deferred.
  m_sdForm->Post();
  // In a batch step the solution row is written once, with the results (each further
  // write of a row in one transaction costs synchronous page writes).
  if (!novo && !m_gravandoResultados && escritasComOsResultados())
    return;
  // A new row is always written, and AposInserir runs once the insert has reached the database.
  aplicar(*m_sdForm);
  if (novo)
    AposInserir();
}

ModelInput SolutionDocument::modelInput() const {
  ModelInput in;
  const TNDataSet& f = *m_sdForm;
  in.form.nome = cur(f, "FORM_NOME").toString();
  in.form.tipo = tipo();
  in.form.cotDolar = cur(f, "FORM_COTDOLAR").toDouble();
  in.form.restrProd = Sql::isTrue(cur(f, "FORM_RESTRPROD"));
  in.form.restrProdOpc = Sql::isTrue(cur(f, "FORM_RESTRPRODOPC"));
  in.form.restrProdInt = Sql::isTrue(cur(f, "FORM_RESTRPRODINT"));
  in.form.restrIcp = Sql::isTrue(cur(f, "FORM_RESTRICP"));
  in.form.tolNutr = Sql::isTrue(cur(f, "FORM_TOLNUTR"));
  in.form.tolMinMax = cur(f, "FORM_TOLNUTR_MINMAX").toDouble();
  const TNDataSet& p = *m_cdsRFP;
  in.prods.reserve(static_cast<std::size_t>(p.RecordCount()));
  for (int r = 0; r < p.RecordCount(); ++r) {
    // Heading rows are skipped; ehProd tells them apart from raw materials.
    if (!ehProd(p, r))
      continue;
    ModelProd mp;
    mp.prodId = inteiro(p, r, "PROD_ID");
    mp.nome = val(p, r, "PROD_NOME").toString();
    mp.grpProdId = val(p, r, "GRPPROD_ID");
    mp.custo = num(p, r, "RELFORMPROD_CUSTO");
    mp.moeda = inteiro(p, r, "RELFORMPROD_MOEDA");
    mp.restr = flag(p, r, "RELFORMPROD_RESTR");
    mp.min = val(p, r, "RELFORMPROD_MIN");
    mp.max = val(p, r, "RELFORMPROD_MAX");
    mp.opc = flag(p, r, "RELFORMPROD_OPC");
    mp.solInt = flag(p, r, "RELFORMPROD_SOLINT");
    in.prods.push_back(mp);
  }
  const TNDataSet& n = *m_sdRFN;
  for (int r = 0; r < n.RecordCount(); ++r) {
    ModelNutr mn;
    mn.nutrId = inteiro(n, r, "NUTR_ID");
    mn.nome = val(n, r, "NUTR_NOME").toString();
    mn.restr = flag(n, r, "RELFORMNUTR_RESTR");
    mn.min = val(n, r, "RELFORMNUTR_MIN");
    mn.max = val(n, r, "RELFORMNUTR_MAX");
    mn.unid = inteiro(n, r, "NUTR_UNID");
    mn.unidAdub = inteiro(n, r, "NUTR_UNIDADUB");
    in.nutrs.push_back(mn);
  }
  // Called only to rebuild m_comp when needed; the copy below then holds every content.
  conteudo(0, 0); // builds the look-up
  in.composicao = m_comp;
  in.icp = m_icp;
  return in;
}

namespace {

// The raw materials of a solution whose copy differs from the client's library: in its
// terms (bounds in "Fórmula" only) or its composition (the library's non-zero contents,
// exactly), with the library's terms. Only these are copied again, so a refresh over an
// unchanged library writes nothing.
const char* const kSqlDesatualizadas =
    "select Prod_Id, Termos, Composicao, Custo, Moeda, UsoMin, UsoMax, Form_Tipo from ("
    "select RFP.Prod_Id, R.RelCliProd_Custo Custo, R.RelCliProd_Moeda Moeda, R.RelCliProd_UsoMin UsoMin, "
    "R.RelCliProd_UsoMax UsoMax, F.Form_Tipo, "
    "case when R.RelCliProd_Custo is distinct from RFP.RelFormProd_Custo "
    "or R.RelCliProd_Moeda is distinct from RFP.RelFormProd_Moeda "
    "or (F.Form_Tipo = 0 and (R.RelCliProd_UsoMin is distinct from RFP.RelFormProd_Min "
    "or R.RelCliProd_UsoMax is distinct from RFP.RelFormProd_Max)) then 1 else 0 end Termos, "
    "case when exists(select 1 from RelCliProdNutr C where C.Cli_Id = R.Cli_Id and C.Prod_Id = R.Prod_Id "
    "and C.RelCliProdNutr_Qt <> 0 and not exists(select 1 from RelFormProdNutr N "
    "where N.Form_Id = F.Form_Id and N.Prod_Id = R.Prod_Id and N.Nutr_Id = C.Nutr_Id "
    "and N.RelFormProdNutr_Qt = C.RelCliProdNutr_Qt)) "
    "or exists(select 1 from RelFormProdNutr N where N.Form_Id = F.Form_Id and N.Prod_Id = R.Prod_Id "
    "and not exists(select 1 from RelCliProdNutr C where C.Cli_Id = R.Cli_Id and C.Prod_Id = R.Prod_Id "
    "and C.Nutr_Id = N.Nutr_Id and C.RelCliProdNutr_Qt <> 0 "
    "and C.RelCliProdNutr_Qt = N.RelFormProdNutr_Qt)) then 1 else 0 end Composicao "
    "from Form F "
    "inner join RelFormProd RFP on RFP.Form_Id = F.Form_Id "
    "inner join RelCliProd R on R.Cli_Id = F.Cli_Id and R.Prod_Id = RFP.Prod_Id "
    "where F.Form_Id = ?) D where Termos = 1 or Composicao = 1";
// The same columns from the stored procedure, which takes one key parameter.
const char* const kSqlDesatualizadasProc =
    "select Prod_Id, Termos, Composicao, Custo, Moeda, UsoMin, UsoMax, Form_Tipo "
    "from QV_FORMPROD_DESATUALIZADOS(?)";

// One row of that query. formula is true for a solution of type 0, the only type whose bounds are
// copied.
struct Desatualizada {
  int prodId = 0;
  bool termos = false;
  bool composicao = false;
  QVariant custo, moeda, min, max;
  bool formula = false;
};

// The field handlers of the user's edits stay silent while the program copies terms: a
// copied bound must not switch the row's rule on (the user's flags stay as they are).
class SemRegras {
public:
  // Clears each listed field's OnChange and keeps it, so copying terms neither marks the status
  // nor switches Restr flags.
  SemRegras(TNDataSet& ds, std::initializer_list<const char*> campos) {
    for (const char* c : campos) {
      TNField& f = ds.FieldByName(QLatin1String(c));
      m_salvos.emplace_back(&f, std::exchange(f.OnChange, {}));
    }
  }
  // Restores the handlers even when the copy throws.
  ~SemRegras() {
    for (auto& [f, fn] : m_salvos)
      f->OnChange = std::move(fn);
  }
  SemRegras(const SemRegras&) = delete;
  SemRegras& operator=(const SemRegras&) = delete;

private:
  std::vector<std::pair<TNField*, TNField::NotifyFn>> m_salvos;
};

// The library's terms on the rows in memory (the caller keeps them from being written).
void copiarTermos(TNDataSet& p, const std::vector<Desatualizada>& lista) {
  // Each outdated raw material is found by a linear search over the rows, skipping headings; the
  // first match is edited and posted.
  SemRegras semRegras(p, {"RELFORMPROD_CUSTO", "RELFORMPROD_MOEDA", "RELFORMPROD_MIN", "RELFORMPROD_MAX"});
  TNFreezeDisplays freeze(p);
  for (const Desatualizada& d : lista) {
    if (!d.termos)
      continue;
    for (int r = 0; r < p.RecordCount(); ++r) {
      if (!ehProd(p, r) || inteiro(p, r, "PROD_ID") != d.prodId)
        continue;
      p.MoveTo(r);
      p.Edit();
      set(p, "RELFORMPROD_CUSTO", d.custo);
      set(p, "RELFORMPROD_MOEDA", d.moeda);
      if (d.formula) {
        set(p, "RELFORMPROD_MIN", d.min);
        set(p, "RELFORMPROD_MAX", d.max);
      }
      p.Post();
      break;
    }
  }
}

} // namespace

// Finds the raw materials that differ from the client's library and brings them up to date,
// repricing if asked. It then marks the solution as current with the library and not calculated,
// and saves.
void SolutionDocument::Atualizar_Prod_Interno(bool reprecificar) {
  std::vector<Desatualizada> lista;
  {
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    Sql::execOrThrow(q,
                     ProcedimentosBanco::escolher(m_db, QStringLiteral("QV_FORMPROD_DESATUALIZADOS"),
                                                  QString::fromLatin1(kSqlDesatualizadasProc),
                                                  QString::fromLatin1(kSqlDesatualizadas)),
                     {m_formId});
    // Costs are read with 4 decimals and bounds with 6, as passed to Sql::numeric.
    while (q.next())
      lista.push_back({q.value(0).toInt(), q.value(1).toInt() == 1, q.value(2).toInt() == 1,
                       Sql::numeric(q.value(3), 4), q.value(4), Sql::numeric(q.value(5), 6),
                       Sql::numeric(q.value(6), 6), q.value(7).toInt() == 0});
  }
  // In a batch step whose results follow in the same transaction, the new terms are kept
  // in memory and written with the results: one write per row (a row written twice in
  // one transaction costs several synchronous page writes under forced writes).
  const bool comResultados = escritasComOsResultados();
  // With nothing outdated the copy is skipped, but the flags, status and save below still run.
  if (!lista.empty()) {
    DataServices services(m_db);
    bool composicao = false;
    for (const Desatualizada& d : lista) {
      // Without deferral, the service copies the library row into the database. With deferral,
      // only the composition is copied there, and the terms are set in memory below.
      if (!comResultados)
        services.CP_CliProd_FormProd(d.prodId, m_formId);
      else if (d.composicao)
        services.CP_Nutr_CliProd_FormProd(d.prodId, m_formId);
      composicao = composicao || d.composicao;
    }
    if (!comResultados) {
      // The stored computations changed the rows: read them again.
      m_cdsRFP->Close();
      // The rows are reread because the database copy changed them behind the dataset.
      m_cdsRFP->Open();
      m_cdsRFP->First();
    } else {
      // While this guard holds m_semGravarLinhas, the posts made by copiarTermos stay in memory.
      const Ligado comOsResultados(m_semGravarLinhas);
      copiarTermos(*m_cdsRFP, lista);
    }
    // The contents are reread when any composition was copied, or after a full copy.
    if (composicao || !comResultados) {
      m_sdRFPN1->Close();
      m_sdRFPN1->Open();
    }
  }
  // Repricing runs after the terms are in place, so it uses the library's costs.
  if (reprecificar)
    Calcular_Precos();
  setCliProdAtual(true);
  setStatus(stNaoCalculado);
  Salvar();
}

void SolutionDocument::Atualizar_Prod(bool reprecificar) {
  // The whole update runs in one transaction, and a failure reloads the document.
  emTransacao([this, reprecificar] { Atualizar_Prod_Interno(reprecificar); });
}

bool SolutionDocument::AtualizarBiblioteca() {
  // Confirmation is asked only when the document is visible; a batch run goes straight on.
  if (m_visible &&
      !m_prompter.warnYesNo(QStringLiteral("Este comando atualiza os preços, restrições de mínimo e máximo e "
                                           "composição nutricional de todos os ingredientes da formulação.\n"
                                           "Deseja continuar?")))
    return false;
  // The update, the recalculation and the save share one transaction and succeed or fail together.
  emTransacao([this] {
    Atualizar_Prod_Interno();
    recalcularInterno();
    Salvar();
  });
  if (m_visible)
    m_prompter.information(QStringLiteral("Cálculo da Solução atualizado."));
  return true;
}

bool SolutionDocument::ImportarBiblioteca() {
  if (m_visible && !m_prompter.warnYesNo(
                       QStringLiteral("Este comando copia novos ingredientes do cliente para a formulação; e "
                                      "atualiza os preços, restrições e composição nutricional.\n"
                                      "Deseja continuar?")))
    return false;
  emTransacao([this] {
    Atualizar_Prod_Interno();
    DataServices services(m_db);
    const int cliId = cur(*m_sdForm, "CLI_ID").toInt();
    // New raw materials are copied only when the client's library has rows. The datasets, contents
    // and incompatibility pairs are then reread before repricing.
    if (services.Count_Cli_RelCliProd(cliId) > 0) {
      services.CP_Prod_Cli_Form(cliId, m_formId);
      m_cdsRFP->Close();
      m_cdsRFP->Open();
      m_cdsRFP->First();
      m_sdRFPN1->Close();
      m_sdRFPN1->Open();
      lerIcp();
      Calcular_Precos();
    }
    setCliProdTodos(true);
    // The row is saved before the recalculation as well as after it.
    Salvar();
    recalcularInterno();
    Salvar();
  });
  if (m_visible)
    m_prompter.information(QStringLiteral("Cálculo da Solução atualizado."));
  return true;
}

} // namespace qv
