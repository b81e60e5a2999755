/*
 * Tests the master-data registers for raw materials, nutrients, groups, compositions and
 * incompatibilities, along with the raw-material list query, the unit converter and the group
 * colour text. The fixture seeds one nutrient group and three nutrients. It saves raw materials
 * through CadastroProd's dataset as a form would, and each test then probes the rules with plain
 * SQL. Refused deletes are read through a reconcile-error handler that turns the database message
 * into the dictionary's text, using m_dic as initialized in SetUp.
 */
#include "DbFixture.h"
#include "data/EUserException.h"
#include "data/NDBDic.h"
#include "frame/SqlTrace.h"
#include "framework/NDataSet.h"
#include "masterdata/CadastroGrpProd.h"
#include "masterdata/CadastroNutr.h"
#include "masterdata/CadastroProd.h"
#include "masterdata/ComposicaoProd.h"
#include "masterdata/ConversorUnidades.h"
#include "masterdata/GruposIncompativeis.h"
#include "masterdata/ListaProd.h"

#include <QLocale>
#include <QSqlError>
#include <QSqlQuery>
#include <gtest/gtest.h>

using namespace qv;

namespace {

class Registers : public ::testing::Test {
protected:
  // The nutrients' order field puts nitrogen (order 1) before phosphorus. Zinc uses unit 1 where
  // the others use 0, which gives it a different content range below.
  void SetUp() override {
    InicializarDicionario(m_dic);
    exec("insert into GrpNutr (GrpNutr_Id, GrpNutr_Nome, GrpNutr_Cor, GrpNutr_Ordem) values (1, 'Macro', "
         "255, 1)");
    exec(
        "insert into Nutr (Nutr_Id, GrpNutr_Id, Nutr_Nome, Nutr_Abrev, Nutr_Unid, Nutr_UnidAdub, Nutr_Ordem, "
        "Nutr_Padrao) values (1, 1, 'Fósforo', 'P', 0, 0, 2, 'T')");
    exec(
        "insert into Nutr (Nutr_Id, GrpNutr_Id, Nutr_Nome, Nutr_Abrev, Nutr_Unid, Nutr_UnidAdub, Nutr_Ordem, "
        "Nutr_Padrao) values (2, 1, 'Nitrogênio', 'N', 0, 0, 1, 'T')");
    exec(
        "insert into Nutr (Nutr_Id, GrpNutr_Id, Nutr_Nome, Nutr_Abrev, Nutr_Unid, Nutr_UnidAdub, Nutr_Ordem, "
        "Nutr_Padrao) values (3, 1, 'Zinco', 'Zn', 1, 1, 3, 'F')");
  }
  void exec(const QString& sql, const QVariantList& values = {}) {
    QSqlQuery q(m_db.db());
    ASSERT_TRUE(Sql::exec(q, sql, values)) << q.lastError().text().toStdString();
  }
  // Null on a failed query or when there is no row; the caller's expectation then fails on the
  // value.
  QVariant scalar(const QString& sql) {
    QSqlQuery q(m_db.db());
    q.exec(sql);
    return q.next() ? q.value(0) : QVariant();
  }
  // A raw material saved through its register.
  int novoProd(const QString& nome, const QVariant& cod = {}) {
    CadastroProd p(m_db.db());
    abrirNovo(p.sd(), "Prod_Id");
    p.sd().FieldByName("PROD_NOME").setValue(nome);
    p.sd().FieldByName("PROD_MOEDA").setValue(0);
    p.sd().FieldByName("PROD_COD").setValue(cod);
    p.sd().Post();
    p.sd().ApplyUpdates(0);
    return p.chave().toInt();
  }
  // A null key parameter opens an empty dataset, so Insert starts a new record.
  static void abrirNovo(TNSimpleDataSet& ds, const char* param) {
    ds.Params().setValue(QLatin1String(param), QVariant());
    ds.Open();
    ds.Insert();
  }
  test::FreshDatabase m_db;
  TNDBDic m_dic;
};

} // namespace

