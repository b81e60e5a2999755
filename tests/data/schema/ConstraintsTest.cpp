// The constraint names are part of the program's interface: the data dictionary finds
// them, in double quotes, in the engine's error texts. Each one must exist under its
// exact name on its table, and a violation must name it.

#include "SqlHelpers.h"

#include <gtest/gtest.h>

namespace qv::test {
namespace {

// One row of the expected catalogue. The type text is compared with the trimmed
// RDB$CONSTRAINT_TYPE, so it needs the engine's exact wording, such as "PRIMARY KEY" with its
// space.
struct Constraint {
  const char* name;
  const char* type; // as RDB$RELATION_CONSTRAINTS spells it
  const char* table;
  const char* referenced; // foreign keys only
};

// Each entry becomes its own test instance, and its name is also the gtest parameter name. Names
// must therefore be unique and made only of letters, digits and underscores, or instantiation
// fails. ICPGRPPROD has two foreign keys to GRPPROD, FK_ICPGRPPROD and FK_ICPGRPPROD2_GRPPROD, one
// for each of its GrpProd1_Id and GrpProd2_Id columns. Both keys are listed, because each name is
// checked on its own.
const Constraint kConstraints[] = {
    {"FK_CLICONT_CLI", "FOREIGN KEY", "CLICONT", "CLI"},
    {"FK_FORM_CLI", "FOREIGN KEY", "FORM", "CLI"},
    {"FK_FORM_USR", "FOREIGN KEY", "FORM", "USR"},
    {"FK_ICPGRPPROD", "FOREIGN KEY", "ICPGRPPROD", "GRPPROD"},
    {"FK_ICPGRPPROD2_GRPPROD", "FOREIGN KEY", "ICPGRPPROD", "GRPPROD"},
    {"FK_NUTR_GRPNUTR", "FOREIGN KEY", "NUTR", "GRPNUTR"},
    {"FK_PROD_FORN", "FOREIGN KEY", "PROD", "FORN"},
    {"FK_PROD_GRPPROD", "FOREIGN KEY", "PROD", "GRPPROD"},
    {"FK_RELCLIPRODNUTR_CLIPROD", "FOREIGN KEY", "RELCLIPRODNUTR", "RELCLIPROD"},
    {"FK_RELCLIPRODNUTR_NUTR", "FOREIGN KEY", "RELCLIPRODNUTR", "NUTR"},
    {"FK_RELCLIPROD_CLI", "FOREIGN KEY", "RELCLIPROD", "CLI"},
    {"FK_RELCLIPROD_PROD", "FOREIGN KEY", "RELCLIPROD", "PROD"},
    {"FK_RELFORMNUTR_FORM", "FOREIGN KEY", "RELFORMNUTR", "FORM"},
    {"FK_RELFORMNUTR_NUTR", "FOREIGN KEY", "RELFORMNUTR", "NUTR"},
    {"FK_RELFORMPRODNUTR_FORM", "FOREIGN KEY", "RELFORMPRODNUTR", "FORM"},
    {"FK_RELFORMPRODNUTR_NUTR", "FOREIGN KEY", "RELFORMPRODNUTR", "NUTR"},
    {"FK_RELFORMPRODNUTR_PROD", "FOREIGN KEY", "RELFORMPRODNUTR", "PROD"},
    {"FK_RELFORMPROD_FORM", "FOREIGN KEY", "RELFORMPROD", "FORM"},
    {"FK_RELFORMPROD_PROD", "FOREIGN KEY", "RELFORMPROD", "PROD"},
    {"FK_RELPRODNUTR_NUTR", "FOREIGN KEY", "RELPRODNUTR", "NUTR"},
    {"FK_RELPRODNUTR_PROD", "FOREIGN KEY", "RELPRODNUTR", "PROD"},
    {"FK_USR_EMP", "FOREIGN KEY", "USR", "EMP"},
    {"UQ_CLICONT_NOME", "UNIQUE", "CLICONT", nullptr},
    {"UQ_CLI_NOME", "UNIQUE", "CLI", nullptr},
    {"UQ_CLI_RS", "UNIQUE", "CLI", nullptr},
    {"UQ_EMP_RS", "UNIQUE", "EMP", nullptr},
    {"UQ_FORM_NOME_CLI", "UNIQUE", "FORM", nullptr},
    {"UQ_FORN_RS", "UNIQUE", "FORN", nullptr},
    {"UQ_NUTR_ABREV", "UNIQUE", "NUTR", nullptr},
    {"UQ_NUTR_NOME", "UNIQUE", "NUTR", nullptr},
    {"UQ_USR_EMP_NOME", "UNIQUE", "USR", nullptr},
    {"UQ_USR_LOGIN", "UNIQUE", "USR", nullptr},
    {"UQ_PROD_NOME", "UNIQUE", "PROD", nullptr},
    {"PK_CLI", "PRIMARY KEY", "CLI", nullptr},
    {"PK_CLICONT", "PRIMARY KEY", "CLICONT", nullptr},
    {"PK_EMP", "PRIMARY KEY", "EMP", nullptr},
    {"PK_FORM", "PRIMARY KEY", "FORM", nullptr},
    {"PK_FORN", "PRIMARY KEY", "FORN", nullptr},
    {"PK_GRPNUTR", "PRIMARY KEY", "GRPNUTR", nullptr},
    {"PK_GRPPROD", "PRIMARY KEY", "GRPPROD", nullptr},
    {"PK_ICPGRPPROD", "PRIMARY KEY", "ICPGRPPROD", nullptr},
    {"PK_NUTR", "PRIMARY KEY", "NUTR", nullptr},
    {"PK_PROD", "PRIMARY KEY", "PROD", nullptr},
    {"PK_USR", "PRIMARY KEY", "USR", nullptr},
};

// The fixture adds nothing of its own. It joins WorldTest, which supplies db() over the seeded
// world, with gtest's parameter interface, so each test reads one Constraint through GetParam().
class ConstraintExists : public WorldTest, public ::testing::WithParamInterface<Constraint> {};

// The test looks the constraint up by exact name in the Firebird catalogue. It then checks the
// type and owning table, and for a foreign key also the table it refers to.
TEST_P(ConstraintExists, UnderItsExactNameOnItsTable) {
  const Constraint& c = GetParam();
  // The system columns are fixed-width CHAR padded with spaces. Without trim, "PK_CLI" would come
  // back with trailing blanks and never equal the expected strings.
  const auto found = rows(db(),
                          "select trim(rdb$constraint_type), trim(rdb$relation_name)"
                          " from rdb$relation_constraints where rdb$constraint_name = ?",
                          {QString::fromLatin1(c.name)});
  // The check stops here when the lookup finds zero rows or more than one, so found[0] below is
  // only read when exactly one row exists. Streaming c.name names the missing constraint in the
  // failure.
  ASSERT_EQ(found.size(), 1u) << c.name;
  EXPECT_EQ(found[0], QStringList({c.type, c.table}));
  // Only entries with a referenced table take this branch; unique and primary keys leave it
  // nullptr.
  if (c.referenced) {
    // RDB$REF_CONSTRAINTS links a foreign key to the unique or primary key it points at through
    // RDB$CONST_NAME_UQ. Joining that key back to RDB$RELATION_CONSTRAINTS yields the referenced
    // table. For FK_USR_EMP the query must return EMP.
    const QVariant target =
        scalar(db(),
               "select trim(uq.rdb$relation_name) from rdb$ref_constraints r"
               " join rdb$relation_constraints uq on uq.rdb$constraint_name = r.rdb$const_name_uq"
               " where r.rdb$constraint_name = ?",
               {QString::fromLatin1(c.name)});
    EXPECT_EQ(target.toString(), QString::fromLatin1(c.referenced)) << c.name;
  }
}

// The name generator gives instances such as
// AllNamedKeys/ConstraintExists.UnderItsExactNameOnItsTable/PK_CLI, so a failure names the
// constraint directly.
INSTANTIATE_TEST_SUITE_P(AllNamedKeys, ConstraintExists, ::testing::ValuesIn(kConstraints),
                         [](const auto& info) { return std::string(info.param.name); });

// A statement that must fail on exactly the named constraint. Its other values are chosen to
// satisfy every other key on the table. For example, the PK_CLI insert reuses Cli_Id 1 but gives
// new Cli_Nome and Cli_RS values, so UQ_CLI_NOME and UQ_CLI_RS cannot be the constraint the engine
// reports.
struct Violation {
  // This must equal a name in kConstraints, because the coverage test matches the two tables by
  // this string. It also becomes the gtest parameter name, so it must be unique here.
  const char* name;
  // The text is read as UTF-8, since several values carry accented characters that must match
  // seeded rows byte for byte.
  const char* statement;
};

// Against the seeded world: keys 1 exist, keys 99 do not.
const Violation kViolations[] = {
    {"PK_CLI", "insert into Cli (Cli_Id, Cli_Nome, Cli_RS) values (1, 'Outro', 'Outro RS')"},
    {"PK_CLICONT", "insert into CliCont (CliCont_Id, Cli_Id, CliCont_Nome) values (1, 1, 'Outro')"},
    {"PK_EMP", "insert into Emp (Emp_Id, Emp_Nome, Emp_RS) values (1, 'Outra', 'Outra RS')"},
    {"PK_FORM", "insert into Form (Form_Id, Cli_Id, Form_Nome, Form_DataCad, Form_Tipo, Form_CotDolar,"
                " Form_RestrICP, Form_RestrProd, Form_CliProdAtual, Form_CliProdTodos)"
                " values (1, 1, 'Outra', current_timestamp, 0, 5, 'T', 'T', 'F', 'F')"},
    {"PK_FORN", "insert into Forn (Forn_Id, Forn_RS) values (1, 'Outro RS')"},
    {"PK_GRPNUTR", "insert into GrpNutr (GrpNutr_Id, GrpNutr_Nome, GrpNutr_Cor) values (1, 'Outro', 0)"},
    {"PK_GRPPROD", "insert into GrpProd (GrpProd_Id, GrpProd_Nome) values (1, 'Outro')"},
    {"PK_ICPGRPPROD", "insert into IcpGrpProd (GrpProd1_Id, GrpProd2_Id) values (1, 2)"},
    {"PK_NUTR", "insert into Nutr (Nutr_Id, Nutr_Nome, Nutr_Abrev, Nutr_Unid, Nutr_UnidAdub, Nutr_Padrao)"
                " values (1, 'Outro', 'Ou', 0, 0, 'F')"},
    {"PK_PROD", "insert into Prod (Prod_Id, Prod_Nome, Prod_Moeda, Prod_UsoMax) values (1, 'Outro', 0, 100)"},
    {"PK_USR", "insert into Usr (Usr_Id, Usr_Nome) values (1, 'Outro')"},
    {"UQ_CLICONT_NOME",
     "insert into CliCont (CliCont_Id, Cli_Id, CliCont_Nome) values (2, 1, 'João Pereira')"},
    {"UQ_CLI_NOME", "insert into Cli (Cli_Id, Cli_Nome, Cli_RS) values (2, 'Fazenda Boa Vista', 'Outra RS')"},
    {"UQ_CLI_RS", "insert into Cli (Cli_Id, Cli_Nome, Cli_RS)"
                  " values (2, 'Outra', 'Fazenda Boa Vista Agropecuária Ltda')"},
    {"UQ_EMP_RS", "insert into Emp (Emp_Id, Emp_Nome, Emp_RS) values (2, 'Outra', 'Quorvane Agro Ltda')"},
    {"UQ_FORM_NOME_CLI",
     "insert into Form (Form_Id, Cli_Id, Form_Nome, Form_DataCad, Form_Tipo, Form_CotDolar,"
     " Form_RestrICP, Form_RestrProd, Form_CliProdAtual, Form_CliProdTodos)"
     " values (2, 1, '04-14-08', current_timestamp, 0, 5, 'T', 'T', 'F', 'F')"},
    {"UQ_FORN_RS", "insert into Forn (Forn_Id, Forn_RS) values (2, 'Fertilizantes do Brasil S.A.')"},
    {"UQ_NUTR_ABREV",
     "insert into Nutr (Nutr_Id, Nutr_Nome, Nutr_Abrev, Nutr_Unid, Nutr_UnidAdub, Nutr_Padrao)"
     " values (4, 'Outro', 'N', 0, 0, 'F')"},
    {"UQ_NUTR_NOME",
     "insert into Nutr (Nutr_Id, Nutr_Nome, Nutr_Abrev, Nutr_Unid, Nutr_UnidAdub, Nutr_Padrao)"
     " values (4, 'Nitrogênio', 'Ou', 0, 0, 'F')"},
    {"UQ_USR_EMP_NOME",
     "insert into Usr (Usr_Id, Emp_Id, Usr_Nome, Usr_Login) values (2, 1, 'Ana Souza', 'ana2')"},
    {"UQ_USR_LOGIN", "insert into Usr (Usr_Id, Emp_Id, Usr_Nome, Usr_Login) values (2, 1, 'Outra', 'ana')"},
    {"UQ_PROD_NOME",
     "insert into Prod (Prod_Id, Prod_Nome, Prod_Moeda, Prod_UsoMax) values (4, 'Ureia', 0, 100)"},
    {"FK_CLICONT_CLI", "insert into CliCont (CliCont_Id, Cli_Id, CliCont_Nome) values (2, 99, 'Outro')"},
    {"FK_FORM_CLI", "insert into Form (Form_Id, Cli_Id, Form_Nome, Form_DataCad, Form_Tipo, Form_CotDolar,"
                    " Form_RestrICP, Form_RestrProd, Form_CliProdAtual, Form_CliProdTodos)"
                    " values (2, 99, 'Outra', current_timestamp, 0, 5, 'T', 'T', 'F', 'F')"},
    {"FK_FORM_USR",
     "insert into Form (Form_Id, Cli_Id, Usr_Id, Form_Nome, Form_DataCad, Form_Tipo, Form_CotDolar,"
     " Form_RestrICP, Form_RestrProd, Form_CliProdAtual, Form_CliProdTodos)"
     " values (2, 1, 99, 'Outra', current_timestamp, 0, 5, 'T', 'T', 'F', 'F')"},
    {"FK_ICPGRPPROD", "insert into IcpGrpProd (GrpProd1_Id, GrpProd2_Id) values (99, 1)"},
    {"FK_ICPGRPPROD2_GRPPROD", "insert into IcpGrpProd (GrpProd1_Id, GrpProd2_Id) values (2, 99)"},
    {"FK_NUTR_GRPNUTR",
     "insert into Nutr (Nutr_Id, GrpNutr_Id, Nutr_Nome, Nutr_Abrev, Nutr_Unid, Nutr_UnidAdub,"
     " Nutr_Padrao) values (4, 99, 'Outro', 'Ou', 0, 0, 'F')"},
    {"FK_PROD_FORN", "insert into Prod (Prod_Id, Forn_Id, Prod_Nome, Prod_Moeda, Prod_UsoMax)"
                     " values (4, 99, 'Outro', 0, 100)"},
    {"FK_PROD_GRPPROD", "insert into Prod (Prod_Id, GrpProd_Id, Prod_Nome, Prod_Moeda, Prod_UsoMax)"
                        " values (4, 99, 'Outro', 0, 100)"},
    {"FK_RELCLIPRODNUTR_CLIPROD", "insert into RelCliProdNutr values (1, 3, 3, 1)"},
    {"FK_RELCLIPRODNUTR_NUTR", "insert into RelCliProdNutr values (1, 1, 99, 1)"},
    {"FK_RELCLIPROD_CLI", "insert into RelCliProd (Cli_Id, Prod_Id, RelCliProd_Moeda) values (99, 1, 0)"},
    {"FK_RELCLIPROD_PROD", "insert into RelCliProd (Cli_Id, Prod_Id, RelCliProd_Moeda) values (1, 99, 0)"},
    {"FK_RELFORMNUTR_FORM", "insert into RelFormNutr (Form_Id, Nutr_Id, RelFormNutr_Qt) values (99, 1, 0)"},
    {"FK_RELFORMNUTR_NUTR", "insert into RelFormNutr (Form_Id, Nutr_Id, RelFormNutr_Qt) values (1, 99, 0)"},
    {"FK_RELFORMPRODNUTR_FORM", "insert into RelFormProdNutr values (99, 1, 1, 1)"},
    {"FK_RELFORMPRODNUTR_NUTR", "insert into RelFormProdNutr values (1, 1, 99, 1)"},
    {"FK_RELFORMPRODNUTR_PROD", "insert into RelFormProdNutr values (1, 99, 1, 1)"},
    {"FK_RELFORMPROD_FORM", "insert into RelFormProd (Form_Id, Prod_Id) values (99, 1)"},
    {"FK_RELFORMPROD_PROD", "insert into RelFormProd (Form_Id, Prod_Id) values (1, 99)"},
    {"FK_RELPRODNUTR_NUTR", "insert into RelProdNutr values (1, 99, 1)"},
    {"FK_RELPRODNUTR_PROD", "insert into RelProdNutr values (99, 1, 1)"},
    {"FK_USR_EMP", "insert into Usr (Usr_Id, Emp_Id, Usr_Nome) values (2, 99, 'Outro')"},
};

// The fixture mirrors ConstraintExists. Each instance gets a fresh WorldTest, so one failed insert
// cannot leave rows that change another case.
class ConstraintViolation : public WorldTest, public ::testing::WithParamInterface<Violation> {};

TEST_P(ConstraintViolation, EngineTextNamesItInDoubleQuotes) {
  const Violation& v = GetParam();
  // execError runs the statement and gives back the engine's error text, which is then searched.
  const QString text = execError(db(), QString::fromUtf8(v.statement));
  // The quotes around the name are required, not decoration. For PK_CLI the search string is
  // "PK_CLI" with its double quotes, which does not match inside the text "PK_CLICONT". A bare
  // substring search would wrongly pass a PK_CLI case that actually tripped PK_CLICONT.
  EXPECT_TRUE(text.contains(QStringLiteral("\"%1\"").arg(QLatin1String(v.name)))) << text.toStdString();
}

// Reusing the prefix AllNamedKeys is allowed because the fixture differs. Names like
// AllNamedKeys/ConstraintViolation.EngineTextNamesItInDoubleQuotes/FK_USR_EMP stay distinct.
INSTANTIATE_TEST_SUITE_P(AllNamedKeys, ConstraintViolation, ::testing::ValuesIn(kViolations),
                         [](const auto& info) { return std::string(info.param.name); });

// Every named constraint has a violation case above.
TEST(ConstraintViolationTable, CoversEveryConstraint) {
  // The check only goes from kConstraints to kViolations. A violation whose name has no catalogue
  // entry passes here and is left to ConstraintExists.
  for (const Constraint& c : kConstraints) {
    bool found = false;
    for (const Violation& v : kViolations)
      found = found || QLatin1String(v.name) == QLatin1String(c.name);
    EXPECT_TRUE(found) << c.name;
  }
}

// Besides the statement and expected key name, each entry has its own label, which becomes the
// test name.
struct ParentDeletion {
  const char* label;
  const char* statement;
  // This is the child table's foreign key, not a key of the table being deleted from.
  const char* name;
};

// Deleting a parent that still has children is refused under the child's key name.
const ParentDeletion kParentDeletions[] = {
    {"ClientWithSolutions", "delete from Cli where Cli_Id = 2", "FK_FORM_CLI"},
    {"CompanyWithUsers", "delete from Emp where Emp_Id = 1", "FK_USR_EMP"},
    {"SupplierWithRawMaterials", "delete from Forn where Forn_Id = 1", "FK_PROD_FORN"},
    {"NutrientGroupWithNutrients", "delete from GrpNutr where GrpNutr_Id = 1", "FK_NUTR_GRPNUTR"},
    {"UserWithSolutions", "delete from Usr where Usr_Id = 1", "FK_FORM_USR"},
    {"RawMaterialInAComposition", "delete from Prod where Prod_Id = 3", "FK_RELPRODNUTR_PROD"},
};

// The fixture adds extra parent/child rows to the seeded world before each deletion case runs.
class ParentDeletionRefused : public WorldTest, public ::testing::WithParamInterface<ParentDeletion> {
protected:
  // Cli 2 gets exactly one child, Form 2, so deleting it can only be refused by FK_FORM_CLI. Form
  // 2 also sets Usr_Id 1, which gives the UserWithSolutions case a row that references Usr 1.
  void SetUp() override {
    // The base SetUp must run first. The inserts below use db() and rely on seeded rows such as
    // Usr 1.
    WorldTest::SetUp();
    // a client whose only dependant is a solution
    execOk(db(), "insert into Cli (Cli_Id, Cli_Nome, Cli_RS) values (2, 'Sítio Novo', 'Sítio Novo ME')");
    // Form 2 gets the name 'Única' under Cli 2, which keeps UQ_FORM_NOME_CLI satisfied. Its
    // Form_Tipo, currency and flag values match the other Form inserts in this document.
    execOk(db(),
           "insert into Form (Form_Id, Cli_Id, Usr_Id, Form_Nome, Form_DataCad, Form_Tipo, Form_CotDolar,"
           " Form_RestrICP, Form_RestrProd, Form_CliProdAtual, Form_CliProdTodos)"
           " values (2, 2, 1, 'Única', current_timestamp, 0, 5, 'T', 'T', 'F', 'F')");
  }
};

TEST_P(ParentDeletionRefused, EngineTextNamesTheForeignKey) {
  const ParentDeletion& p = GetParam();
  // The delete must fail. The refusal is expected to quote the child's foreign key name, as the
  // violation cases quote theirs.
  const QString text = execError(db(), QString::fromUtf8(p.statement));
  // The quoted search guards against prefix matches in the same way as the violation check.
  EXPECT_TRUE(text.contains(QStringLiteral("\"%1\"").arg(QLatin1String(p.name)))) << text.toStdString();
}

// The label, not the key name, names each instance, e.g.
// Parents/ParentDeletionRefused.EngineTextNamesTheForeignKey/ClientWithSolutions.
INSTANTIATE_TEST_SUITE_P(Parents, ParentDeletionRefused, ::testing::ValuesIn(kParentDeletions),
                         [](const auto& info) { return std::string(info.param.label); });

} // namespace
} // namespace qv::test
