/*
 * Tests the data dictionary filled by InicializarDicionario. It covers how many tables and
 * constraints are registered and in what order, lookups that ignore case, the messages built for
 * each constraint and update kind, and how error texts are matched to constraints. It also covers
 * the display texts of domains and how formatting is pushed onto a field target. A fake target
 * records each setter call, so the tests can see what the dictionary changed and what it left
 * alone.
 */
#include "data/NDBDic.h"

#include <gtest/gtest.h>

using namespace qv;

namespace {

// Each test gets a dictionary filled the way the program fills it.
class DictionaryTest : public ::testing::Test {
protected:
  void SetUp() override { InicializarDicionario(m_dic); }
  TNDBDic m_dic;
};

// A field that records what the dictionary sets on it.
struct FakeField : TNDicFieldTarget {
  QString name;
  DicKind kind = DicKind::Other;
  // Starts at a non-null dummy pointer, so a test can tell a setDicField(nullptr) call from no
  // call at all.
  const TNDBDicField* dic = reinterpret_cast<const TNDBDicField*>(1);
  // Defaults that differ from anything the dictionary sets, so a test can see when a caption or
  // width is left untouched.
  QString label = "own", format, mask;
  int width = 99;
  bool visible = true, currency = false;

  QString FieldName() const override { return name; }
  DicKind dicKind() const override { return kind; }
  void setDicField(const TNDBDicField* f) override { dic = f; }
  void setDisplayLabel(const QString& l) override { label = l; }
  void setDisplayWidth(int w) override { width = w; }
  void setVisible(bool v) override { visible = v; }
  void setDisplayFormat(const QString& f) override { format = f; }
  void setEditMask(const QString& m) override { mask = m; }
  void setCurrency(bool c) override { currency = c; }
};

} // namespace

TEST_F(DictionaryTest, RegistersEverythingInOrder) {
  // Counts and positions follow the registration order, so adding a table or constraint anywhere
  // shifts these expectations.
  EXPECT_EQ(m_dic.TableCount(), 17);
  EXPECT_EQ(m_dic.FKCount(), 22);
  EXPECT_EQ(m_dic.UQCount(), 11);
  EXPECT_EQ(m_dic.PKCount(), 11);
  EXPECT_EQ(m_dic.RestrCount(), 0);
  EXPECT_EQ(m_dic.Tables(0)->TableName(), "Cli");
  EXPECT_EQ(m_dic.Tables(16)->TableName(), "RelFormProdNutr");
  EXPECT_EQ(m_dic.FK(0)->RestrName(), "FK_CLICONT_CLI");
  EXPECT_EQ(m_dic.UQ(10)->RestrName(), "UQ_PROD_NOME");
  EXPECT_EQ(m_dic.PK(10)->RestrDesc(), "PK_USR");
}

TEST_F(DictionaryTest, LooksUpWithoutCase) {
  ASSERT_NE(m_dic.FindTable("cli"), nullptr);
  // A field name alone finds the same entry as the name with its table, while naming a table that
  // lacks the field gives null.
  EXPECT_EQ(m_dic.FindField("CLI_NOME"), m_dic.FindField("cli_nome", "CLI"));
  EXPECT_EQ(m_dic.FindField("CLI_NOME", "Form"), nullptr);
  EXPECT_EQ(m_dic.GetFieldDisplayLabel("FORM_NOME"), "Solução");
  // An unknown field gives an empty label rather than failing.
  EXPECT_EQ(m_dic.GetFieldDisplayLabel("NOT_THERE"), "");
  EXPECT_EQ(m_dic.GetFieldDisplayLabel("Emp_CNPJ"), "CNPJ");
  EXPECT_NE(m_dic.FindUQ("uq_cli_nome"), nullptr);
  // Each kind of constraint is looked up only among its own kind, so a unique key's name is not
  // found as a foreign key.
  EXPECT_EQ(m_dic.FindFK("UQ_CLI_NOME"), nullptr);
}