TEST_F(Registers, ARawMaterialTakesItsDefaultsItsKeyAndAUniqueCode) {
  CadastroProd p(m_db.db());
  abrirNovo(p.sd(), "Prod_Id");
  // A fresh record already carries these defaults before any field is set.
  EXPECT_EQ(p.sd().FieldByName("PROD_MACRONUTR").AsString(), "F");
  EXPECT_EQ(p.sd().FieldByName("PROD_MICRONUTR").AsString(), "F");
  EXPECT_EQ(p.sd().FieldByName("PROD_USOMAX").Value().toDouble(), 100.0);
  EXPECT_EQ(p.sd().FieldByName("PROD_MOEDA").Value().toInt(), 0);
  // Posting without a name throws; Cancel discards the unsaved record.
  EXPECT_THROW(p.sd().Post(), std::exception) << "the name is required";
  p.sd().Cancel();

  const int a = novoProd("Açaí D'Ávila", "MAP1");
  EXPECT_GT(a, 0);
  EXPECT_EQ(scalar(QString("select Prod_Nome from Prod where Prod_Id = %1").arg(a)).toString(),
            "Açaí D'Ávila");
  EXPECT_NE(novoProd("Sem código 1"), novoProd("Sem código 2")) << "empty codes may repeat";
  try {
    novoProd("Outro", "MAP1");
    FAIL() << "a repeated code was saved";
  } catch (const EUserException& e) {
    EXPECT_EQ(e.message(), QString::fromUtf8(CadastroProd::kMsgCodigoDuplicado));
  }
  // Three raw materials are saved: a and the two without code. The duplicate was never written.
  EXPECT_EQ(scalar("select count(*) from Prod").toInt(), 3);
  // Its own code again, on the same raw material, is no duplicate.
  CadastroProd p2(m_db.db());
  p2.sd().Params().setValue("Prod_Id", a);
  p2.sd().Open();
  p2.sd().Edit();
  p2.sd().FieldByName("PROD_CUSTO").setValue(1500);
  EXPECT_NO_THROW(p2.sd().Post());
  EXPECT_EQ(p2.sd().ApplyUpdates(0), 0);
  EXPECT_EQ(scalar(QString("select Prod_Custo from Prod where Prod_Id = %1").arg(a)).toDouble(), 1500.0);
  // Cost and maximum use are checked as each field is set rather than at Post, so a negative cost
  // or a maximum use above 100 throws at once.
  EXPECT_THROW(p2.sd().FieldByName("PROD_CUSTO").setValue(-1), EUserException);
  EXPECT_THROW(p2.sd().FieldByName("PROD_USOMAX").setValue(101), EUserException);
}

