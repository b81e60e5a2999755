// The raw-material chooser without windows: the client's terms taken by a tick, the
// composition copied on saving, rows outside the library, and saving only real changes.
#include "RulesFixture.h"

#include "solutions/RelFormProdSel.h"

using namespace qv;
using namespace qv::test;

namespace {

class ProdSel : public RulesTest {
protected:
  QStringList linhaRFP(int formId, int prodId) {
    return linhasRFP(formId).filter(QRegularExpression(QStringLiteral("^%1:").arg(prodId)));
  }
};

TEST_F(ProdSel, TickTakesTheClientsTerms) {
  struct Caso {
    int form; // 4 a "Fórmula", 6 an "Adubação", both of client 1
    int prod;
    QVariant usoMin;  // the client's minimum set before (invalid: as stored)
    QString esperado; // prod:currency:cost:min:max:restr
  };
  const Caso casos[] = {
      {4, 3, {}, "3:0:2700:-:100:F"}, // no minimum, maximum 100: free
      {4, 5, 0.0, "5:1:640:0:100:F"}, // minimum 0 still free
      {4, 5, 5.0, "5:1:640:5:100:T"}, // a minimum binds
      {4, 12, {}, "12:0:9500:-:5:T"}, // a maximum below 100 binds
      {6, 5, 5.0, "5:1:640:-:-:F"},   // kilograms: no percentage bounds
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.esperado.toStdString() + " in " + std::to_string(c.form));
    if (c.usoMin.isValid())
      exec("update RelCliProd set RelCliProd_UsoMin = ? where Cli_Id = 1 and Prod_Id = ?",
           {c.usoMin, c.prod});
    RelFormProdSel s(db(), c.form, 1);
    s.Abrir();
    EXPECT_EQ(s.tipo(), c.form == 6 ? 1 : 0);
    const int r = s.linhaProd(c.prod);
    ASSERT_GE(r, 0);
    EXPECT_FALSE(s.selecionado(r));
    EXPECT_TRUE(s.setSelecionado(r, true));
    s.Salvar();
    EXPECT_EQ(linhaRFP(c.form, c.prod), QStringList{c.esperado});
    exec("delete from RelFormProd where Form_Id = ? and Prod_Id = ?", {c.form, c.prod});
  }
}

TEST_F(ProdSel, SavingATickCopiesTheCompositionFromTheLibrary) {
  exec("update RelCliProdNutr set RelCliProdNutr_Qt = 47 where Cli_Id = 1 and Prod_Id = 5 and Nutr_Id = 1");
  RelFormProdSel s(db(), 4, 1);
  s.Abrir();
  s.setSelecionado(s.linhaProd(5), true);
  EXPECT_EQ(contar("select count(*) from RelFormProdNutr where Form_Id = 4 and Prod_Id = 5"), 0);
  s.Salvar();
  const QString comp = QStringLiteral("select count(*) from %1 where %2 and Prod_Id = 5 and %3_Qt <> 0");
  const int esperado = contar(comp.arg("RelCliProdNutr", "Cli_Id = 1", "RelCliProdNutr"));
  EXPECT_GT(esperado, 0);
  EXPECT_EQ(contar(comp.arg("RelFormProdNutr", "Form_Id = 4", "RelFormProdNutr")), esperado);
  EXPECT_EQ(valor("select RelFormProdNutr_Qt from RelFormProdNutr where Form_Id = 4 and Prod_Id = 5 and "
                  "Nutr_Id = 1")
                .toDouble(),
            47);
}

