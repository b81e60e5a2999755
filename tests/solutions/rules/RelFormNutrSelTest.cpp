// The nutrient chooser without windows: the grouped list, the obligatory rule and saving
// only the ticks that changed.
#include "RulesFixture.h"

#include "data/EUserException.h"
#include "solutions/RelFormNutrSel.h"

using namespace qv;
using namespace qv::test;

namespace {

class NutrSel : public RulesTest {};

TEST_F(NutrSel, GroupsAreHeadingsAndNutrientsWithoutGroupAreLeftOut) {
  exec("insert into GrpNutr (GrpNutr_Id, GrpNutr_Nome, GrpNutr_Cor, GrpNutr_Ordem) values (4, 'Benéficos', "
       "0, 4)");
  exec("insert into Nutr (Nutr_Id, GrpNutr_Id, Nutr_Nome, Nutr_Abrev, Nutr_Unid, Nutr_UnidAdub, Nutr_Ordem, "
       "Nutr_Obrig, Nutr_Padrao) values (13, NULL, 'Silício', 'Si', 0, 0, 13, 'F', 'F')");
  RelFormNutrSel s(db(), 1);
  s.Abrir();
  ASSERT_EQ(s.count(), 4 + 12);
  QStringList cabecalhos;
  for (int r = 0; r < s.count(); ++r)
    if (s.cabecalho(r))
      cabecalhos << QStringLiteral("%1:%2").arg(r).arg(s.nome(r));
  // Each heading before its nutrients; the empty group last, with nothing under it.
  EXPECT_EQ(cabecalhos, QStringList({"0:Macronutrientes primários", "4:Macronutrientes secundários",
                                     "8:Micronutrientes", "15:Benéficos"}));
  EXPECT_EQ(s.linhaNutr(13), -1);
  EXPECT_EQ(s.nome(1), "Nitrogênio");
  EXPECT_EQ(s.abreviacao(2), "P2O5");
  EXPECT_TRUE(s.obrigatorio(1));
  EXPECT_FALSE(s.obrigatorio(5));
  for (int r = 0; r < s.count(); ++r)
    EXPECT_EQ(s.selecionado(r), !s.cabecalho(r)) << r;
}

TEST_F(NutrSel, HeadingsCannotBeTicked) {
  exec("delete from RelFormNutr where Form_Id = 4 and Nutr_Id = 9");
  RelFormNutrSel s(db(), 4);
  s.Abrir();
  EXPECT_FALSE(s.setSelecionado(0, true));
  EXPECT_FALSE(s.alternar(8));
  EXPECT_FALSE(s.pendente());
}

TEST_F(NutrSel, ObligatoryNutrientStaysTicked) {
  RelFormNutrSel s(db(), 1);
  s.Abrir();
  for (const int nutr : {1, 2, 3}) {
    const int r = s.linhaNutr(nutr);
    try {
      s.setSelecionado(r, false);
      ADD_FAILURE() << "no refusal for " << nutr;
    } catch (const EUserException& e) {
      EXPECT_EQ(e.message(), QString::fromUtf8(RelFormNutrSel::kMsgObrigatorio));
    }
    EXPECT_TRUE(s.selecionado(r));
  }
  EXPECT_FALSE(s.pendente());
}

TEST_F(NutrSel, SavingWritesOnlyTheTicksThatChanged) {
  exec("delete from RelFormNutr where Form_Id = 4 and Nutr_Id in (9, 10)");
  // A value that a delete and insert would lose.
  exec("update RelFormNutr set RelFormNutr_Min = 3 where Form_Id = 4 and Nutr_Id = 4");
  RelFormNutrSel s(db(), 4);
  s.Abrir();
  struct Passo {
    int nutr;
    bool marcar;
  };
  const Passo passos[] = {
      {9, true},               // new tick: inserted
      {5, false},              // removed: deleted
      {4, false}, {4, true},   // untick and tick again: untouched
      {10, true}, {10, false}, // tick and untick: nothing
  };
  for (const Passo& p : passos)
    EXPECT_TRUE(s.setSelecionado(s.linhaNutr(p.nutr), p.marcar)) << p.nutr;
  EXPECT_TRUE(s.pendente());
  // Nothing reaches the database before saving.
  EXPECT_EQ(contar("select count(*) from RelFormNutr where Form_Id = 4"), 10);
  s.Salvar();
  EXPECT_FALSE(s.pendente());
  EXPECT_EQ(linhasRFN(4), QStringList({"1:-:T:0", "2:20:T:0", "3:20:T:0", "4:3:F:0", "6:-:F:0", "7:-:F:0",
                                       "8:-:F:0", "9:-:F:0", "11:-:F:0", "12:-:F:0"}));
  // Saving again writes nothing more.
  s.Salvar();
  EXPECT_EQ(linhasRFN(4).size(), 10);
}

TEST_F(NutrSel, RefusedRowStaysPending) {
  exec("delete from RelFormNutr where Form_Id = 4 and Nutr_Id = 9");
  RelFormNutrSel s(db(), 4);
  s.Abrir();
  s.setSelecionado(s.linhaNutr(9), true);
  // Someone else stored the row meanwhile: the insert breaks the key.
  exec("insert into RelFormNutr (Form_Id, Nutr_Id, RelFormNutr_Restr, RelFormNutr_Min, RelFormNutr_Qt) "
       "values (4, 9, 'T', 7, 0)");
  EXPECT_THROW(s.Salvar(), EDatabaseError);
  EXPECT_TRUE(s.pendente());
  EXPECT_TRUE(s.selecionado(s.linhaNutr(9)));
  EXPECT_EQ(linhasRFN(4).filter(QStringLiteral("9:")).value(0), "9:7:T:0");
}

} // namespace