// A content is bounded by its nutrient's unit (all of a kilogram), and the refusal names
// that unit's range; nothing is written.
TEST_F(Registers, ACompositionIsBoundedByTheUnitOfItsNutrient) {
  // Brazilian defaults make the messages group thousands with dots, as in 1.000.000; the earlier
  // default is restored at the end.
  const QLocale antes;
  QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
  // Moisture uses unit 2, which is read in Kg/Kg with a range of 0 to 1.
  exec("insert into Nutr (Nutr_Id, GrpNutr_Id, Nutr_Nome, Nutr_Abrev, Nutr_Unid, Nutr_UnidAdub, Nutr_Ordem, "
       "Nutr_Padrao) values (4, 1, 'Umidade', 'U', 2, 0, 4, 'F')");
  const int prod = novoProd("Ureia");
  ComposicaoProd c(m_db.db());
  c.Abrir(prod);
  const struct {
    int nutr;
    double qt;
    const char* recusa; // empty: accepted
  } casos[] = {
      {1, 250, "Em % o intervalo permitido é de 0 a 100."},
      {1, -3, "Em % o intervalo permitido é de 0 a 100."},
      {1, 100, ""},
      {1, 45.5, ""},
      {3, 1000000.5, "Em mg/Kg o intervalo permitido é de 0 a 1.000.000."},
      {3, -1, "Em mg/Kg o intervalo permitido é de 0 a 1.000.000."},
      {3, 250000, ""},
      {4, 1.5, "Em Kg/Kg o intervalo permitido é de 0 a 1."},
      {4, 0.25, ""},
  };
  // Cases run in order on one composition: nitrogen is inserted at 100 and then modified to 45.5.
  // Each refused case must leave the stored value as it was.
  for (const auto& k : casos) {
    SCOPED_TRACE(QString("%1 = %2").arg(k.nutr).arg(k.qt).toStdString());
    const QVariant antes =
        scalar(QString("select RelProdNutr_Qt from RelProdNutr where Prod_Id = %1 and Nutr_Id = %2").arg(prod).arg(k.nutr));
    QString msg;
    try {
      c.definirQt(c.linhaNutr(k.nutr), k.qt);
    } catch (const EUserException& e) {
      msg = e.message();
    }
    const QVariant depois =
        scalar(QString("select RelProdNutr_Qt from RelProdNutr where Prod_Id = %1 and Nutr_Id = %2").arg(prod).arg(k.nutr));
    if (*k.recusa) {
      EXPECT_TRUE(msg.endsWith(QString::fromUtf8(k.recusa))) << msg.toStdString();
      EXPECT_FALSE(msg.contains("1.000.000.000")) << msg.toStdString();
      EXPECT_EQ(depois, antes);
    } else {
      EXPECT_EQ(msg, QString());
      EXPECT_DOUBLE_EQ(depois.toDouble(), k.qt);
    }
  }
  QLocale::setDefault(antes);
}

TEST_F(Registers, CompositionWritesOnlyWhatChanged) {
  const int prod = novoProd("MAP");
  ComposicaoProd c(m_db.db());
  c.Abrir(prod);
  // Rows follow the nutrients' order field, so nitrogen (order 1) comes before phosphorus (order
  // 2) even though its name sorts later.
  ASSERT_EQ(c.sdRPN().RecordCount(), 3) << "every nutrient is a row";
  EXPECT_EQ(c.sdRPN().valueAt(0, c.sdRPN().fieldIndex("NUTR_NOME")).toString(), "Nitrogênio");
  const auto qt = [&](int nutr) {
    return scalar(QString("select RelProdNutr_Qt from RelProdNutr where Prod_Id = %1 and Nutr_Id = %2")
                      .arg(prod)
                      .arg(nutr));
  };
  // The first value for a nutrient inserts its row and is kept to all five decimals.
  c.definirQt(c.linhaNutr(1), 20.07532);
  EXPECT_EQ(c.ultimaGravacao(), UpdateKind::Insert);
  EXPECT_DOUBLE_EQ(qt(1).toDouble(), 20.07532);
  // Phosphorus is set to 11 so its row can show that later edits on nitrogen leave it alone.
  c.definirQt(c.linhaNutr(2), 11);
  c.definirQt(c.linhaNutr(1), 22);
  EXPECT_EQ(c.ultimaGravacao(), UpdateKind::Modify);
  EXPECT_DOUBLE_EQ(qt(1).toDouble(), 22.0);
  c.definirQt(c.linhaNutr(1), QVariant());
  EXPECT_EQ(c.ultimaGravacao(), UpdateKind::Delete);
  EXPECT_TRUE(qt(1).isNull());
  EXPECT_DOUBLE_EQ(qt(2).toDouble(), 11.0);
  // Clearing an empty quantity and typing the same number again write nothing.
  exec("update RelProdNutr set RelProdNutr_Qt = 12 where Nutr_Id = 2"); // another program's change
  // The grid still holds 11 for phosphorus, so retyping 11 sends nothing and the outside value 12
  // survives. Clearing nitrogen, which is already empty, deletes nothing.
  c.definirQt(c.linhaNutr(1), QVariant());
  c.definirQt(c.linhaNutr(2), 11);
  EXPECT_DOUBLE_EQ(qt(2).toDouble(), 12.0);
  // Rows are neither added nor removed.
  EXPECT_THROW(c.sdRPN().Append(), EAbort);
  EXPECT_THROW(c.sdRPN().Delete(), EAbort);
  EXPECT_EQ(c.sdRPN().RecordCount(), 3);
  // Row 0 is nitrogen, which is in %, so −1 and 10^12 are both out of range.
  EXPECT_THROW(c.definirQt(0, -1), EUserException);
  EXPECT_THROW(c.definirQt(0, 1e12), EUserException);
  // Reopening reads the database, so the grid now shows the outside value 12.
  c.Fechar();
  c.Abrir(prod);
  EXPECT_DOUBLE_EQ(c.sdRPN().valueAt(c.linhaNutr(2), c.sdRPN().fieldIndex("RELPRODNUTR_QT")).toDouble(),
                   12.0);
}