// Each case wraps a constraint name in double quotes, as a real error text does, and checks the
// message for one update kind. On delete, a unique key gives a generic error naming the index and
// a foreign key says related rows exist. On insert, a foreign key says the reference is missing. A
// primary key gives no message on delete.
TEST_F(DictionaryTest, AutomaticMessages) {
  struct Case {
    const char* restr;
    UpdateKind kind;
    QString msg;
  };
  const Case cases[] = {
      {"UQ_CLI_NOME", UpdateKind::Insert,
       "Já existe um outro registro de Cliente / Grupo de Soluções, com os mesmos valores para Nome."},
      {"UQ_FORM_NOME_CLI", UpdateKind::Modify,
       "Já existe um outro registro de Solução, com os mesmos valores para Nome da Fórmula e Cliente."},
      {"UQ_CLI_NOME", UpdateKind::Delete,
       "Erro de exclusão de Cliente / Grupo de Soluções, com o índice UQ_CLI_NOME"},
      {"FK_FORM_CLI", UpdateKind::Delete,
       "Exclusão não permitida. Há registros de Soluções relacionados ao registro de Cliente / Grupo de "
       "Soluções"},
      {"FK_FORM_CLI", UpdateKind::Insert, "A referencia de Cliente / Grupo de Soluções não foi encontrada."},
      {"PK_NUTR", UpdateKind::Insert,
       "Já existe um outro registro de Nutriente, com a mesma identificação primária."},
      {"PK_NUTR", UpdateKind::Delete, ""},
  };
  for (const auto& c : cases) {
    const QString text = QStringLiteral("violation of constraint \"%1\" on table").arg(c.restr);
    EXPECT_EQ(m_dic.GetErrMsg(text, c.kind), c.msg) << c.restr;
  }
}

// Captions are joined by spaces except the last, which is joined with " e ": A, B, C gives "A B e
// C", and none gives an empty text.
TEST(DictionaryLabels, JoinsCaptions) {
  EXPECT_EQ(TNDBDicUQ::joinLabels({"A"}), "A");
  EXPECT_EQ(TNDBDicUQ::joinLabels({"Nome da Fórmula", "Cliente"}), "Nome da Fórmula e Cliente");
  EXPECT_EQ(TNDBDicUQ::joinLabels({"A", "B", "C"}), "A B e C");
  EXPECT_EQ(TNDBDicUQ::joinLabels({}), "");
}

// Constraints registered without a table give empty messages, and GetErrMsg then returns that
// empty text instead of the raw error.
TEST(DictionaryMissingTables, GiveEmptyMessages) {
  TNDBDic dic;
  const TNDBDicTable* t = dic.AddTable("T", "Coisa", "Coisas");
  EXPECT_EQ(dic.AddFK("FK_X", t, nullptr)->GetMsg(UpdateKind::Insert), "");
  EXPECT_EQ(dic.AddUQ("UQ_X", nullptr, {"A"})->GetMsg(UpdateKind::Delete), "");
  EXPECT_EQ(dic.AddPK("PK_X", nullptr)->GetMsg(UpdateKind::Insert), "");
  EXPECT_EQ(dic.GetErrMsg("violation of \"PK_X\"", UpdateKind::Insert), "");
}

TEST_F(DictionaryTest, ErrorTextMatching) {
  // Without the engine's quotes the name does not match.
  const QString unquoted = "violation of PRIMARY or UNIQUE KEY constraint UQ_CLI_NOME on table CLI";
  // When no constraint matches, GetErrMsg returns the error text unchanged.
  EXPECT_EQ(m_dic.GetErrMsg(unquoted, UpdateKind::Insert), unquoted);
  EXPECT_EQ(m_dic.FindUQInMsg(unquoted), nullptr);
  // Unique keys are looked for before foreign keys.
  const QString both = "\"fk_nutr_grpnutr\" and \"uq_nutr_nome\"";
  EXPECT_EQ(m_dic.GetErrMsg(both, UpdateKind::Modify),
            "Já existe um outro registro de Nutriente, com os mesmos valores para Nome.");
  // Each constraint can still be found on its own; the unique key wins only when the message is
  // chosen.
  EXPECT_EQ(m_dic.FindFKInMsg(both)->RestrName(), "FK_NUTR_GRPNUTR");
  EXPECT_EQ(m_dic.FindPKInMsg(both), nullptr);
  EXPECT_EQ(m_dic.GetErrMsg("anything else", UpdateKind::Delete), "anything else");
}

// A plain restriction needs no quotes: ck_pct matches CK_PCT inside the text, and its registered
// message is returned as it stands.
TEST(DictionaryRestr, PlainRestrictionMatchesUnquoted) {
  TNDBDic dic;
  dic.AddRestr("CK_PCT", "Percentual fora da faixa.");
  EXPECT_EQ(
      dic.GetErrMsg("Operation violates CHECK constraint ck_pct on view or table T", UpdateKind::Insert),
      "Percentual fora da faixa.");
}

