// The model a solution turns into: names, bounds, costs, rows and listings.
#include "solutions/ModelBuilder.h"
#include "solutions/ModelListings.h"
#include "solutions/UnitConv.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace qv;

namespace {

// Sets only id and cost. A grp of 0 or less leaves grpProdId at its default.
ModelProd prod(int id, double custo, int grp = 0) {
  ModelProd p;
  p.prodId = id;
  p.custo = custo;
  if (grp > 0)
    p.grpProdId = grp;
  return p;
}

// An invalid QVariant leaves that bound unset.
ModelNutr nutr(int id, QVariant min = {}, QVariant max = {}, bool restr = true) {
  ModelNutr n;
  n.nutrId = id;
  n.restr = restr;
  n.min = min;
  n.max = max;
  return n;
}

// Returns NaN when the variable, the row or the variable's entry in that row is missing. Since NaN
// equals nothing, an EXPECT_EQ on a missing entry always fails.
double coefIn(const BuiltModel& m, const std::string& var, const std::string& row) {
  const TVar* v = m.vars.FindVar(var);
  const int linha = m.restr.LinhaDe(row);
  const int k = v && linha > 0 ? v->IndexOf(linha) : -1;
  return k < 0 ? std::nan("") : v->RestrVal(k);
}

TEST(Model, DollarCostEntersAtTheSolutionsRatePerKilogram) {
  ModelInput in;
  in.form.cotDolar = 3.5;
  ModelProd p = prod(7, 10);
  p.moeda = 1;
  in.prods = {p};
  BuiltModel m;
  ModelBuilder::build(in, m);
  const TVar& v = m.vars[m.prodVar[0]];
  EXPECT_EQ(v.Nome(), "P7");
  EXPECT_DOUBLE_EQ(v.Coef, 0.035);
  EXPECT_DOUBLE_EQ(v.RestrVal(v.IndexOf(1)), 0.035);
  // The first row is SomaP, which requires the blend to equal 100.
  EXPECT_EQ(m.restr.Nome[0], "SomaP");
  EXPECT_EQ(m.restr.Dir[0], sgIgual);
  EXPECT_EQ(m.restr.RHS[0], 100);
}

TEST(Model, RawMaterialBoundsFollowTheRules) {
  struct Caso {
    bool restrProd, restr, opc;
    int tipo;
    QVariant min, max;
    double esperadoMin, esperadoMax;
    bool binaria;
  };
  // Each case sets the solution's rule switches and one raw material's flags and bounds. It then
  // gives the expected range and whether the binary YP1a is created.
  const Caso casos[] = {
      {false, true, true, 0, 5.0, 20.0, 0, 100, false},   // rules off: 0..C, no optional rule
      {true, true, false, 0, 5.0, 20.0, 5, 20, false},    // bounded
      {true, true, false, 0, -3.0, 250.0, 0, 100, false}, // negative minimum and maximum above C
      {true, true, false, 1, QVariant(), QVariant(), 0, 10000000, false},
      {true, false, true, 0, 5.0, 20.0, 0, 100, false}, // row without "Restr"
      {true, true, true, 0, 5.0, 20.0, 0, 20, true},    // optional
  };
  for (const Caso& c : casos) {
    ModelInput in;
    in.form.tipo = c.tipo;
    in.form.restrProd = c.restrProd;
    // restrProdOpc is on throughout, so a missing binary comes from the other switches.
    in.form.restrProdOpc = true;
    ModelProd p = prod(1, 100);
    p.restr = c.restr;
    p.opc = c.opc;
    p.min = c.min;
    p.max = c.max;
    in.prods = {p};
    BuiltModel m;
    ModelBuilder::build(in, m);
    const TVar& v = m.vars[0];
    EXPECT_TRUE(v.Faixa);
    EXPECT_EQ(v.Min, c.esperadoMin);
    EXPECT_EQ(v.Max, c.esperadoMax);
    EXPECT_EQ(m.vars.FindVar("YP1a") != nullptr, c.binaria);
    if (c.binaria) {
      EXPECT_EQ(m.vars[1].Nome(), "YP1a");
      EXPECT_EQ(m.vars[1].VarType, vtInt);
      // With YP1a, the minimum moves into row P1_Min as P1 − 5·YP1a ≥ 0, so YP1a = 1 forces P1 to
      // at least 5.
      EXPECT_EQ(coefIn(m, "YP1a", "P1_Min"), -5);
      EXPECT_EQ(coefIn(m, "YP1a", "P1_Max"), -20);
      EXPECT_EQ(coefIn(m, "P1", "P1_Min"), 1);
      EXPECT_EQ(m.restr.Dir[static_cast<std::size_t>(m.restr.IndexOf("P1_Min"))], sgMaiorIgual);
    }
  }
}

TEST(Model, NutrientBoundsWithTolerancePassThroughAFloat) {
  struct Caso {
    QVariant min, max;
    bool tol, restr;
    double esperadoMin, esperadoMax;
  };
  // With tolerance on and no maximum, minimum 10 and tolMinMax 2 must give maximum 12. Without
  // tolerance the maximum stays at 1e9.
  const Caso casos[] = {
      {10.0, QVariant(), true, true, 10, 12}, {10.0, QVariant(), false, true, 10, 1e9},
      {10.0, 15.0, true, true, 10, 15},       {QVariant(), 0.1, false, true, 0, static_cast<double>(0.1f)},
      {10.0, 15.0, false, false, 0, 1e9}, // no requirement: only 0 .. 1e9
  };
  for (const Caso& c : casos) {
    ModelInput in;
    in.form.tolNutr = c.tol;
    in.form.tolMinMax = 2;
    in.prods = {prod(1, 10)};
    in.nutrs = {nutr(3, c.min, c.max, c.restr)};
    // A content of 20 appears as 0.2 in row N3Z, and N3 enters that row with −1.
    in.composicao.insert({1, 3}, 20);
    BuiltModel m;
    ModelBuilder::build(in, m);
    const TVar* n = m.vars.FindVar("N3");
    ASSERT_TRUE(n);
    EXPECT_EQ(n->Min, c.esperadoMin);
    EXPECT_EQ(n->Max, c.esperadoMax);
    EXPECT_EQ(coefIn(m, "N3", "N3Z"), -1);
    EXPECT_DOUBLE_EQ(coefIn(m, "P1", "N3Z"), 0.2);
  }
  // Shows the float pass-through is detectable: 0.1 widened from float differs from the double
  // 0.1.
  EXPECT_NE(static_cast<double>(0.1f), 0.1);
}

TEST(Model, FertilisationCoefficientsConvertUnits) {
  ModelInput in;
  in.form.tipo = 1;
  in.prods = {prod(1, 10), prod(2, 10)};
  ModelNutr zn = nutr(5, 100.0);
  zn.unid = 1;     // mg/Kg
  zn.unidAdub = 1; // g
  in.nutrs = {zn};
  in.composicao.insert({1, 5}, 1000); // 1000 mg/Kg = 1 g per kg
  BuiltModel m;
  ModelBuilder::build(in, m);
  EXPECT_DOUBLE_EQ(coefIn(m, "P1", "N5Z"), 1.0);
  EXPECT_EQ(coefIn(m, "P2", "N5Z"), 0.0); // a missing content is still entered
  // For type 1, the first row is ≥ 0 instead of the = 100 SomaP row of the first test.
  EXPECT_EQ(m.restr.Dir[0], sgMaiorIgual);
  EXPECT_EQ(m.restr.RHS[0], 0);
  EXPECT_DOUBLE_EQ(ConvUnidNutr(0, 1, 1), 10000);
  EXPECT_DOUBLE_EQ(ConvUnidAdub(1, 0, 500), 0.5);
}

TEST(Model, WholeNumberRules) {
  // Type 1 makes the flagged P1 itself integer. Other types keep P1 as it is and add integer bP1,
  // linked by row RbP1 with −10 for P1 and 1 for bP1. Unflagged P2 gets neither.
  for (int tipo : {0, 1}) {
    ModelInput in;
    in.form.tipo = tipo;
    in.form.restrProdInt = true;
    ModelProd a = prod(1, 10);
    a.solInt = true;
    in.prods = {a, prod(2, 20)};
    BuiltModel m;
    ModelBuilder::build(in, m);
    if (tipo == 1) {
      EXPECT_EQ(m.vars.FindVar("P1")->VarType, vtInt);
      EXPECT_EQ(m.vars.FindVar("P2")->VarType, vtCont);
      EXPECT_EQ(m.vars.FindVar("bP1"), nullptr);
    } else {
      const TVar* b = m.vars.FindVar("bP1");
      ASSERT_TRUE(b);
      EXPECT_EQ(b->VarType, vtInt);
      EXPECT_FALSE(b->Faixa);
      EXPECT_EQ(coefIn(m, "P1", "RbP1"), -10);
      EXPECT_EQ(coefIn(m, "bP1", "RbP1"), 1);
      EXPECT_EQ(m.vars.FindVar("bP2"), nullptr);
    }
  }
}

TEST(Model, GroupLinksUseTheGroupsRealUpperBound) {
  ModelInput in;
  in.form.restrIcp = true;
  in.form.restrProd = true;
  ModelProd a = prod(1, 10, 1);
  a.restr = true;
  a.max = 30.0;
  ModelProd b = prod(2, 10, 1);
  b.restr = true;
  b.max = 25.0;
  in.prods = {a, b, prod(3, 10, 2), prod(4, 10)};
  // Each pair names two groups. A row RIGaxb is expected only when the two groups differ and both
  // have raw materials.
  in.icp = {{1, 2}, {1, 9}, {2, 2}};
  BuiltModel m;
  ModelBuilder::build(in, m);
  // G1's bound is the sum of its members' maxima, 30 + 25 = 55, and dG1 carries −55 in RdG1.
  EXPECT_EQ(m.vars.FindVar("G1")->Max, 55);
  EXPECT_EQ(coefIn(m, "dG1", "RdG1"), -55);
  EXPECT_EQ(m.vars.FindVar("G2")->Max, 100); // one unbounded raw material: capped at the blend
  EXPECT_EQ(coefIn(m, "dG2", "RdG2"), -100);
  // Row RG1 ties G1 to the sum of P1 and P2.
  EXPECT_EQ(coefIn(m, "P1", "RG1"), -1);
  EXPECT_EQ(coefIn(m, "P2", "RG1"), -1);
  EXPECT_EQ(coefIn(m, "G1", "RG1"), 1);
  EXPECT_EQ(m.vars.FindVar("dG1")->VarType, vtInt);
  EXPECT_GE(m.restr.IndexOf("RIG1x2"), 0);
  EXPECT_EQ(m.restr.RHS[static_cast<std::size_t>(m.restr.IndexOf("RIG1x2"))], 1);
  EXPECT_EQ(m.restr.IndexOf("RIG1x9"), -1); // group 9 has no raw material here
  EXPECT_EQ(m.restr.IndexOf("RIG2x2"), -1); // the same group twice
  // Product 4 has no group, so no G0 is made.
  EXPECT_EQ(m.vars.FindVar("G0"), nullptr);

  // With restrIcp off, the same input produces no group variables.
  in.form.restrIcp = false;
  BuiltModel sem;
  ModelBuilder::build(in, sem);
  EXPECT_EQ(sem.vars.FindVar("G1"), nullptr);
}

// A run cleans each folder once: files written after that stay for the run.
TEST(Model, ModelFilesAreClearedOncePerFolderInARun) {
  QTemporaryDir a, b;
  const QString da = a.path() + '/', db = b.path() + '/';
  QFile(da + "velho.lp").open(QIODevice::WriteOnly);
  // The first call for a folder removes the .lp file already in it.
  LimparArquivosModeloUmaVez(da);
  EXPECT_FALSE(QFile::exists(da + "velho.lp"));
  QFile(da + "novo.lp").open(QIODevice::WriteOnly);
  QFile(db + "velho.lp").open(QIODevice::WriteOnly);
  LimparArquivosModeloUmaVez(a.path()); // the same folder, named without the slash
  LimparArquivosModeloUmaVez(db);
  EXPECT_TRUE(QFile::exists(da + "novo.lp"));
  EXPECT_FALSE(QFile::exists(db + "velho.lp"));
}

TEST(Model, ListingsNameEveryColumnAndRowSortedWithoutCase) {
  ModelInput in;
  // Variables are created in input order, so P2 gets index 0 and P1 index 1, yet the listing below
  // is sorted by name.
  in.prods = {prod(2, 10), prod(1, 10)};
  in.nutrs = {nutr(1, 1.5)};
  BuiltModel m;
  ModelBuilder::build(in, m);
  QTemporaryDir dir;
  const QString d = dir.path() + '/';
  QFile(d + "velho.lp").open(QIODevice::WriteOnly);
  QFile(d + "velho.lp.inv").open(QIODevice::WriteOnly);
  QFile(d + "fica.sol").open(QIODevice::WriteOnly);
  // Removes .lp and .lp.inv files and leaves others, such as .sol.
  LimparArquivosModelo(d);
  EXPECT_FALSE(QFile::exists(d + "velho.lp"));
  EXPECT_FALSE(QFile::exists(d + "velho.lp.inv"));
  EXPECT_TRUE(QFile::exists(d + "fica.sol"));
  // The suffix gsk becomes part of each listing's file name.
  EscreverListagens(m.restr, m.vars, d, "gsk");
  QFile v(d + "LstVargsk.txt");
  ASSERT_TRUE(v.open(QIODevice::ReadOnly));
  EXPECT_EQ(QString::fromUtf8(v.readAll()), "N1\t(2):[2]\nP1\t(1):[0, 1, 2]\nP2\t(0):[0, 1, 2]\n");
  QFile r(d + "LstRestrgsk.txt");
  ASSERT_TRUE(r.open(QIODevice::ReadOnly));
  EXPECT_EQ(QString::fromUtf8(r.readAll()), "N1Z\t(1)\t=\t0\nSomaP\t(0)\t=\t100\n");
}

} // namespace