TEST_F(Registers, DeletesTakeTheirChildRowsOrNothing) {
  const int prod = novoProd("Ureia");
  // prod has only a composition; usado also has one and sits in client 1's library.
  exec("insert into RelProdNutr (Prod_Id, Nutr_Id, RelProdNutr_Qt) values (?, 2, 45)", {prod});
  const int usado = novoProd("KCl");
  exec("insert into RelProdNutr (Prod_Id, Nutr_Id, RelProdNutr_Qt) values (?, 2, 1)", {usado});
  exec("insert into Cli (Cli_Id, Cli_Nome, Cli_RS) values (1, 'C', 'C')");
  exec("insert into RelCliProd (Cli_Id, Prod_Id, RelCliProd_Moeda) values (1, ?, 0)", {usado});
  const auto excluir = [&](RegistroMestre& r, const char* param, int id) {
    r.sd().Params().setValue(QLatin1String(param), id);
    r.sd().Open();
    r.sd().Delete();
    const int erros = r.sd().ApplyUpdates(0);
    r.sd().Close();
    return erros;
  };
  CadastroProd p(m_db.db());
  // A raw material used nowhere else is deleted together with its composition rows.
  EXPECT_EQ(excluir(p, "Prod_Id", prod), 0);
  EXPECT_EQ(scalar(QString("select count(*) from RelProdNutr where Prod_Id = %1").arg(prod)).toInt(), 0);
  EXPECT_EQ(scalar(QString("select count(*) from Prod where Prod_Id = %1").arg(prod)).toInt(), 0);

  QString recusa;
  p.sd().events.OnReconcileError = [&](TNDataSet&, const TNDelta&, const EDatabaseError& e, UpdateKind k) {
    recusa = m_dic.GetErrMsg(e.message(), k);
    return TNReconcileAction::Cancel;
  };
  // A raw material in a client's library is refused: ApplyUpdates reports one error and the
  // composition stays.
  EXPECT_EQ(excluir(p, "Prod_Id", usado), 1);
  EXPECT_EQ(scalar(QString("select count(*) from RelProdNutr where Prod_Id = %1").arg(usado)).toInt(), 1)
      << "a refused delete keeps the composition";
  EXPECT_TRUE(recusa.contains("Biblioteca") || recusa.contains("Matéria")) << recusa.toStdString();

  // A group with an incompatibility pair goes with its pair; one with raw materials stays.
  exec("insert into GrpProd (GrpProd_Id, GrpProd_Nome) values (1, 'A')");
  exec("insert into GrpProd (GrpProd_Id, GrpProd_Nome) values (2, 'B')");
  exec("insert into IcpGrpProd (GrpProd1_Id, GrpProd2_Id) values (2, 1)");
  exec("update Prod set GrpProd_Id = 2 where Prod_Id = ?", {usado});
  CadastroGrpProd g(m_db.db());
  // Sharing the handler sends every register's refusal text into recusa.
  g.sd().events.OnReconcileError = p.sd().events.OnReconcileError;
  // Group 2 holds usado, so its delete is refused and the pair stays. Group 1 holds no raw
  // material, so it is deleted along with the pair.
  EXPECT_EQ(excluir(g, "GrpProd_Id", 2), 1);
  EXPECT_EQ(scalar("select count(*) from IcpGrpProd").toInt(), 1);
  EXPECT_EQ(excluir(g, "GrpProd_Id", 1), 0);
  EXPECT_EQ(scalar("select count(*) from IcpGrpProd").toInt(), 0);

  // A nutrient in a composition stays.
  CadastroNutr n(m_db.db());
  n.sd().events.OnReconcileError = p.sd().events.OnReconcileError;
  recusa.clear();
  // Nitrogen (2) is in both compositions and is refused; zinc (3) is in none and is deleted.
  EXPECT_EQ(excluir(n, "Nutr_Id", 2), 1);
  EXPECT_FALSE(recusa.isEmpty());
  EXPECT_EQ(excluir(n, "Nutr_Id", 3), 0);
}

