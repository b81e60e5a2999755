// The road of one optimisation through the editor, in both back-ends: a new blend for a
// demo client, its requirements typed, optimised, read on the results page, and the
// stored rows compared with what the command-line tool prints.
#include "EditorFixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>

using namespace qv;
using namespace qv::test;

namespace {

// Parameterised by back-end name, so the same road runs on each.
class Road : public ::testing::TestWithParam<const char*> {};

// Runs the command-line tool on the same database file. A timeout after 120 s, a non-zero exit or
// output that is not a JSON object all give an empty object, which the caller checks.
QJsonObject show(const QString& dbPath, int formId) {
  QProcess p;
  p.start(binDir() + "/quorvane-cli", {"show", QString::number(formId), "--json", "--db", dbPath});
  if (!p.waitForFinished(120000) || p.exitCode() != 0)
    return {};
  return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}

TEST_P(Road, NewBlendTypedOptimisedAndStored) {
  EditorFixture fx(GetParam());
  // Stays -1 if the results grid has no model. The editor's values are kept here and checked after
  // it closes.
  int linhasResultado = -1;
  QString custoMostrado;
  noEditor([&](TfchForm* f) {
    // A new solution starts as not calculated.
    EXPECT_EQ(f->windowTitle(), "Solução: Fórmula (Otimização: não calculado, Biblioteca: não-atualizada, "
                                "Biblioteca do Cliente: não-atualizada)");
    EXPECT_EQ(f->lblCusto->text(), "Custo ($ / ton)");
    digitar(f->edtNome, "Editor 10-10-10");
    // Leaving the first page saves the new solution and brings its rows.
    f->pgc->setCurrentWidget(f->tsNutr);
    ASSERT_NE(f->doc().formId(), 0);
    TNDataSet& n = f->doc().sdRFN();
    // Nutrients 1 to 3 each get a minimum of 10.
    for (int id : {1, 2, 3}) {
      const int r = linhaDe(n, "NUTR_ID", id);
      ASSERT_GE(r, 0);
      EXPECT_TRUE(digitarCelula(*f->mdlNutr, r, "RELFORMNUTR_MIN", "10"));
      // A minimum switches the requirement on.
      EXPECT_EQ(n.valueAt(linhaDe(n, "NUTR_ID", id), n.fieldIndex("RELFORMNUTR_RESTR")).toString().trimmed(),
                "T");
    }
    f->pgc->setCurrentWidget(f->tsProd);
    EXPECT_GT(f->mdlProd->rowCount(), 3);
    f->btnOtimizar->click();
    EXPECT_EQ(f->pgc->currentWidget(), f->tsSol);
    // The grid's rows are read while the editor is open on the results page.
    linhasResultado = f->grdSolRFP->model() ? f->grdSolRFP->model()->rowCount() : -1;
    custoMostrado = f->lblSolCusto->text();
    f->btnOk->click();
  });
  // Opens a new type-0 solution for client 1, which runs the editor block above.
  const TCadRet r = fx.ficha().exbInc("Cli_Id; Form_Tipo", QVariantList{1, 0}, "Form_Id");
  ASSERT_EQ(r.DBAction, TDBFormAction::faInc);
  const int id = fx.count("select Form_Id from Form where Form_Nome = 'Editor 10-10-10'");
  ASSERT_GT(id, 0);
  // Status 1 is the stored state of an optimal result.
  EXPECT_EQ(fx.count("select Form_OtimizStatus from Form where Form_Id = ?", {id}), 1);
  bool otimo = false;
  for (const auto& m : fx.m_prompter.shown())
    otimo = otimo || m.text == "Solução ótima encontrada!";
  EXPECT_TRUE(otimo);
  const int usadas =
      fx.count("select count(*) from RelFormProd where Form_Id = ? and RelFormProd_Prop > 0", {id});
  EXPECT_GT(usadas, 0);
  // The results grid lists exactly the raw materials used.
  EXPECT_EQ(linhasResultado, usadas);
  EXPECT_FALSE(custoMostrado.isEmpty());

  // What the program stored is what the command-line tool reads back.
  const QJsonObject cli = show(fx.m_db.path(), id);
  ASSERT_FALSE(cli.isEmpty());
  EXPECT_EQ(cli["status"].toInt(), 1);
  EXPECT_NEAR(cli["custo"].toDouble(),
              fx.scalar("select Form_Custo from Form where Form_Id = ?", {id}).toDouble(), 1e-4);
  // The blend totals 100 kg.
  EXPECT_NEAR(cli["quantidade"].toDouble(), 100.0, 1e-6);
  const QJsonArray prods = cli["materias_primas"].toArray();
  ASSERT_EQ(prods.size(), usadas);
  for (const QJsonValue& v : prods) {
    const QJsonObject p = v.toObject();
    // Each raw material from the tool is matched to its stored row by name.
    const double qt = fx.scalar("select RFP.RelFormProd_Qt from RelFormProd RFP join Prod P on P.Prod_Id = "
                                "RFP.Prod_Id where RFP.Form_Id = ? and P.Prod_Nome = ?",
                                {id, p["nome"].toString()})
                          .toDouble();
    EXPECT_NEAR(p["quant_kg"].toDouble(), qt, 1e-6) << p["nome"].toString().toStdString();
  }
  for (const QJsonValue& v : cli["nutrientes"].toArray()) {
    const QJsonObject o = v.toObject();
    // Only nutrients 1 to 3 had minimums typed, so only they must reach 10, within rounding.
    if (o["nutr_id"].toInt() <= 3)
      EXPECT_GE(o["prop"].toDouble(), 10.0 - 1e-6);
  }
}

INSTANTIATE_TEST_SUITE_P(Backends, Road, ::testing::Values("mosek", "glpk"));

} // namespace