TEST_F(ProdSel, ListHoldsLibraryAndSolutionUnderTheirGroups) {
  exec("delete from RelCliProd where Cli_Id = 1 and Prod_Id = 8");
  RelFormProdSel s(db(), 4, 1);
  s.Abrir();
  QStringList linhas;
  for (int r = 0; r < s.count(); ++r)
    linhas << (s.cabecalho(r) ? "# " : (s.selecionado(r) ? "x " : "  ")) + s.nome(r);
  // Client 1's library lacks 10, 11 and 19 and now 8; 8 stays as the solution uses it.
  // "Secundários" only holds 11, so it has no heading.
  EXPECT_FALSE(linhas.contains("# Secundários"));
  EXPECT_EQ(s.linhaProd(10), -1);
  EXPECT_EQ(s.linhaProd(11), -1);
  EXPECT_GE(s.linhaProd(8), 0);
  const qsizetype grupo = linhas.indexOf("# Potássicos");
  ASSERT_GE(grupo, 0);
  EXPECT_EQ(linhas.mid(grupo, 3),
            QStringList({"# Potássicos", "x Cloreto de potássio", "  Sulfato de potássio"}));
  EXPECT_EQ(linhas.first(), "# Nitrogenados amídicos");
  // Names sort without regard to accents.
  const qsizetype micro = linhas.indexOf("# Micronutrientes");
  ASSERT_GE(micro, 0);
  EXPECT_EQ(linhas.mid(micro + 1, 4), QStringList({"  Ácido bórico", "  Molibdato de sódio",
                                                   "  Óxido de zinco", "  Sulfato de cobre"}));
}

TEST_F(ProdSel, RowOutsideTheLibraryCanBeUnticked) {
  exec("delete from RelCliProd where Cli_Id = 1 and Prod_Id = 8");
  const int comp = contar("select count(*) from RelFormProdNutr where Form_Id = 4 and Prod_Id = 8");
  RelFormProdSel s(db(), 4, 1);
  s.Abrir();
  const int r = s.linhaProd(8);
  ASSERT_GE(r, 0);
  EXPECT_TRUE(s.selecionado(r));
  EXPECT_TRUE(s.setSelecionado(r, false));
  s.Salvar();
  EXPECT_TRUE(linhaRFP(4, 8).isEmpty());
  // The composition is not touched.
  EXPECT_EQ(contar("select count(*) from RelFormProdNutr where Form_Id = 4 and Prod_Id = 8"), comp);
}

TEST_F(ProdSel, UntickAndTickAgainWritesNothing) {
  exec("delete from RelCliProd where Cli_Id = 1 and Prod_Id = 8");
  // Terms that differ from the library, which a rewrite would replace.
  exec("update RelFormProd set RelFormProd_Custo = 1234, RelFormProd_Min = 7 where Form_Id = 4 and Prod_Id "
       "in (6, 8)");
  const QStringList antes = linhasRFP(4);
  RelFormProdSel s(db(), 4, 1);
  s.Abrir();
  for (const int prod : {6, 8}) {
    EXPECT_TRUE(s.setSelecionado(s.linhaProd(prod), false));
    EXPECT_TRUE(s.setSelecionado(s.linhaProd(prod), true));
  }
  EXPECT_TRUE(s.setSelecionado(s.linhaProd(3), true));
  EXPECT_TRUE(s.setSelecionado(s.linhaProd(3), false));
  EXPECT_TRUE(s.pendente());
  s.Salvar();
  EXPECT_EQ(linhasRFP(4), antes);
  EXPECT_EQ(contar("select count(*) from RelFormProdNutr where Form_Id = 4 and Prod_Id = 3"), 0);
}

TEST_F(ProdSel, HeadingsCannotBeTicked) {
  RelFormProdSel s(db(), 4, 1);
  s.Abrir();
  ASSERT_TRUE(s.cabecalho(0));
  EXPECT_FALSE(s.setSelecionado(0, true));
  EXPECT_FALSE(s.selecionado(0));
  EXPECT_FALSE(s.pendente());
}

TEST_F(ProdSel, MissingSolutionIsReported) {
  RelFormProdSel s(db(), 999, 1);
  EXPECT_THROW(s.Abrir(), EUserException);
}

} // namespace