TEST_F(Registers, IncompatibilityIsOnePairSeenFromBothGroups) {
  exec("insert into GrpProd (GrpProd_Id, GrpProd_Nome) values (1, 'Nitrogenados')");
  exec("insert into GrpProd (GrpProd_Id, GrpProd_Nome) values (2, 'Fosfatados')");
  exec("insert into GrpProd (GrpProd_Id, GrpProd_Nome) values (3, 'Potássicos')");
  GruposIncompativeis a(m_db.db());
  // Opening a group lists every other group, each with a tick if it is incompatible; Fosfatados
  // comes first.
  a.Abrir(1);
  ASSERT_EQ(a.sdIcp().RecordCount(), 2) << "every other group";
  EXPECT_EQ(a.sdIcp().valueAt(0, a.sdIcp().fieldIndex("GRPPROD_NOME")).toString(), "Fosfatados");
  EXPECT_FALSE(a.incompativel(0));
  a.definir(a.linhaGrupo(2), true);
  EXPECT_EQ(scalar("select count(*) from IcpGrpProd").toInt(), 1);
  // Ticking group 2 from group 1 stores the single pair 2-1, and ticking it again adds no row.
  EXPECT_EQ(scalar("select GrpProd1_Id || '-' || GrpProd2_Id from IcpGrpProd").toString(), "2-1");
  a.definir(a.linhaGrupo(2), true); // already ticked: nothing more
  EXPECT_EQ(scalar("select count(*) from IcpGrpProd").toInt(), 1);

  GruposIncompativeis b(m_db.db());
  b.Abrir(2);
  // Group 2 sees the same pair from its side. Unticking it there deletes the row, and group 1,
  // once reopened, shows it gone.
  EXPECT_TRUE(b.incompativel(b.linhaGrupo(1)));
  EXPECT_FALSE(b.incompativel(b.linhaGrupo(3)));
  b.definir(b.linhaGrupo(1), false);
  EXPECT_EQ(scalar("select count(*) from IcpGrpProd").toInt(), 0);
  a.Abrir(1);
  EXPECT_FALSE(a.incompativel(a.linhaGrupo(2)));
}