// Codes map to words, and codes out of range or not numeric give Erro: idx(...). Nulls give empty
// text. domBOOL reads T or F in any case and gives empty text for anything else. domCliProdAtual
// matches "T" exactly, so a lower-case t and a null both read as not updated.
TEST(DictionaryDomains, DisplayTexts) {
  struct Case {
    const TNDBDicDomain* dom;
    QVariant value;
    QString text;
  };
  const Case cases[] = {
      {&domOtimizStatus, 3, "inviável"},
      {&domOtimizStatus, 7, "Erro: idx(7)"},
      {&domOtimizStatus, QVariant(QMetaType::fromType<int>()), ""},
      {&domOtimizStatus, "x", "Erro: idx(x)"},
      {&domTipForm, 1, "Adubação"},
      {&domUnid, 2, "Kg/Kg"},
      {&domUnidAdub, 0, "Kg"},
      {&domBOOL, "t", "Sim"},
      {&domBOOL, "F", "Não"},
      {&domBOOL, "x", ""},
      {&domBOOL, QVariant(QMetaType::fromType<QString>()), ""},
      {&domCliProdAtual, "T", "atualizada"},
      {&domCliProdAtual, "t", "não-atualizada"},
      {&domCliProdAtual, QVariant(QMetaType::fromType<QString>()), "não-atualizada"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.dom->text(c.value), c.text)
        << c.dom->DomainName.toStdString() << " " << c.value.toString().toStdString();
  // domNome is a plain domain without display texts, unlike the coded domains.
  EXPECT_FALSE(domNome.hasDisplayText());
  EXPECT_TRUE(domBOOL.hasDisplayText());
  EXPECT_TRUE(domTipForm.hasDisplayText());
}

// Cli_Id is hidden by its domain, and because that domain has no caption or width, the field keeps
// its own.
TEST_F(DictionaryTest, FormatsCliListFields) {
  FakeField id;
  id.name = "CLI_ID";
  id.kind = TNDicFieldTarget::DicKind::Integer;
  m_dic.FormatField(id);
  EXPECT_FALSE(id.visible);
  EXPECT_EQ(id.label, "own"); // domPKInt has no caption
  EXPECT_EQ(id.width, 99);    // nor a width
  EXPECT_EQ(id.dic, m_dic.FindField("Cli_Id"));

  FakeField nome;
  nome.name = "CLI_NOME";
  nome.kind = TNDicFieldTarget::DicKind::Text;
  // CLI_NOME takes its caption and width from the dictionary, and its entry records the domain it
  // was built from.
  m_dic.FormatField(nome);
  EXPECT_TRUE(nome.visible);
  EXPECT_EQ(nome.label, "Cliente / Grupo de Soluções");
  EXPECT_EQ(nome.width, 35);
  EXPECT_EQ(nome.dic->Domain(), &domNome);
}

// Format and mask depend on the field kind. A Float gets the display format, a Text gets the CNPJ
// edit mask, and Other gets neither, even for a CNPJ field.
TEST_F(DictionaryTest, FormatsByFieldKind) {
  FakeField custo;
  custo.name = "Form_Custo";
  custo.kind = TNDicFieldTarget::DicKind::Float;
  m_dic.FormatField(custo);
  EXPECT_EQ(custo.format, "#,###,##0.00");
  EXPECT_EQ(custo.label, "Custo ($)");
  // A money format does not by itself mark the field as currency.
  EXPECT_FALSE(custo.currency);

  FakeField cnpj;
  cnpj.name = "FORN_CNPJ";
  cnpj.kind = TNDicFieldTarget::DicKind::Text;
  m_dic.FormatField(cnpj);
  EXPECT_EQ(cnpj.mask, "!00.000.000/0000-00;0; ");
  EXPECT_EQ(cnpj.format, "");

  FakeField blob;
  blob.name = "Emp_CNPJ";
  blob.kind = TNDicFieldTarget::DicKind::Other;
  m_dic.FormatField(blob);
  EXPECT_EQ(blob.mask, "");
  EXPECT_EQ(blob.format, "");

  FakeField unknown;
  unknown.name = "XYZ";
  m_dic.FormatField(unknown);
  // An unknown field has its dictionary pointer set to null but keeps its label and width.
  EXPECT_EQ(unknown.dic, nullptr);
  EXPECT_EQ(unknown.label, "own");
  EXPECT_EQ(unknown.width, 99);
}

// AddField copies the domain's caption and width and then applies the ones given. Setting the same
// domain again keeps those overrides, while a different domain copies its own values over them.
TEST(DictionaryField, DomainCopiedOnceAndOverridable) {
  TNDBDic dic;
  TNDBDicTable* t = dic.AddTable("T", "Coisa", "Coisas");
  TNDBDicField* f = t->AddField("T_Nome", domNome, "Próprio", 7);
  EXPECT_EQ(f->DisplayLabel, "Próprio");
  EXPECT_EQ(f->DisplayWidth, 7);
  f->setDomain(domNome); // the same domain leaves the overrides alone
  EXPECT_EQ(f->DisplayLabel, "Próprio");
  f->setDomain(domRS);
  EXPECT_EQ(f->DisplayLabel, "Razão Social");
  EXPECT_EQ(f->DisplayWidth, 45);
}
