/*
 * Runs the secondary row sets of one solution in the editor, all bound to the document's Form_Id:
 * the editable composition of one raw material, the result rows of used raw materials, the
 * solution's nutrient rows and the sensitivity rows of left-out raw materials. Composition edits
 * go through the provider hook one row at a time and are applied on each post, after which the
 * document reloads and drops to not calculated. The result row set is rebuilt on every open
 * because its per-nutrient calculated columns are added before Open from a cache that OnCalcFields
 * later reads. Sensitivity rows show the caller's rule prices in place of stored inclusion costs.
 */
#include "solutions/SolutionViews.h"

#include "data/CodeTables.h"
#include "data/EUserException.h"
#include "data/LimiteConteudo.h"
#include "frame/SqlTrace.h"
#include "frame/Transaction.h"
#include "framework/DisplayFormat.h"
#include "framework/NDelta.h"
#include "solutions/DocRows.h"
#include "solutions/SolutionDocument.h"

#include <QSet>
#include <QSqlQuery>
#include <algorithm>

namespace qv {

using namespace rows;

namespace {

// Starts from Nutr with a left join, so every nutrient gets a row and the quantity is NULL where
// this raw material has none stored for the solution.
const char* const kSqlRFPN =
    "select N.Nutr_Id, N.Nutr_Abrev, N.Nutr_Unid, N.Nutr_Ordem, RFPN.Form_Id, RFPN.Prod_Id, "
    "RFPN.RelFormProdNutr_Qt from Nutr N left join RelFormProdNutr RFPN on ((RFPN.Nutr_Id = N.Nutr_Id) "
    "and (RFPN.Prod_Id = :Prod_Id) and (RFPN.Form_Id = :Form_Id)) order by N.Nutr_Ordem, N.Nutr_Id";

// %1 takes extra columns, %2 the row filter and %3 the order; currency and cost fall back to the
// raw material's own when the solution row leaves them NULL.
const char* const kSqlSolRFP =
    "select P.Prod_Id, P.Prod_Nome, coalesce(RFP.RelFormProd_Moeda, P.Prod_Moeda) RFP_Moeda, "
    "coalesce(RFP.RelFormProd_Custo, P.Prod_Custo) RFP_Custo, RFP.RelFormProd_Qt, RFP.RelFormProd_Prop, "
    "RFP.RelFormProd_CustoTotal%1 from RelFormProd RFP inner join Prod P on P.Prod_Id = RFP.Prod_Id "
    "where (RFP.Form_Id = :Form_Id) and %2 order by %3";

const char* const kSqlSolRFN =
    "select RFN.Form_Id, RFN.Nutr_Id, RFN.RelFormNutr_Qt, RFN.RelFormNutr_Prop, N.Nutr_Abrev, N.Nutr_Ordem, "
    "N.Nutr_Unid, N.Nutr_UnidAdub from RelFormNutr RFN inner join Nutr N on N.Nutr_Id = RFN.Nutr_Id "
    "where RFN.Form_Id = :Form_Id order by N.Nutr_Ordem, N.Nutr_Abrev";

// Only raw materials with a positive proportion contribute; distinct keeps one row per pair and
// the single positional parameter is the Form_Id.
const char* const kSqlSolRFPN =
    "select distinct RFPN.Prod_Id, RFPN.Nutr_Id, RFPN.RelFormProdNutr_Qt, N.Nutr_Abrev, N.Nutr_Ordem "
    "from RelFormProdNutr RFPN inner join Nutr N on N.Nutr_Id = RFPN.Nutr_Id "
    "inner join RelFormProd RFP on (RFP.Form_Id = RFPN.Form_Id) and (RFP.Prod_Id = RFPN.Prod_Id) "
    "where RFPN.Form_Id = ? and coalesce(RFP.RelFormProd_Prop, 0) > 0";

const QString kMascara = QStringLiteral("#,###,##0.00");

// A nutrient without a known unit: the bound the library puts on it.
constexpr double kConteudoSemUnidade = 1e9;

// A NULL value gives an empty text rather than "0.00"; a unit index outside the list adds an empty
// unit name after the space.
QString comUnidade(const QVariant& value, const QStringList& unidades, int unid) {
  if (value.isNull())
    return {};
  return FormatFloat(kMascara, value.toDouble()) + QLatin1Char(' ') + unidades.value(unid);
}

// A width of 0 or less leaves the field's current display width as it is.
void rotular(TNDataSet& ds, const char* field, const QString& label, int width = 0) {
  TNField& f = ds.FieldByName(QLatin1String(field));
  f.setDisplayLabel(label);
  if (width > 0)
    f.setDisplayWidth(width);
}

void esconderTodos(TNDataSet& ds) {
  for (int i = 0; i < ds.FieldCount(); ++i)
    ds.Fields(i).setVisible(false);
}

} // namespace

QString TextoConteudo(const QVariant& value, int unidNutr) {
  return comUnidade(value, codes::unidNutr(), unidNutr);
}

QString TextoQuantidade(const QVariant& value, int unidAdub) {
  return comUnidade(value, codes::unidAdub(), unidAdub);
}

SolutionViews::SolutionViews(QSqlDatabase db, SolutionDocument& doc) : m_db(std::move(db)), m_doc(doc) {
  m_sdRFPN = std::make_unique<TNSimpleDataSet>(m_db);
  m_sdRFPN->setCommandText(QString::fromLatin1(kSqlRFPN));
  // Runs on every open, and each AbrirComposicao reopens, so labels, range and handlers are set
  // again for the new rows.
  m_sdRFPN->events.AfterOpen = [](TNDataSet& ds) {
    esconderTodos(ds);
    rotular(ds, "NUTR_ABREV", QStringLiteral("Nutriente"), 6);
    rotular(ds, "RELFORMPRODNUTR_QT", QStringLiteral("Prop"), 10);
    ds.FieldByName(QStringLiteral("NUTR_ABREV")).setVisible(true);
    ds.FieldByName(QStringLiteral("NUTR_ABREV")).setReadOnly(true);
    TNField& qt = ds.FieldByName(QStringLiteral("RELFORMPRODNUTR_QT"));
    qt.setVisible(true);
    qt.setRange(0.0, std::nullopt);
    // While editing (display false), the value appears as a bare locale number with no unit, so
    // the typed text does not carry the unit suffix.
    qt.OnGetText = [](const TNField& f, bool display) {
      if (!display)
        return f.IsNull() ? QString() : QLocale().toString(f.AsFloat(), 'f', QLocale::FloatingPointShortest);
      return TextoConteudo(f.Value(), f.DataSet().FieldByName(QStringLiteral("NUTR_UNID")).Value().toInt());
    };
    // As in the library: no raw material holds more of a nutrient than all of itself.
    qt.OnValidate = [](TNField& f) {
      if (!f.IsNull())
        VerificarConteudo(f.AsFloat(), f.DataSet().FieldByName(QStringLiteral("NUTR_UNID")).Value(),
                          f.DisplayLabel(), kConteudoSemUnidade);
    };
  };
  m_sdRFPN->events.BeforePost = [](TNDataSet& ds) {
    // 0 means "no content": the row goes away rather than storing a zero.
    TNField& qt = ds.FieldByName(QStringLiteral("RELFORMPRODNUTR_QT"));
    // Turning 0 into NULL makes the update hook below take the delete branch.
    if (!qt.IsNull() && qt.AsFloat() == 0.0)
      qt.Clear();
  };
  // The hook writes each changed row itself: NULL before and a value after inserts, a value before
  // and NULL after deletes, anything else updates. For example, empty to 3.2 inserts, 3.2 to 0
  // (cleared to NULL on post) deletes, and 3.2 to 4 updates.
  m_sdRFPN->DataSetProvider().BeforeUpdateRecord = [this](TNDataSet&, const TNDelta& delta, UpdateKind,
                                                          bool& applied) {
    // Falls back to the old value when the field was not changed, which is how the unchanged
    // NUTR_ID key is read.
    const auto novo = [&delta](const char* n) {
      const TNDeltaField& f = delta.FieldByName(QLatin1String(n));
      return f.newValue ? *f.newValue : f.OldValue();
    };
    const QVariant antes = delta.FieldByName(QStringLiteral("RELFORMPRODNUTR_QT")).OldValue();
    const QVariant depois = novo("RELFORMPRODNUTR_QT");
    // Prod_Id comes from the open parameters, not the row, because the select returns NULL Prod_Id
    // where no content is stored.
    const QVariantList chave{m_doc.formId(), m_sdRFPN->Params().value(QStringLiteral("Prod_Id")),
                             novo("NUTR_ID")};
    QSqlQuery q(m_db);
    Transaction t(m_db);
    if (antes.isNull() && !depois.isNull())
      Sql::execOrThrow(q,
                       QStringLiteral("insert into RelFormProdNutr (Form_Id, Prod_Id, Nutr_Id, "
                                      "RelFormProdNutr_Qt) values (?, ?, ?, ?)"),
                       chave + QVariantList{depois});
    else if (!antes.isNull() && depois.isNull())
      Sql::execOrThrow(q,
                       QStringLiteral("delete from RelFormProdNutr where Form_Id = ? and Prod_Id = ? "
                                      "and Nutr_Id = ?"),
                       chave);
    else
      Sql::execOrThrow(q,
                       QStringLiteral("update RelFormProdNutr set RelFormProdNutr_Qt = ? where Form_Id = ? "
                                      "and Prod_Id = ? and Nutr_Id = ?"),
                       QVariantList{depois} + chave);
    // Commit only happens after this check, so a write that touched no row raises before the
    // transaction is committed.
    if (q.numRowsAffected() == 0)
      throw EDatabaseError(QStringLiteral("O registro não foi encontrado para gravação."),
                           QStringLiteral("RELFORMPRODNUTR"));
    t.commit();
    // Tells the provider the row is already written, so it does not attempt its own update.
    applied = true;
  };
  // Each post is applied at once rather than held for a later save.
  m_sdRFPN->events.AfterPost = [this](TNDataSet& ds) { gravarComposicao(ds); };
  // The rows are the fixed list of nutrients; contents are added or removed only by typing a value
  // or clearing it, never by adding or deleting rows.
  m_sdRFPN->events.BeforeInsert = [](TNDataSet&) { throw EAbort(); };
  m_sdRFPN->events.BeforeDelete = [](TNDataSet&) { throw EAbort(); };

  m_sdSolRFN = std::make_unique<TNSimpleDataSet>(m_db);
  m_sdSolRFN->setCommandText(QString::fromLatin1(kSqlSolRFN));
  m_sdSolRFN->events.AfterOpen = [this](TNDataSet& ds) {
    esconderTodos(ds);
    rotular(ds, "NUTR_ABREV", QStringLiteral("Nutriente"), 6);
    // Solution documents of type tfForm label the quantity per ton.
    rotular(ds, "RELFORMNUTR_QT", m_doc.tipo() == tfForm ? QStringLiteral("Qt/t") : QStringLiteral("Qt"), 10);
    rotular(ds, "RELFORMNUTR_PROP", QStringLiteral("Prop"), 9);
    for (const char* n : {"NUTR_ABREV", "RELFORMNUTR_QT", "RELFORMNUTR_PROP"})
      ds.FieldByName(QLatin1String(n)).setVisible(true);
    ds.FieldByName(QStringLiteral("RELFORMNUTR_QT")).OnGetText = [](const TNField& f, bool) {
      return TextoQuantidade(f.Value(),
                             f.DataSet().FieldByName(QStringLiteral("NUTR_UNIDADUB")).Value().toInt());
    };
    ds.FieldByName(QStringLiteral("RELFORMNUTR_PROP")).OnGetText = [](const TNField& f, bool) {
      return TextoConteudo(f.Value(), f.DataSet().FieldByName(QStringLiteral("NUTR_UNID")).Value().toInt());
    };
  };
}

SolutionViews::~SolutionViews() = default;

void SolutionViews::AbrirComposicao(int prodId) {
  // Closed first because the new parameters take effect only on the next open.
  m_sdRFPN->Close();
  m_sdRFPN->Params().setValue(QStringLiteral("Prod_Id"), prodId);
  m_sdRFPN->Params().setValue(QStringLiteral("Form_Id"), m_doc.formId());
  m_sdRFPN->Open();
}

void SolutionViews::FecharComposicao() {
  // Only an open row set can have an edit in progress to settle before closing.
  if (m_sdRFPN->Active())
    m_sdRFPN->CheckBrowseMode();
  m_sdRFPN->Close();
}

void SolutionViews::gravarComposicao(TNDataSet& ds) {
  // A refused write keeps the typed value on screen (the change stays pending).
  if (ds.ApplyUpdates(-1) > 0)
    return;
  // The stored result no longer matches the changed composition, so the document reloads its
  // compositions and drops to not calculated.
  m_doc.RecarregarComposicoes();
  m_doc.setStatus(SolutionDocument::stNaoCalculado);
  m_doc.setCliProdAtual(false);
}

// One "Nutr_<id>" column per nutrient present in the raw materials used, in nutrient order.
void SolutionViews::criarColunasNutr() {
  // Both the cache and the column list are rebuilt from scratch for the current Form_Id.
  m_compSol.clear();
  m_colunasNutr.clear();
  QSqlQuery q(m_db);
  q.setForwardOnly(true);
  Sql::execOrThrow(q, QString::fromLatin1(kSqlSolRFPN), {m_doc.formId()});
  struct Nutr {
    int id, ordem;
    QString abrev;
  };
  QList<Nutr> nutrs;
  QSet<int> vistos;
  while (q.next()) {
    const int prod = q.value(0).toInt();
    const int nutr = q.value(1).toInt();
    // Key is (raw material, nutrient); the value is read through Sql::numeric with 6 decimals.
    m_compSol.insert({prod, nutr}, Sql::numeric(q.value(2), 6).toDouble());
    if (!vistos.contains(nutr)) {
      vistos.insert(nutr);
      nutrs.append({nutr, q.value(4).toInt(), q.value(3).toString()});
    }
  }
  // The query is unordered, so nutrients are sorted here: by Nutr_Ordem, then by id when two share
  // an order.
  std::sort(nutrs.begin(), nutrs.end(), [](const Nutr& a, const Nutr& b) {
    return a.ordem != b.ordem ? a.ordem < b.ordem : a.id < b.id;
  });
  for (const Nutr& n : nutrs) {
    const QString nome = QStringLiteral("NUTR_%1").arg(n.id);
    // Must run before Open, which is why AbrirResultados creates the row set first and opens it
    // after this call.
    TNField& f = m_sdSolRFP->AddField(nome, TNFieldType::Float, 0, TNFieldKind::InternalCalc);
    f.setReadOnly(true); // computed from the result, never typed
    f.setDisplayLabel(n.abrev);
    f.setDisplayWidth(7);
    f.setDisplayFormat(QStringLiteral("0.####"));
    m_colunasNutr << nome;
  }
}

void SolutionViews::AbrirResultados() {
  FecharResultados();
  // The nutrient columns change with every result: a new row set each time.
  m_sdSolRFP = std::make_unique<TNSimpleDataSet>(m_db);
  // No extra columns; only raw materials with a positive proportion, largest proportion first.
  m_sdSolRFP->setCommandText(QString::fromLatin1(kSqlSolRFP)
                                 .arg(QString(), QStringLiteral("(coalesce(RFP.RelFormProd_Prop, 0) > 0)"),
                                      QStringLiteral("RFP.RelFormProd_Prop desc")));
  m_sdSolRFP->Params().setValue(QStringLiteral("Form_Id"), m_doc.formId());
  criarColunasNutr();
  m_sdSolRFP->events.OnCalcFields = [this](TNDataSet& ds) {
    const int prod = ds.FieldByName(QStringLiteral("PROD_ID")).Value().toInt();
    for (const QString& c : m_colunasNutr) {
      // "NUTR_" is five characters, so "NUTR_17" yields nutrient 17; pairs missing from the cache
      // show as empty cells rather than 0.
      const int nutr = c.mid(5).toInt();
      const auto it = m_compSol.constFind({prod, nutr});
      ds.FieldByName(c).setValue(it == m_compSol.constEnd() ? QVariant() : QVariant(*it));
    }
  };
  // The rate is read once here; the display lambdas keep this copy until the results are opened
  // again.
  const double cot = cur(m_doc.sdForm(), "FORM_COTDOLAR").toDouble();
  m_sdSolRFP->events.AfterOpen = [cot](TNDataSet& ds) {
    rotular(ds, "PROD_ID", QString());
    ds.FieldByName(QStringLiteral("PROD_ID")).setVisible(false);
    ds.FieldByName(QStringLiteral("RFP_MOEDA")).setVisible(false);
    rotular(ds, "PROD_NOME", QStringLiteral("Matéria-Prima"), 24);
    rotular(ds, "RFP_CUSTO", QStringLiteral("Custo ($/t)"), 14);
    rotular(ds, "RELFORMPROD_QT", QStringLiteral("Quant (Kg)"), 10);
    rotular(ds, "RELFORMPROD_PROP", QStringLiteral("Prop (%)"), 8);
    rotular(ds, "RELFORMPROD_CUSTOTOTAL", QStringLiteral("Custo Total"), 14);
    ds.FieldByName(QStringLiteral("RELFORMPROD_QT")).setDisplayFormat(QStringLiteral("#,##0.00"));
    ds.FieldByName(QStringLiteral("RELFORMPROD_PROP")).setDisplayFormat(QStringLiteral("0.0"));
    ds.FieldByName(QStringLiteral("RFP_CUSTO")).OnGetText = [](const TNField& f, bool) {
      return TextoMoeda(f.Value(), f.DataSet().FieldByName(QStringLiteral("RFP_MOEDA")).Value());
    };
    ds.FieldByName(QStringLiteral("RELFORMPROD_CUSTOTOTAL")).OnGetText = [cot](const TNField& f, bool) {
      if (f.IsNull())
        return QString();
      // Currency code 1 is multiplied by the rate and shown with code 0, for example 100 at a rate
      // of 5 shows 500.00.
      const bool dolar = f.DataSet().FieldByName(QStringLiteral("RFP_MOEDA")).Value().toInt() == 1;
      return TextoMoeda(dolar ? f.AsFloat() * cot : f.AsFloat(), 0);
    };
  };
  m_sdSolRFP->Open();
  m_sdSolRFN->Close();
  m_sdSolRFN->Params().setValue(QStringLiteral("Form_Id"), m_doc.formId());
  m_sdSolRFN->Open();
}

void SolutionViews::FecharResultados() {
  // m_sdSolRFP exists only after the first AbrirResultados, while m_sdSolRFN is created in the
  // constructor.
  if (m_sdSolRFP)
    m_sdSolRFP->Close();
  m_sdSolRFN->Close();
  m_colunasNutr.clear();
}

void SolutionViews::AbrirSensibilidade(const QHash<int, InclusaoMostrada>& inclusao) {
  // Kept as a member because the inclusion cost's text handler looks it up each time a cell is
  // drawn, long after this call.
  m_inclusao = inclusao;
  QStringList ids;
  for (auto it = inclusao.cbegin(); it != inclusao.cend(); ++it)
    ids << QString::number(it.key());
  // Filter: a positive inclusion cost or a key of inclusao, and always a zero proportion. With
  // keys 4 and 9 it reads "(… > 0) or RFP.Prod_Id in (4,9)" ANDed with the zero-proportion test;
  // with no keys only the inclusion-cost test remains. The order is by name, descending.
  const QString mostradas = QStringLiteral("(coalesce(RFP.RelFormProd_CustoSombra, 0) > 0)");
  m_sdAnlRFP = std::make_unique<TNSimpleDataSet>(m_db);
  m_sdAnlRFP->setCommandText(
      QString::fromLatin1(kSqlSolRFP)
          .arg(QStringLiteral(", RFP.RelFormProd_CustoSombra, RFP.RelFormProd_CustoMarg"),
               (ids.isEmpty()
                    ? mostradas
                    : QStringLiteral("(%1 or RFP.Prod_Id in (%2))").arg(mostradas, ids.join(u','))) +
                   QStringLiteral(" and (coalesce(RFP.RelFormProd_Prop, 0) = 0)"),
               QStringLiteral("P.Prod_Nome desc")));
  m_sdAnlRFP->Params().setValue(QStringLiteral("Form_Id"), m_doc.formId());
  const double cot = cur(m_doc.sdForm(), "FORM_COTDOLAR").toDouble();
  m_sdAnlRFP->events.AfterOpen = [this, cot](TNDataSet& ds) {
    esconderTodos(ds);
    rotular(ds, "PROD_NOME", QStringLiteral("Matéria-Prima"), 24);
    rotular(ds, "RELFORMPROD_QT", QStringLiteral("Quant (Kg)"), 10);
    rotular(ds, "RELFORMPROD_PROP", QStringLiteral("Prop (%)"), 8);
    rotular(ds, "RFP_CUSTO", QStringLiteral("Custo ($/t)"), 14);
    rotular(ds, "RELFORMPROD_CUSTOSOMBRA", QStringLiteral("Inclusão ($/t)"), 14);
    rotular(ds, "RELFORMPROD_CUSTOMARG", QStringLiteral("Exclusão ($/t)"), 14);
    for (const char* n :
         {"PROD_NOME", "RELFORMPROD_QT", "RELFORMPROD_PROP", "RFP_CUSTO", "RELFORMPROD_CUSTOSOMBRA"})
      ds.FieldByName(QLatin1String(n)).setVisible(true);
    ds.FieldByName(QStringLiteral("RFP_CUSTO")).OnGetText = [](const TNField& f, bool) {
      return TextoMoeda(f.Value(), f.DataSet().FieldByName(QStringLiteral("RFP_MOEDA")).Value());
    };
    // Inclusion and exclusion costs are stored in reais; dollar rows show them in dollars.
    const auto naMoedaDe = [cot](const TNField& f, double reais) {
      // Any non-zero currency code divides the reais by the rate and shows code 1: 50 at a rate of
      // 5 gives 10.00. A zero rate shows 0.00 rather than dividing by zero.
      if (f.DataSet().FieldByName(QStringLiteral("RFP_MOEDA")).Value().toInt() != 0)
        return TextoMoeda(cot != 0.0 ? reais / cot : 0.0, 1);
      return TextoMoeda(reais, 0);
    };
    const auto naMoeda = [naMoedaDe](const TNField& f, bool) {
      return f.IsNull() ? QString() : naMoedaDe(f, f.AsFloat());
    };
    // A raw material listed in m_inclusao shows its rule's text around its own price, whatever
    // figure is stored; others show the stored inclusion cost.
    ds.FieldByName(QStringLiteral("RELFORMPROD_CUSTOSOMBRA")).OnGetText =
        [this, naMoeda, naMoedaDe](const TNField& f, bool display) {
          const auto it =
              m_inclusao.constFind(f.DataSet().FieldByName(QStringLiteral("PROD_ID")).Value().toInt());
          return it == m_inclusao.cend() ? naMoeda(f, display) : it->texto(naMoedaDe(f, it->preco.reais));
        };
    // The exclusion cost gets the same formatting but stays hidden, because it is not in the list
    // of shown fields.
    ds.FieldByName(QStringLiteral("RELFORMPROD_CUSTOMARG")).OnGetText = naMoeda;
  };
  m_sdAnlRFP->Open();
}

void SolutionViews::FecharSensibilidade() {
  // Null until the first AbrirSensibilidade.
  if (m_sdAnlRFP)
    m_sdAnlRFP->Close();
}

QString TextoMoeda(const QVariant& value, const QVariant& moeda) {
  if (value.isNull() || !value.isValid())
    return {};
  // A NULL currency is looked up as -1; any code the symbol table lacks gets "$".
  const int m = moeda.isNull() ? -1 : moeda.toInt();
  const QString simbolo = codes::moedaSimbolo().value(m, QStringLiteral("$"));
  return simbolo + QLatin1Char(' ') + FormatFloat(QStringLiteral("#,###,##0.00"), value.toDouble());
}

} // namespace qv
