/*
 * Fills the data dictionary that maps table and column names to user captions, widths and domains,
 * and maps constraint names to the tables they involve. Fields take every display setting from
 * their domain, and a caption or width given here overrides the domain's. Relation tables get no
 * fields and use one text for both singular and plural. Key rows name tables as strings, which
 * FindTable resolves against tables registered in the earlier steps.
 */
#include "data/NDBDic.h"

namespace qv {

namespace {

void addClientTables(TNDBDic& dic) {
  const QString cliEnt = QStringLiteral("Cliente / Grupo de Soluções");
  // The singular entity text is reused as the caption of Cli_Nome, and 35 replaces the domain's
  // display width.
  TNDBDicTable* t = dic.AddTable("Cli", cliEnt, QStringLiteral("Clientes / Grupos de Soluções"));
  t->AddField("Cli_Id", domPKInt);
  t->AddField("Cli_Nome", domNome, cliEnt, 35);
  t->AddField("Cli_Cod", domCodigo, QStringLiteral("Código"));
  t->AddField("Cli_Fabr_Cod", domCodigo, QStringLiteral("Cod. Fabrica"));
  t->AddField("Cli_RS", domRS);
  t->AddField("Cli_Cidade", domCidade);
  t->AddField("Cli_UF", domUF);

  // Registered without fields, so that keys and their messages can name it as Contato or Contatos.
  dic.AddTable("CliCont", QStringLiteral("Contato"), QStringLiteral("Contatos"));

  t = dic.AddTable("Emp", QStringLiteral("Empresa"), QStringLiteral("Empresas"));
  t->AddField("Emp_Id", domPKInt);
  t->AddField("Emp_Nome", domNome, QStringLiteral("Nome da Empresa"));
  t->AddField("Emp_RS", domRS);
  t->AddField("Emp_CNPJ", domCNPJ);
  t->AddField("Emp_Cidade", domCidade);
  t->AddField("Emp_UF", domUF);
}

void addSolutionTable(TNDBDic& dic) {
  TNDBDicTable* t = dic.AddTable("Form", QStringLiteral("Solução"), QStringLiteral("Soluções"));
  t->AddField("Form_Id", domPKInt);
  t->AddField("Form_Nome", domNome, QStringLiteral("Solução"));
  t->AddField("Form_Cod", domCodigo);
  // Both date columns share domDH, and only the caption tells them apart.
  t->AddField("Form_DataCad", domDH, QStringLiteral("Cadastro"));
  t->AddField("Form_DHUA", domDH, QStringLiteral("Modificação"));
  t->AddField("Form_Tipo", domTipForm);
  t->AddField("Form_OtimizStatus", domOtimizStatus);
  t->AddField("Form_CliProdAtual", domCliProdAtual, QStringLiteral("Biblio. Produto"));
  // Form_CliProdTodos borrows the domain of Form_CliProdAtual and differs only in caption.
  t->AddField("Form_CliProdTodos", domCliProdAtual, QStringLiteral("Biblio. Cliente"));
  // Not a column of Form: the solution count of the client list, found by name.
  t->AddField("ct_Form", domInt, QStringLiteral("Formulações"));
  t->AddField("Form_RestrProdOpc", domBOOL, QStringLiteral("Prod. Opc."));
  t->AddField("Form_Custo", domMoney, QStringLiteral("Custo ($)"));
  t->AddField("Form_Preco", domMoney, QStringLiteral("Preço ($)"));
}

// The trailing numbers (20, 25, 16, 4) replace the domain's display width, and fields without one
// keep the domain's width.
void addMasterTables(TNDBDic& dic) {
  TNDBDicTable* t = dic.AddTable("Forn", QStringLiteral("Fornecedor"), QStringLiteral("Fornecedores"));
  t->AddField("Forn_Id", domPKInt);
  t->AddField("Forn_RS", domRS);
  t->AddField("Forn_CNPJ", domCNPJ);
  t->AddField("Forn_Cidade", domCidade);
  t->AddField("Forn_UF", domUF);
  t->AddField("Forn_Fone", domFone);

  t = dic.AddTable("GrpNutr", QStringLiteral("Grupo de Nutrientes"), QStringLiteral("Grupos de Nutrientes"));
  t->AddField("GrpNutr_Id", domPKInt);
  t->AddField("GrpNutr_Nome", domNome, QStringLiteral("Grupo de Nutrientes"), 20);

  t = dic.AddTable("GrpProd", QStringLiteral("Grupo de Matérias-Primas"),
                   QStringLiteral("Grupos de Matérias-Primas"));
  t->AddField("GrpProd_Id", domPKInt);
  t->AddField("GrpProd_Nome", domNome, QStringLiteral("Grupo de Produtos"));

  dic.AddTable("IcpGrpProd", QStringLiteral("Incompatibilidade de Grupo de Produtos"),
               QStringLiteral("Incompatibilidades de Grupos de Produtos"));

  t = dic.AddTable("Nutr", QStringLiteral("Nutriente"), QStringLiteral("Nutrientes"));
  t->AddField("Nutr_Id", domPKInt);
  t->AddField("Nutr_Nome", domNome, QStringLiteral("Nutriente"), 25);
  // The abbreviation uses the name domain too, narrowed to 16.
  t->AddField("Nutr_Abrev", domNome, QStringLiteral("Abrev"), 16);
  t->AddField("Nutr_Ordem", domInt, QStringLiteral("Ordem"), 4);
  t->AddField("Nutr_Unid", domUnid);
  t->AddField("Nutr_UnidAdub", domUnidAdub);

  t = dic.AddTable("Prod", QStringLiteral("Matéria-Prima"), QStringLiteral("Matérias-Primas"));
  t->AddField("Prod_Id", domPKInt);
  t->AddField("Prod_Nome", domNome);
  t->AddField("Prod_Moeda", domMoeda);
  t->AddField("Prod_MacroNutr", domBOOL, QStringLiteral("Fonte Macro"));
  t->AddField("Prod_MicroNutr", domBOOL, QStringLiteral("Fonte Micro"));

  t = dic.AddTable("Usr", QStringLiteral("Usuário"), QStringLiteral("Usuários"));
  t->AddField("Usr_Id", domPKInt);
  t->AddField("Usr_Nome", domNome, QStringLiteral("Usuário"), 20);
  t->AddField("Usr_Email", domNome, QStringLiteral("e-mail"));
  t->AddField("Usr_Fone", domFone, QStringLiteral("Telefone"));
  t->AddField("Usr_Cel", domFone, QStringLiteral("Celular"));
  t->AddField("Usr_Padrao", domBOOL, QStringLiteral("Padrão"));
}

void addRelationTables(TNDBDic& dic) {
  // Each row is a table name and a single entity text used for both singular and plural.
  const char* const names[][2] = {
      {"RelProdNutr", "Produto x Nutriente"},
      {"RelCliProd", "Cliente x Produto"},
      {"RelCliProdNutr", "Cliente x Produto x Nutriente"},
      {"RelFormNutr", "Formulação x Nutriente"},
      {"RelFormProd", "Formulação x Produto"},
      {"RelFormProdNutr", "Formulação x Produto x Nutriente"},
  };
  for (const auto& n : names) {
    // Entity texts contain accented characters, so they are read as UTF-8; the table names are
    // plain ASCII, so Latin-1 is enough.
    const QString entity = QString::fromUtf8(n[1]);
    dic.AddTable(QString::fromLatin1(n[0]), entity, entity);
  }
}

void addForeignKeys(TNDBDic& dic) {
  // Each row is constraint, referencing table, referenced table. AddFK takes them in that order,
  // so a refused delete under FK_PROD_FORN reads "Há registros de Matérias-Primas relacionados ao
  // registro de Fornecedor".
  const char* const fks[][3] = {
      {"FK_CLICONT_CLI", "CliCont", "Cli"},
      {"FK_FORM_CLI", "Form", "Cli"},
      {"FK_FORM_USR", "Form", "Usr"},
      {"FK_ICPGRPPROD", "IcpGrpProd", "GrpProd"},
      {"FK_ICPGRPPROD2_GRPPROD", "IcpGrpProd", "GrpProd"},
      {"FK_NUTR_GRPNUTR", "Nutr", "GrpNutr"},
      {"FK_PROD_FORN", "Prod", "Forn"},
      {"FK_PROD_GRPPROD", "Prod", "GrpProd"},
      {"FK_RELCLIPRODNUTR_CLIPROD", "RelCliProdNutr", "RelCliProd"},
      {"FK_RELCLIPRODNUTR_NUTR", "RelCliProdNutr", "Nutr"},
      {"FK_RELCLIPROD_CLI", "RelCliProd", "Cli"},
      {"FK_RELCLIPROD_PROD", "RelCliProd", "Prod"},
      {"FK_RELFORMNUTR_FORM", "RelFormNutr", "Form"},
      {"FK_RELFORMNUTR_NUTR", "RelFormNutr", "Nutr"},
      {"FK_RELFORMPRODNUTR_FORM", "RelFormProdNutr", "Form"},
      {"FK_RELFORMPRODNUTR_NUTR", "RelFormProdNutr", "Nutr"},
      {"FK_RELFORMPRODNUTR_PROD", "RelFormProdNutr", "Prod"},
      {"FK_RELFORMPROD_FORM", "RelFormProd", "Form"},
      {"FK_RELFORMPROD_PROD", "RelFormProd", "Prod"},
      {"FK_RELPRODNUTR_NUTR", "RelProdNutr", "Nutr"},
      {"FK_RELPRODNUTR_PROD", "RelProdNutr", "Prod"},
      {"FK_USR_EMP", "Usr", "Emp"},
  };
  for (const auto& fk : fks)
    dic.AddFK(QString::fromLatin1(fk[0]), dic.FindTable(QString::fromLatin1(fk[1])),
              dic.FindTable(QString::fromLatin1(fk[2])));
}

void addUniqueKeys(TNDBDic& dic) {
  struct UQ {
    const char* name;
    const char* table;
    // Captions of the key's columns in order. For example, UQ_FORM_NOME_CLI yields "Já existe um
    // outro registro de Solução, com os mesmos valores para Nome da Fórmula e Cliente."
    QStringList labels;
  };
  const UQ uqs[] = {
      {"UQ_CLICONT_NOME", "CliCont", {QStringLiteral("Cliente"), QStringLiteral("Nome do Contato")}},
      {"UQ_CLI_NOME", "Cli", {QStringLiteral("Nome")}},
      {"UQ_CLI_RS", "Cli", {QStringLiteral("Razão Social")}},
      {"UQ_EMP_RS", "Emp", {QStringLiteral("Razão Social")}},
      {"UQ_FORM_NOME_CLI", "Form", {QStringLiteral("Nome da Fórmula"), QStringLiteral("Cliente")}},
      {"UQ_FORN_RS", "Forn", {QStringLiteral("Razão Social")}},
      {"UQ_NUTR_ABREV", "Nutr", {QStringLiteral("Abreviação")}},
      {"UQ_NUTR_NOME", "Nutr", {QStringLiteral("Nome")}},
      {"UQ_USR_EMP_NOME", "Usr", {QStringLiteral("Empresa"), QStringLiteral("Nome do Usuário")}},
      {"UQ_USR_LOGIN", "Usr", {QStringLiteral("Login")}},
      {"UQ_PROD_NOME", "Prod", {QStringLiteral("Nome do Produto")}},
  };
  for (const auto& uq : uqs)
    dic.AddUQ(QString::fromLatin1(uq.name), dic.FindTable(QString::fromLatin1(uq.table)), uq.labels);
}

void addPrimaryKeys(TNDBDic& dic) {
  // Primary keys are registered for the eleven tables with their own id, and the six relation
  // tables get none here.
  const char* const pks[][2] = {
      {"PK_CLI", "Cli"},         {"PK_CLICONT", "CliCont"},
      {"PK_EMP", "Emp"},         {"PK_FORM", "Form"},
      {"PK_FORN", "Forn"},       {"PK_GRPNUTR", "GrpNutr"},
      {"PK_GRPPROD", "GrpProd"}, {"PK_ICPGRPPROD", "IcpGrpProd"},
      {"PK_NUTR", "Nutr"},       {"PK_PROD", "Prod"},
      {"PK_USR", "Usr"},
  };
  for (const auto& pk : pks)
    dic.AddPK(QString::fromLatin1(pk[0]), dic.FindTable(QString::fromLatin1(pk[1])));
}

} // namespace

// Nothing here checks for existing entries, so a second call appends duplicates, and look-ups keep
// returning the first ones.
void InicializarDicionario(TNDBDic& dic) {
  addClientTables(dic);
  addSolutionTable(dic);
  addMasterTables(dic);
  addRelationTables(dic);
  addForeignKeys(dic);
  addUniqueKeys(dic);
  addPrimaryKeys(dic);
}

} // namespace qv