TEST_F(Registers, TheRawMaterialListHasOneHeadingPerGroupInUse) {
  exec("insert into GrpProd (GrpProd_Id, GrpProd_Nome) values (1, 'Potássicos')");
  exec("insert into GrpProd (GrpProd_Id, GrpProd_Nome) values (2, 'Fosfatados')");
  exec("insert into GrpProd (GrpProd_Id, GrpProd_Nome) values (3, 'Vazio')");
  exec("insert into GrpProd (GrpProd_Id, GrpProd_Nome) values (4, 'Água')");
  const struct {
    const char* nome;
    QVariant grupo;
  } prods[] = {
      {"KCl", 1},      {"Sulfato de potássio", 1}, {"MAP", 2}, {"ureia", QVariant()}, {"Areia", QVariant()},
      {"Água pura", 4}};
  for (const auto& p : prods)
    exec("update Prod set GrpProd_Id = ? where Prod_Id = ?", {p.grupo, novoProd(p.nome)});
  QSqlQuery q(m_db.db());
  // TIPO 1 marks a group heading and 2 a raw material. Raw materials without a group come first
  // with no heading. Each group used by a raw material gets one heading above its members, and the
  // empty group Vazio gets none.
  ASSERT_TRUE(Sql::exec(q, ListaProd::kSql));
  QStringList linhas;
  while (q.next())
    linhas << QString("%1 %2").arg(q.value("TIPO").toInt()).arg(q.value("PROD_NOME").toString());
  EXPECT_EQ(linhas, QStringList({"2 Areia", "2 ureia", "1 Água", "2 Água pura", "1 Fosfatados", "2 MAP",
                                 "1 Potássicos", "2 KCl", "2 Sulfato de potássio"}));
}

TEST(UnitConverter, ConvertsEachRowAndGuardsTheTable) {
  ConversorUnidades c;
  // The conversion table has 14 fixed rows, and linha finds one by its origin and target unit.
  ASSERT_EQ(c.cds().RecordCount(), 14);
  const int p = c.linha("P2O5", "P");
  ASSERT_EQ(p, 0);
  EXPECT_EQ(c.linha("mg/Kg", "%"), 13);
  c.cds().MoveTo(p);
  EXPECT_TRUE(c.resultadoAtual().isNull()) << "nothing typed: no result";
  // 46 of P2O5 gives 46 × 0.43642 = 20.07532 of P. The reverse row turns 0.43642 of P back into 1,
  // and 1 % is 10000 mg/Kg.
  c.digitar(p, 46);
  EXPECT_NEAR(c.resultadoAtual().toDouble(), 20.07532, 1e-12);
  c.digitar(c.linha("%", "mg/Kg"), 1);
  EXPECT_DOUBLE_EQ(c.resultadoAtual().toDouble(), 10000.0);
  c.digitar(c.linha("P", "P2O5"), 0.43642);
  EXPECT_NEAR(c.resultadoAtual().toDouble(), 1.0, 1e-15);
  // A value being typed counts once the result is asked for.
  c.cds().MoveTo(c.linha("K2O", "K"));
  c.cds().Edit();
  c.cds().FieldByName("Origem_Valor").setValue(100);
  // 100 of K2O gives 83.015 of K even though the edit was never posted.
  EXPECT_DOUBLE_EQ(c.resultadoAtual().toDouble(), 83.015);
  // The factors and unit names are read-only, and rows can be neither added to nor removed from
  // the table.
  EXPECT_THROW(c.cds().FieldByName("Fator").setValue(2), EUserException);
  EXPECT_THROW(c.cds().FieldByName("Origem_Nome").setValue("X"), EUserException);
  EXPECT_THROW(c.cds().Append(), EAbort);
  EXPECT_THROW(c.cds().Delete(), EAbort);
  EXPECT_EQ(c.cds().RecordCount(), 14);
}

TEST(GroupColour, ReadsAndShowsBlueGreenRed) {
  // TextoCor writes "$" followed by six hexadecimal digits of the number. CorDoTexto reads that
  // form or a plain decimal and gives null for an empty text. It refuses names, bad hex digits,
  // fractions and numbers out of range.
  EXPECT_EQ(TextoCor(255), "$0000FF");
  EXPECT_EQ(TextoCor(0x0080FF), "$0080FF");
  EXPECT_EQ(CorDoTexto("255").toInt(), 255);
  EXPECT_EQ(CorDoTexto("$0080FF").toInt(), 0x0080FF);
  EXPECT_EQ(CorDoTexto("$ffffff").toInt(), 0xFFFFFF);
  EXPECT_TRUE(CorDoTexto("").isNull());
  for (const char* ruim : {"laranja", "$GG", "1.5", "99999999999"})
    EXPECT_THROW(CorDoTexto(ruim), EUserException) << ruim;
}
