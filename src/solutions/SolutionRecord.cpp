// The rules of the solution row as the editor keeps them: defaults of a new solution,
// name, rate and code checks, the client's price terms, and what follows its insertion.
#include "solutions/SolutionDocument.h"

#include "data/CodeTables.h"
#include "data/EUserException.h"
#include "frame/DataServices.h"
#include "frame/SqlTrace.h"
#include "solutions/DocRows.h"
#include "solutions/PriceMath.h"

#include <QDateTime>
#include <QSqlQuery>
#include <algorithm>
#include <cmath>

namespace qv {

using namespace rows;

// Installs the form's handlers and field rules. m_registroLigado makes any later call return at
// once, so no handler is installed twice.
void SolutionDocument::LigarRegistro() {
  if (m_registroLigado)
    return;
  m_registroLigado = true;
  TNDataSet& f = *m_sdForm;
  f.events.OnNewRecord = [this](TNDataSet& ds) { novaSolucao(ds); };
  f.FieldByName(QStringLiteral("FORM_NOME")).OnValidate = [this](TNField& fld) { validarNome(fld); };
  TNField& cot = f.FieldByName(QStringLiteral("FORM_COTDOLAR"));
  cot.setRange(std::nullopt, 10.0);
  // The upper bound of 10 comes from setRange and the lower bound of 0.01 from this validator. A
  // null passes here and is caught by the required flag set below.
  cot.OnValidate = [](TNField& fld) {
    if (!fld.IsNull() && fld.AsFloat() < 0.01)
      throw EUserException(QStringLiteral("Cotação do dólar não pode ser inferior a 0,01."));
  };
  f.FieldByName(QStringLiteral("FORM_TOLNUTR_MINMAX")).setRange(0.0, 100.0);
  // A margin of 100 % or more leaves no price: refused where it is typed, not at the next
  // optimisation.
  f.FieldByName(QStringLiteral("FORM_PRODS_MARGEM")).OnValidate = [](TNField& fld) {
    if (!fld.IsNull())
      preco::validarMargem(fld.AsFloat());
  };
  // Typed codes are stored in upper case, so the per-client uniqueness check compares one case
  // only.
  f.FieldByName(QStringLiteral("FORM_COD")).OnSetText = [](TNField& fld, const QString& text) {
    fld.setAsString(text.toUpper());
  };
  f.FieldByName(QStringLiteral("CLI_ID")).OnChange = [this](TNField& fld) { copiarTermosCliente(fld); };
  // The price terms reprice an open rule list; the surcharge and margin only on a
  // saved solution being edited (a new one has no rows yet).
  f.FieldByName(QStringLiteral("FORM_PRODS_MOEDA")).OnChange = [this](TNField&) {
    // A currency change reprices any open list of a saved solution in any state. The surcharge and
    // margin handlers below also require Edit, and they open the details if those are closed.
    if (m_cdsRFP->Active() && m_formId != 0)
      Calcular_Precos();
    emit formChanged();
  };
  const auto termos = [this](TNField&) {
    if (m_sdForm->State() == TNDataSetState::Edit && m_formId != 0) {
      if (!m_cdsRFP->Active())
        AbrirDetalhes();
      Calcular_Precos();
    }
    emit formChanged();
  };
  f.FieldByName(QStringLiteral("FORM_PRODS_ACRESC")).OnChange = termos;
  f.FieldByName(QStringLiteral("FORM_PRODS_MARGEM")).OnChange = termos;
  for (const char* n : {"FORM_NOME", "CLI_ID", "USR_ID", "FORM_TIPO", "FORM_COTDOLAR", "FORM_DATACAD"})
    f.FieldByName(QLatin1String(n)).setRequired(true);
}

// Fills the defaults of a new form row. The rate comes from m_cotConfig, and the user is the first
// by name among those with Usr_Padrao = 'T'. If there is no such user, USR_ID stays unset for the
// required check to catch.
void SolutionDocument::novaSolucao(TNDataSet& ds) {
  const auto gravar = [&ds](const char* field, const QVariant& v) { set(ds, field, v); };
  gravar("FORM_DATACAD", QDateTime::currentDateTime());
  gravar("FORM_OTIMIZSTATUS", static_cast<int>(stNaoCalculado));
  for (const char* n : {"FORM_RESTRICP", "FORM_RESTRPROD"})
    gravar(n, QStringLiteral("T"));
  for (const char* n : {"FORM_RESTRPRODOPC", "FORM_CLIPRODATUAL", "FORM_CLIPRODTODOS", "FORM_RESTRPRODINT"})
    gravar(n, QStringLiteral("F"));
  gravar("FORM_COTDOLAR", m_cotConfig);
  QSqlQuery q(m_db);
  q.setForwardOnly(true);
  Sql::execOrThrow(q,
                   QStringLiteral("select first 1 Usr_Id, Usr_Nome from Usr where Usr_Padrao = 'T' "
                                  "order by Usr_Nome"),
                   {});
  if (q.next()) {
    set(ds, "USR_ID", q.value(0));
    set(ds, "USR_NOME", q.value(1));
  }
}

void SolutionDocument::validarNome(TNField& f) {
  if (f.IsNull())
    return;
  const QVariant outro = DataServices(m_db).Get_Form_Id(f.AsString());
  // A name held by another FORM_ID is refused. The row's own id passes, so saving an edited
  // solution under its unchanged name is allowed.
  if (!outro.isNull() && outro.toInt() != cur(*m_sdForm, "FORM_ID").toInt())
    throw EUserException(QStringLiteral("Formulação com o nome '%1' já cadastrada.").arg(f.AsString()));
}

// Copies the client's name, surcharge and margin, rounded to 4 places, when CLI_ID changes. The
// currency is not copied here. A null or unknown client leaves the form as it is.
void SolutionDocument::copiarTermosCliente(TNField& f) {
  if (f.IsNull())
    return;
  QSqlQuery q(m_db);
  q.setForwardOnly(true);
  Sql::execOrThrow(
      q, QStringLiteral("select Cli_Nome, Cli_Prods_Acresc, Cli_Prods_Margem from Cli where Cli_Id = ?"),
      {f.Value()});
  if (!q.next())
    return;
  set(*m_sdForm, "CLI_NOME", q.value(0));
  set(*m_sdForm, "FORM_PRODS_ACRESC", Sql::numeric(q.value(1), 4));
  set(*m_sdForm, "FORM_PRODS_MARGEM", Sql::numeric(q.value(2), 4));
}

// Copies currency, surcharge and margin through AlterarCampo, so a term equal to the form's
// current value is not written.
void SolutionDocument::CopiarTermosCliente() {
  QSqlQuery q(m_db);
  q.setForwardOnly(true);
  Sql::execOrThrow(q,
                   QStringLiteral("select Cli_Prods_Moeda, Cli_Prods_Acresc, Cli_Prods_Margem from Cli "
                                  "where Cli_Id = ?"),
                   {cur(*m_sdForm, "CLI_ID")});
  if (!q.next())
    return;
  AlterarCampo("FORM_PRODS_MOEDA", q.value(0));
  AlterarCampo("FORM_PRODS_ACRESC", Sql::numeric(q.value(1), 4));
  AlterarCampo("FORM_PRODS_MARGEM", Sql::numeric(q.value(2), 4));
}

namespace {

// A null equals only a null. Numbers match within a tolerance of 1e-9 times the larger of 1 and
// |a|, so 2.5 and 2.5000000001 are equal. Anything else is compared as trimmed text.
bool mesmoValor(const QVariant& a, const QVariant& b) {
  if (a.isNull() || b.isNull())
    return a.isNull() == b.isNull();
  bool numA = false, numB = false;
  const double x = a.toDouble(&numA), y = b.toDouble(&numB);
  if (numA && numB)
    return std::fabs(x - y) <= 1e-9 * std::max(1.0, std::fabs(x));
  return a.toString().trimmed() == b.toString().trimmed();
}

} // namespace

// Returns whether the value was actually written.
bool SolutionDocument::AlterarCampo(const char* campo, const QVariant& valor) {
  // Each change reprices or marks the solution: an unchanged value must not.
  if (mesmoValor(cur(*m_sdForm, campo), valor))
    return false;
  setFormValue(campo, valor);
  return true;
}

// Takes a new id from GEN_FORM when FORM_ID is null. The code is then checked for uniqueness per
// client, passing 0 for a non-positive id.
void SolutionDocument::antesDeGravar(TNDataSet& ds) {
  DataServices services(m_db);
  TNField& id = ds.FieldByName(QStringLiteral("FORM_ID"));
  if (id.IsNull())
    id.setValue(services.Get_Id(QStringLiteral("GEN_FORM")));
  if (!services.check_uq_Form_Cod(id.AsInteger() > 0 ? static_cast<int>(id.AsInteger()) : 0,
                                  cur(ds, "FORM_COD"), cur(ds, "CLI_ID")))
    throw EUserException(
        QStringLiteral("Código de Formulação duplicada para este cliente. Use um código diferente."));
}

void SolutionDocument::AposInserir() {
  const int id = cur(*m_sdForm, "FORM_ID").toInt();
  // An id of 0, or one equal to m_formId, means this row was already handled, so the copies run
  // only for a newly inserted solution.
  if (id == 0 || id == m_formId)
    return;
  DataServices services(m_db);
  services.CP_Nutr_Form(id);
  // The form's nutrients and the client's product library are copied in. For tfAdub the products'
  // maximum-use values are cleared, then the details are opened and priced.
  services.CP_Prod_Cli_Form(cur(*m_sdForm, "CLI_ID").toInt(), id);
  if (tipo() == tfAdub)
    services.Clear_RelFormProd_UsoMax(id);
  AbrirDetalhes();
  Calcular_Precos();
}

// Reopens the composition set and sets m_compValido to false, so its contents are not taken as
// valid until rebuilt.
void SolutionDocument::RecarregarComposicoes() {
  m_sdRFPN1->Close();
  m_sdRFPN1->Open();
  m_compValido = false;
}

QString SolutionDocument::Caption() const {
  if (!temSolucao())
    return QStringLiteral("Solução");
  const auto palavra = [this](const char* f) {
    return Sql::isTrue(cur(*m_sdForm, f)) ? QStringLiteral("atualizada") : QStringLiteral("não-atualizada");
  };
  return QStringLiteral("Solução: %1 (%2, %3, %4)")
      .arg(codeToText(codes::tipoForm(), cur(*m_sdForm, "FORM_TIPO")),
           QStringLiteral("Otimização: ") +
               codeToText(codes::otimizStatus(), cur(*m_sdForm, "FORM_OTIMIZSTATUS")),
           QStringLiteral("Biblioteca: ") + palavra("FORM_CLIPRODATUAL"),
           QStringLiteral("Biblioteca do Cliente: ") + palavra("FORM_CLIPRODTODOS"));
}

} // namespace qv
