/*
 * Builds small solutions directly into a test database through plain SQL, for tests that need
 * exact control over the stored rows. The spec structs carry defaults for every option, with an
 * invalid QVariant standing for a SQL null. The ensure helpers insert a group, nutrient or raw
 * material only when its key is missing, so specs may repeat ids. storeSolution writes nutrients
 * first, then the Form row, then each raw material's row with its composition, then the nutrient
 * requirements. The read helpers run single-value queries, and any failing statement throws
 * std::runtime_error carrying the SQL and the driver's error text.
 */
#pragma once

// Small solutions stored in a fresh database for the solution tests: each test states
// its raw materials, requirements and options and gets the solution's key.

#include "data/EUserException.h"
#include "frame/SqlTrace.h"

#include <QMap>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <stdexcept>
#include <vector>

namespace qv::test {

// One raw material of the solution: cost, currency, group and flags go to RelFormProd, and every
// key of comp also becomes a nutrient row if absent.
struct ProdSpec {
  int id = 0;
  double custo = 0;
  int grp = 0; // 0: no group
  int moeda = 0;
  QString restr = "F";
  // Left invalid, min and max are stored as null doubles by orNull; a valid value is bound
  // unchanged.
  QVariant min;
  QVariant max;
  QString opc = "F";
  QString solInt = "F";
  QMap<int, double> comp; // Nutr_Id -> content
  QVariant prop;          // stored share (for recalculation tests)
  QVariant qt;            // stored quantity
};

// A nutrient requirement; unid and unidAdub only matter when this call is the one that creates the
// Nutr row.
struct NutrSpec {
  int id = 0;
  QString restr = "F";
  QVariant min;
  QVariant max;
  int unid = 0;     // 0 %, 1 mg/Kg, 2 Kg/Kg
  int unidAdub = 0; // 0 Kg, 1 g
};

// Per-solution options; acresc, margem and tolMinMax are stored as null doubles when invalid,
// prodsMoeda as a null int.
struct FormSpec {
  int id = 0;
  int tipo = 0;
  double cot = 5.0;
  QString restrProd = "T";
  QString opc = "F";
  QString inteiro = "F";
  QString icp = "F";
  QString tol = "F";
  QVariant tolMinMax;
  QVariant acresc;
  QVariant prodsMoeda;
  QVariant margem;
  int cliId = 0; // 0: no client
};

// Binds values in order through Sql::exec and throws on failure, so a broken fixture stops the
// test with the statement text.
inline void run(QSqlDatabase db, const QString& sql, const QVariantList& values = {}) {
  QSqlQuery q(db);
  if (!Sql::exec(q, sql, values))
    throw std::runtime_error((sql + " -> " + q.lastError().text()).toStdString());
}

// Returns column 0 of the first row; a query that yields no row throws as well.
inline QVariant scalar(QSqlDatabase db, const QString& sql, const QVariantList& values = {}) {
  QSqlQuery q(db);
  if (!Sql::exec(q, sql, values) || !q.next())
    throw std::runtime_error((sql + " -> " + q.lastError().text()).toStdString());
  return q.value(0);
}

// A null QVariant that still carries the type double, so the bound parameter is a typed null
// rather than an invalid value.
inline QVariant nullDouble() {
  return QVariant(QMetaType::fromType<double>());
}
inline QVariant nullInt() {
  return QVariant(QMetaType::fromType<int>());
}
// Only invalid values become null; a valid value of any type passes through as it is.
inline QVariant orNull(const QVariant& v) {
  return v.isValid() ? v : nullDouble();
}

// Table and key are spliced into the SQL text and only id is bound, so they must be fixed names.
inline bool exists(QSqlDatabase db, const QString& table, const QString& key, int id) {
  return scalar(db, QStringLiteral("select count(*) from %1 where %2 = ?").arg(table, key), {id}).toInt() > 0;
}

// Zero or negative means no group and inserts nothing; a new group is named "Grupo N".
inline void ensureGroup(QSqlDatabase db, int grp) {
  if (grp > 0 && !exists(db, "GrpProd", "GrpProd_Id", grp))
    run(db, "insert into GrpProd (GrpProd_Id, GrpProd_Nome) values (?, ?)",
        {grp, QStringLiteral("Grupo %1").arg(grp)});
}

// Display order equals the id, and the abbreviation is "N" followed by the id.
inline void ensureNutr(QSqlDatabase db, const NutrSpec& n) {
  if (!exists(db, "Nutr", "Nutr_Id", n.id))
    run(db,
        "insert into Nutr (Nutr_Id, Nutr_Nome, Nutr_Abrev, Nutr_Unid, Nutr_UnidAdub, Nutr_Ordem, "
        "Nutr_Padrao) "
        "values (?, ?, ?, ?, ?, ?, 'F')",
        {n.id, QStringLiteral("Nutriente %1").arg(n.id), QStringLiteral("N%1").arg(n.id), n.unid, n.unidAdub,
         n.id});
}

// The group is made first so the new Prod row can refer to it. An existing raw material is left
// untouched even when the spec's cost or group differ.
inline void ensureProd(QSqlDatabase db, const ProdSpec& p) {
  ensureGroup(db, p.grp);
  if (!exists(db, "Prod", "Prod_Id", p.id))
    run(db,
        "insert into Prod (Prod_Id, GrpProd_Id, Prod_Nome, Prod_Custo, Prod_Moeda, Prod_UsoMax) "
        "values (?, ?, ?, ?, ?, 100)",
        {p.id, p.grp > 0 ? QVariant(p.grp) : nullInt(), QStringLiteral("Matéria %1").arg(p.id), p.custo,
         p.moeda});
}

// The pair is stored once in the order given, with no check for an existing pair.
inline void addIncompat(QSqlDatabase db, int g1, int g2) {
  ensureGroup(db, g1);
  ensureGroup(db, g2);
  run(db, "insert into IcpGrpProd (GrpProd1_Id, GrpProd2_Id) values (?, ?)", {g1, g2});
}

// Stores a solution with its rules, requirements and compositions; returns its key.
inline int storeSolution(QSqlDatabase db, const FormSpec& f, const std::vector<ProdSpec>& prods,
                         const std::vector<NutrSpec>& nutrs) {
  // Explicit specs go first so their units win; nutrients named only in compositions then get a
  // default spec if still absent.
  for (const NutrSpec& n : nutrs)
    ensureNutr(db, n);
  for (const ProdSpec& p : prods)
    for (auto it = p.comp.begin(); it != p.comp.end(); ++it)
      ensureNutr(db, {.id = it.key()});
  // The new solution starts with status 0, both library flags 'F' and quantity 0.
  run(db,
      "insert into Form (Form_Id, Cli_Id, Form_Nome, Form_DataCad, Form_Tipo, Form_OtimizStatus, "
      "Form_CotDolar, "
      "Form_Prods_Acresc, Form_Prods_Margem, Form_Prods_Moeda, Form_RestrICP, Form_RestrProd, "
      "Form_RestrProdInt, "
      "Form_RestrProdOpc, Form_TolNutr, Form_TolNutr_MinMax, Form_CliProdAtual, Form_CliProdTodos, Form_Qt) "
      "values (?, ?, ?, current_timestamp, ?, 0, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'F', 'F', 0)",
      {f.id, f.cliId > 0 ? QVariant(f.cliId) : nullInt(), QStringLiteral("Teste %1").arg(f.id), f.tipo, f.cot,
       orNull(f.acresc), orNull(f.margem), f.prodsMoeda.isValid() ? f.prodsMoeda : nullInt(), f.icp,
       f.restrProd, f.inteiro, f.opc, f.tol, orNull(f.tolMinMax)});
  // RelFormProd takes the spec's own cost and currency, not the stored Prod_Custo, with RestrFixa
  // always 'F'.
  for (const ProdSpec& p : prods) {
    ensureProd(db, p);
    run(db,
        "insert into RelFormProd (Form_Id, Prod_Id, RelFormProd_Custo, RelFormProd_Moeda, RelFormProd_Restr, "
        "RelFormProd_Min, RelFormProd_Max, RelFormProd_RestrFixa, RelFormProd_SolInt, RelFormProd_Opc, "
        "RelFormProd_Prop, RelFormProd_Qt) values (?, ?, ?, ?, ?, ?, ?, 'F', ?, ?, ?, ?)",
        {f.id, p.id, p.custo, p.moeda, p.restr, orNull(p.min), orNull(p.max), p.solInt, p.opc, orNull(p.prop),
         orNull(p.qt)});
    for (auto it = p.comp.begin(); it != p.comp.end(); ++it)
      run(db,
          "insert into RelFormProdNutr (Form_Id, Prod_Id, Nutr_Id, RelFormProdNutr_Qt) values (?, ?, ?, ?)",
          {f.id, p.id, it.key(), it.value()});
  }
  for (const NutrSpec& n : nutrs) {
    // Already created by the first loop, so this call finds the row and does nothing.
    ensureNutr(db, n);
    run(db,
        "insert into RelFormNutr (Form_Id, Nutr_Id, RelFormNutr_Restr, RelFormNutr_Min, RelFormNutr_Max, "
        "RelFormNutr_Qt) values (?, ?, ?, ?, ?, 0)",
        {f.id, n.id, n.restr, orNull(n.min), orNull(n.max)});
  }
  return f.id;
}

// Null columns read as 0: a raw material whose Prop is null returns 0.0. A missing row throws.
inline double prodValue(QSqlDatabase db, int formId, int prodId, const QString& column) {
  return scalar(db,
                QStringLiteral("select coalesce(%1, 0) from RelFormProd where Form_Id = ? and Prod_Id = ?")
                    .arg(column),
                {formId, prodId})
      .toDouble();
}

inline double nutrValue(QSqlDatabase db, int formId, int nutrId, const QString& column) {
  return scalar(db,
                QStringLiteral("select coalesce(%1, 0) from RelFormNutr where Form_Id = ? and Nutr_Id = ?")
                    .arg(column),
                {formId, nutrId})
      .toDouble();
}

// Unlike the row helpers, no coalesce is applied, so a null column comes back as a null QVariant.
inline QVariant formValue(QSqlDatabase db, int formId, const QString& column) {
  return scalar(db, QStringLiteral("select %1 from Form where Form_Id = ?").arg(column), {formId});
}

} // namespace qv::test
