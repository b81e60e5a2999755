// The tables, columns, types and NOT NULL rules every other part reads and writes,
// the domains named in casts, the key generators and the column default.

#include "SqlHelpers.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <gtest/gtest.h>

namespace qv::test {
namespace {

using Schema = WorldTest;

// Column type as written in the schema, from the system tables.
QString typeText(int type, int subType, int precision, int scale, int length) {
  // The switch turns the engine's numeric field type code into the text the expected column lists
  // use. An unknown code comes back as "?" plus the code, so a mismatch shows the raw number in
  // the failure diff.
  switch (type) {
  case 7:
    return QStringLiteral("SMALLINT");
  case 8:
    return QStringLiteral("INTEGER");
  case 16:
    // The system tables keep the scale as a negative number, so it is negated. For example,
    // precision 18 with scale -4 gives "NUMERIC(18,4)". The same type code with any other subtype
    // is reported as BIGINT.
    return subType == 1 ? QStringLiteral("NUMERIC(%1,%2)").arg(precision).arg(-scale)
                        : QStringLiteral("BIGINT");
  case 27:
    return QStringLiteral("DOUBLE");
  case 35:
    return QStringLiteral("TIMESTAMP");
  case 14:
    return QStringLiteral("CHAR(%1)").arg(length);
  case 37:
    return QStringLiteral("VARCHAR(%1)").arg(length);
  case 261:
    // Type 261 is shown as TEXT only for subtype 1. Every other subtype of that code reads as
    // BLOB.
    return subType == 1 ? QStringLiteral("TEXT") : QStringLiteral("BLOB");
  default:
    return QStringLiteral("?%1").arg(type);
  }
}

// "NAME TYPE[ NN]" for every column of a table, in column order.
QStringList columnsOf(const QSqlDatabase& db, const QString& table) {
  QSqlQuery q(db);
  // Each column row is joined to its source field or domain, which supplies the type, precision,
  // scale and character length. The NOT NULL flag is taken from the column first, then from the
  // domain, then 0. Rows are ordered by field position, so the list follows the declared column
  // order.
  q.prepare("select trim(rf.rdb$field_name), f.rdb$field_type, coalesce(f.rdb$field_sub_type, 0),"
            " coalesce(f.rdb$field_precision, 0), coalesce(f.rdb$field_scale, 0),"
            " coalesce(f.rdb$character_length, 0), coalesce(rf.rdb$null_flag, f.rdb$null_flag, 0)"
            " from rdb$relation_fields rf join rdb$fields f on f.rdb$field_name = rf.rdb$field_source"
            " where rf.rdb$relation_name = ? order by rf.rdb$field_position");
  q.addBindValue(table);
  // This is EXPECT rather than ASSERT because the function returns a value. If the query fails,
  // the loop sees no rows and the empty list makes the caller's comparison fail.
  EXPECT_TRUE(q.exec());
  QStringList result;
  while (q.next()) {
    QString col = q.value(0).toString() + ' ' +
                  typeText(q.value(1).toInt(), q.value(2).toInt(), q.value(3).toInt(), q.value(4).toInt(),
                           q.value(5).toInt());
    // Only a flag of exactly 1 adds " NN". Nullable columns end right after their type.
    if (q.value(6).toInt() == 1)
      col += QStringLiteral(" NN");
    result << col;
  }
  return result;
}

// Holds one table's expected shape: its name and the exact text that columnsOf joins with ", ".
struct TableColumns {
  const char* table;
  const char* columns; // ", "-separated
};

// Each entry becomes one parameterised test instance, named after its table. HasNoOtherTables
// compares the number of entries with the number of user tables, so adding a table means adding an
// entry here.
const TableColumns kTables[] = {
    {"CLI",
     "CLI_ID INTEGER NN, CLI_NOME VARCHAR(60) NN, CLI_RS VARCHAR(80) NN, CLI_COD VARCHAR(10), "
     "CLI_FABR_COD VARCHAR(10), CLI_CNPJ VARCHAR(20), CLI_IE VARCHAR(16), CLI_END VARCHAR(60), "
     "CLI_BAIRRO VARCHAR(30), CLI_CIDADE VARCHAR(40), CLI_UF VARCHAR(2), CLI_CEP VARCHAR(9), "
     "CLI_FONE VARCHAR(15), CLI_FAX VARCHAR(15), CLI_EMAIL VARCHAR(60), CLI_URL VARCHAR(60), "
     "CLI_OBS TEXT, CLI_PRODS_ACRESC NUMERIC(18,4), CLI_PRODS_MARGEM DOUBLE, CLI_PRODS_MOEDA SMALLINT"},
    {"CLICONT",
     "CLICONT_ID INTEGER NN, CLI_ID INTEGER, CLICONT_NOME VARCHAR(60) NN, CLICONT_FONE VARCHAR(15), "
     "CLICONT_CEL VARCHAR(15), CLICONT_EMAIL VARCHAR(60), CLICONT_OBS TEXT"},
    {"EMP", "EMP_ID INTEGER NN, EMP_NOME VARCHAR(60) NN, EMP_RS VARCHAR(80) NN, EMP_CNPJ VARCHAR(20), "
            "EMP_IE VARCHAR(16), EMP_END VARCHAR(60), EMP_BAIRRO VARCHAR(30), EMP_CIDADE VARCHAR(40), "
            "EMP_UF VARCHAR(2), EMP_CEP VARCHAR(9), EMP_FONE VARCHAR(15), EMP_FAX VARCHAR(15), "
            "EMP_EMAIL VARCHAR(60), EMP_URL VARCHAR(60), EMP_LOGO VARCHAR(255), EMP_OBS TEXT"},
    {"USR", "USR_ID INTEGER NN, EMP_ID INTEGER, USR_NOME VARCHAR(60), USR_LOGIN VARCHAR(10), "
            "USR_SENHA VARCHAR(10), USR_CREA VARCHAR(10), USR_FONE VARCHAR(15), USR_CEL VARCHAR(15), "
            "USR_EMAIL VARCHAR(60), USR_PADRAO CHAR(1)"},
    {"FORN", "FORN_ID INTEGER NN, FORN_RS VARCHAR(80) NN, FORN_CNPJ VARCHAR(20), FORN_IE VARCHAR(16), "
             "FORN_END VARCHAR(60), FORN_BAIRRO VARCHAR(30), FORN_CIDADE VARCHAR(40), FORN_UF VARCHAR(2), "
             "FORN_CEP VARCHAR(9), FORN_FONE VARCHAR(15), FORN_FAX VARCHAR(15), FORN_EMAIL VARCHAR(60), "
             "FORN_URL VARCHAR(60), FORN_OBS TEXT"},
    {"GRPPROD", "GRPPROD_ID INTEGER NN, GRPPROD_NOME VARCHAR(30) NN, GRPPROD_OBS TEXT"},
    {"ICPGRPPROD", "GRPPROD1_ID INTEGER NN, GRPPROD2_ID INTEGER NN"},
    {"GRPNUTR",
     "GRPNUTR_ID INTEGER NN, GRPNUTR_NOME VARCHAR(30) NN, GRPNUTR_COR INTEGER NN, GRPNUTR_ORDEM SMALLINT"},
    {"NUTR", "NUTR_ID INTEGER NN, GRPNUTR_ID INTEGER, NUTR_NOME VARCHAR(30) NN, NUTR_ABREV VARCHAR(20) NN, "
             "NUTR_UNID SMALLINT NN, NUTR_UNIDADUB SMALLINT NN, NUTR_ORDEM SMALLINT, NUTR_OBRIG CHAR(1), "
             "NUTR_PADRAO CHAR(1) NN, NUTR_DESC TEXT"},
    {"PROD", "PROD_ID INTEGER NN, GRPPROD_ID INTEGER, FORN_ID INTEGER, PROD_NOME VARCHAR(60) NN, "
             "PROD_COD VARCHAR(10), PROD_CUSTO NUMERIC(18,4), PROD_MOEDA SMALLINT NN, "
             "PROD_USOMAX NUMERIC(18,6) NN, PROD_MACRONUTR CHAR(1), PROD_MICRONUTR CHAR(1), PROD_OBS TEXT"},
    {"FORM", "FORM_ID INTEGER NN, CLI_ID INTEGER, USR_ID INTEGER, FORM_NOME VARCHAR(50) NN, "
             "FORM_COD VARCHAR(10), FORM_DATACAD TIMESTAMP NN, FORM_DHUA TIMESTAMP, FORM_OBS TEXT, "
             "FORM_TIPO SMALLINT NN, FORM_OTIMIZSTATUS SMALLINT, FORM_QT NUMERIC(18,6), "
             "FORM_AREA NUMERIC(18,4), FORM_UNIDAREA VARCHAR(5), FORM_COTDOLAR NUMERIC(18,4) NN, "
             "FORM_CUSTO NUMERIC(18,4), FORM_PRECO NUMERIC(18,4), FORM_PRODS_ACRESC NUMERIC(18,4), "
             "FORM_PRODS_MARGEM DOUBLE, FORM_PRODS_MOEDA SMALLINT, FORM_RESTRICP CHAR(1) NN, "
             "FORM_RESTRPROD CHAR(1) NN, FORM_RESTRPRODINT CHAR(1), FORM_RESTRPRODOPC CHAR(1), "
             "FORM_TOLNUTR CHAR(1), FORM_TOLNUTR_MINMAX DOUBLE, FORM_CLIPRODATUAL CHAR(1) NN, "
             "FORM_CLIPRODTODOS CHAR(1) NN"},
    {"RELPRODNUTR", "PROD_ID INTEGER NN, NUTR_ID INTEGER NN, RELPRODNUTR_QT NUMERIC(18,6) NN"},
    {"RELCLIPROD",
     "CLI_ID INTEGER NN, PROD_ID INTEGER NN, RELCLIPROD_CUSTO NUMERIC(18,4), "
     "RELCLIPROD_MOEDA SMALLINT NN, RELCLIPROD_PRECO NUMERIC(18,4), RELCLIPROD_USOMIN NUMERIC(18,6), "
     "RELCLIPROD_USOMAX NUMERIC(18,6), RELCLIPROD_SOLINT CHAR(1), RELCLIPROD_OPC CHAR(1)"},
    {"RELCLIPRODNUTR",
     "CLI_ID INTEGER NN, PROD_ID INTEGER NN, NUTR_ID INTEGER NN, RELCLIPRODNUTR_QT NUMERIC(18,6) NN"},
    {"RELFORMNUTR",
     "FORM_ID INTEGER NN, NUTR_ID INTEGER NN, RELFORMNUTR_RESTR CHAR(1) NN, "
     "RELFORMNUTR_MIN NUMERIC(18,6), RELFORMNUTR_MAX NUMERIC(18,6), RELFORMNUTR_QT NUMERIC(18,6) NN, "
     "RELFORMNUTR_PROP NUMERIC(18,6)"},
    {"RELFORMPROD",
     "FORM_ID INTEGER NN, PROD_ID INTEGER NN, RELFORMPROD_CUSTO NUMERIC(18,4), "
     "RELFORMPROD_MOEDA SMALLINT, RELFORMPROD_PRECO NUMERIC(18,4), RELFORMPROD_RESTR CHAR(1), "
     "RELFORMPROD_MIN NUMERIC(18,6), RELFORMPROD_MAX NUMERIC(18,6), RELFORMPROD_RESTRFIXA CHAR(1), "
     "RELFORMPROD_SOLINT CHAR(1), RELFORMPROD_OPC CHAR(1), RELFORMPROD_QT NUMERIC(18,6), "
     "RELFORMPROD_PROP NUMERIC(18,6), RELFORMPROD_CUSTOTOTAL NUMERIC(18,4), "
     "RELFORMPROD_CUSTOSOMBRA NUMERIC(18,4), RELFORMPROD_CUSTOMARG NUMERIC(18,4)"},
    {"RELFORMPRODNUTR", "FORM_ID INTEGER NN, PROD_ID INTEGER NN, NUTR_ID INTEGER NN, "
                        "RELFORMPRODNUTR_QT NUMERIC(18,6) NN"},
};

// Inheriting the shared fixture means each instance runs inside the per-test transaction on the
// seeded database.
class TableShape : public Schema, public ::testing::WithParamInterface<TableColumns> {};

TEST_P(TableShape, HasExactlyItsColumnsTypesAndNotNulls) {
  const TableColumns& t = GetParam();
  // The join is compared as one string, so column order, spacing, type text and " NN" markers must
  // all match exactly. A missing table yields an empty string and fails too.
  EXPECT_EQ(columnsOf(db(), QString::fromLatin1(t.table)).join(", ").toStdString(), std::string(t.columns));
}

// The lambda names each instance after the table, so a failure reads like
// "AllTables/TableShape.X/FORM". This works because every table name here is made of plain
// letters.
INSTANTIATE_TEST_SUITE_P(AllTables, TableShape, ::testing::ValuesIn(kTables),
                         [](const auto& info) { return std::string(info.param.table); });

TEST_F(Schema, HasNoOtherTables) {
  // Counts user tables only: a system flag of 0 or NULL, and no view definition. Together with the
  // per-table checks, this pins the set of tables exactly.
  EXPECT_EQ(count(db(), "select count(*) from rdb$relations"
                        " where coalesce(rdb$system_flag, 0) = 0 and rdb$view_blr is null"),
            int(std::size(kTables)));
}

TEST_F(Schema, DomainsNamedInCasts) {
  // The rows are ordered by name, so COD_ALFA comes first. Its type code 37 is the one typeText
  // prints as VARCHAR, with length 10. ENUM has code 7 (SMALLINT) and no character length.
  EXPECT_EQ(rows(db(), "select trim(rdb$field_name), rdb$field_type, coalesce(rdb$character_length, 0)"
                       " from rdb$fields where rdb$field_name in ('ENUM', 'COD_ALFA') order by 1"),
            (std::vector<QStringList>{{"COD_ALFA", "37", "10"}, {"ENUM", "7", "0"}}));
  // the three codes of the ERP export use the code domain
  EXPECT_EQ(count(db(), "select count(*) from rdb$relation_fields where rdb$field_source = 'COD_ALFA'"
                        " and trim(rdb$relation_name) || '.' || trim(rdb$field_name)"
                        " in ('PROD.PROD_COD', 'CLI.CLI_COD', 'FORM.FORM_COD')"),
            3);
  // Casting literals through both domains succeeds only if they exist and accept these values. The
  // concatenation gives one string to compare.
  EXPECT_EQ(
      scalar(db(), "select cast(7 as ENUM) || '/' || cast('AB-12' as COD_ALFA) from rdb$database").toString(),
      "7/AB-12");
}

TEST_F(Schema, TextIsUtf8AndLengthsCountCharacters) {
  // Reads the database's default character set. Columns declared without a set inherit it.
  EXPECT_EQ(scalar(db(), "select trim(rdb$character_set_name) from rdb$database").toString(), "UTF8");
  // 60 accented characters fill a VARCHAR(60) name
  const QString name = QString(60, QChar(0x00E7));
  // Key 50 is not used by the seed. The insert is undone by the per-test rollback.
  execOk(db(), "insert into Prod (Prod_Id, Prod_Nome, Prod_Moeda, Prod_UsoMax) values (50, ?, 0, 100)",
         {name});
  EXPECT_EQ(scalar(db(), "select Prod_Nome from Prod where Prod_Id = 50").toString(), name);
  // One more character (61) must be rejected. A non-empty engine message means the statement
  // failed as expected.
  EXPECT_FALSE(
      execError(db(), "insert into Prod (Prod_Id, Prod_Nome, Prod_Moeda, Prod_UsoMax) values (51, ?, 0, 100)",
                {name + 'x'})
          .isEmpty());
}

TEST_F(Schema, GeneratorsReadAsTheProgramReadsThem) {
  // The mixed-case names are written unquoted, so the engine folds them to upper case and they
  // resolve to the same generators as the all-caps spellings.
  for (const char* gen : {"GEN_CLI", "GEN_CLICONT", "GEN_EMP", "GEN_FORM", "GEN_FORN", "GEN_GRPNUTR",
                          "GEN_GRPPROD", "GEN_Prod", "Gen_Nutr", "Gen_Usr"}) {
    // GEN_ID with step 1 advances the generator and returns the new value. The cast to Integer
    // matches how the value is read back.
    const QString sql = QStringLiteral("select cast(GEN_ID(%1,1) as Integer) Id from RDB$DATABASE").arg(gen);
    const int first = scalar(db(), sql).toInt();
    // Two consecutive reads must differ by exactly one. Streaming the generator name names the
    // failing one in the message.
    EXPECT_EQ(scalar(db(), sql).toInt(), first + 1) << gen;
  }
  // Exactly ten user generators must exist, one per name in the list above.
  EXPECT_EQ(count(db(), "select count(*) from rdb$generators where coalesce(rdb$system_flag, 0) = 0"), 10);
}

TEST_F(Schema, RequirementRuleDefaultsToF) {
  // the nutrient chooser sends only the keys and the quantity
  execOk(db(), "insert into RelFormNutr (Form_Id, Nutr_Id, RelFormNutr_Qt) values (1, 3, 0)");
  // The insert leaves out RelFormNutr_Restr, which is NOT NULL in kTables, so it succeeds only
  // because the column default fills it with "F". The seed has rows for form 1 with nutrients 1
  // and 2 only, so the key pair (1, 3) is new.
  EXPECT_EQ(rows(db(), "select RelFormNutr_Restr from RelFormNutr where Form_Id = 1 and Nutr_Id = 3"),
            (std::vector<QStringList>{{"F"}}));
}

TEST_F(Schema, MoneyAndQuantitiesAreExactDecimals) {
  execOk(db(), "insert into Prod (Prod_Id, Prod_Nome, Prod_Custo, Prod_Moeda, Prod_UsoMax)"
               " values (50, 'Sulfato de Amônio', 512.1234, 0, 99.123456)");
  // Casting to VARCHAR in SQL returns the stored decimal text without going through a double.
  // 512.1234 survives in NUMERIC(18,4) and 99.123456 in NUMERIC(18,6), digit for digit.
  EXPECT_EQ(rows(db(), "select cast(Prod_Custo as varchar(30)), cast(Prod_UsoMax as varchar(30))"
                       " from Prod where Prod_Id = 50"),
            (std::vector<QStringList>{{"512.1234", "99.123456"}}));
}

} // namespace
} // namespace qv::test
