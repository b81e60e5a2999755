/*
 * Builds the supplier record form and the supplier list. The form gets its master dataset from
 * cadastro::criarMestre and lays out the supplier fields and notes on the first page. A dependent
 * page lists the raw materials whose Forn_Id is this supplier, and opens a raw-material form
 * filled from Forn_Id and Forn_RS. The list adds a report button whose enabled state copies the
 * edit button's, and is checked again each time the list's current row moves.
 */
#include "masterdata/ui/TfchForn.h"

#include "reports/biblioteca/ui/ExbRptBiblioteca.h"

#include <QPushButton>

#include "masterdata/ui/TfchProd.h"

#include "masterdata/ui/FichaCadastro.h"

#include <QGridLayout>

namespace qv {

TfchForn::TfchForn(const TNContexto& ctx) : TNdlgFichaPags(ctx) {
  setWindowTitle(QStringLiteral("Fornecedor"));
  // criarMestre receives the query, table, key-field and generator names, plus one
  // field-to-caption pair; the dataset it returns is kept in sdForn.
  sdForn = cadastro::criarMestre(*this, {QStringLiteral("select * from Forn where Forn_Id = :Forn_Id"),
                                         QStringLiteral("FORN"),
                                         QStringLiteral("FORN_ID"),
                                         QStringLiteral("GEN_FORN"),
                                         {{QStringLiteral("FORN_RS"), QStringLiteral("Razão Social")}}});
  pgc->setTabText(0, QStringLiteral("Dados do Fornecedor"));
  auto* grid = new QGridLayout;
  // The same row counter is handed to campos and then to observacoes, so the notes can be placed
  // below the rows the fields took.
  int r = 0;
  cadastro::campos(*grid, r, dtsMestre,
                   {{QStringLiteral("Razão Social"), QStringLiteral("FORN_RS"), true},
                    {QStringLiteral("CNPJ"), QStringLiteral("FORN_CNPJ")},
                    {QStringLiteral("Inscrição Estadual"), QStringLiteral("FORN_IE")},
                    {QStringLiteral("Fone"), QStringLiteral("FORN_FONE")},
                    {QStringLiteral("Fax"), QStringLiteral("FORN_FAX")},
                    {QStringLiteral("Site"), QStringLiteral("FORN_URL"), true},
                    {QStringLiteral("e-mail"), QStringLiteral("FORN_EMAIL"), true},
                    {QStringLiteral("Endereço"), QStringLiteral("FORN_END"), true},
                    {QStringLiteral("Bairro"), QStringLiteral("FORN_BAIRRO")},
                    {QStringLiteral("CEP"), QStringLiteral("FORN_CEP")},
                    {QStringLiteral("Cidade"), QStringLiteral("FORN_CIDADE")},
                    {QStringLiteral("Estado"), QStringLiteral("FORN_UF")}});
  cadastro::observacoes(*grid, r, dtsMestre, QStringLiteral("FORN_OBS"));
  corpo->addLayout(grid);
  // The left join keeps raw materials that have no group, which show an empty group name. FORN_ID
  // ties the page to the current supplier, and Prod_Id identifies each listed row.
  pgProd = new PaginaDependente(
      *this, QStringLiteral("Matérias-Primas do Fornecedor"),
      QStringLiteral(
          "select Prod.Prod_Id, Prod.Prod_Nome, GrpProd.GrpProd_Nome from Prod left join GrpProd on "
          "(GrpProd.GrpProd_Id = Prod.GrpProd_Id) where Prod.Forn_Id = :Forn_Id order by Prod.Prod_Nome"),
      QStringLiteral("FORN_ID"), QStringLiteral("Prod_Id"),
      {{QStringLiteral("PROD_NOME"), QStringLiteral("Produto")},
       {QStringLiteral("GRPPROD_NOME"), QStringLiteral("Grupo de Produtos")}});
  // A raw material included here starts with this supplier.
  pgProd->setFicha(std::make_unique<TfchProdClass>(ctx), QStringLiteral("Forn_Id; Forn_RS"));
  resize(620, 460);
  setMinimumSize(560, 420);
}

void TfchFornClass::List() const {
  cadastro::exibirLista<TlstForn>(this);
}

const QString TlstForn::kSql =
    QStringLiteral("select Forn_Id, Forn_RS, Forn_Fone, Forn_Cidade, Forn_UF from Forn order by Forn_RS");

TlstForn::TlstForn(const TNContexto& ctx, QWidget* parent) : TNdlgLista(ctx, parent) {
  // The button starts disabled; AtualizarBotoes turns it on once the edit button is on.
  btnRelatorio = new QPushButton(QStringLiteral("Relatório"), pnlDBBtn);
  btnRelatorio->setObjectName(QStringLiteral("btnRelatorio"));
  btnRelatorio->setEnabled(false);
  adicionarBotao(btnRelatorio);
  connect(btnRelatorio, &QPushButton::clicked, this, [this] {
    if (btnRelatorio->isEnabled())
      ExbRptForn(contexto(), true, cdsMestre->FieldByName(QStringLiteral("FORN_ID")).Value().toInt(), this);
  });
  // Each move of the current row re-evaluates both buttons.
  connect(cdsMestre, &TNDataSet::scrolled, this, &TlstForn::AtualizarBotoes);
}

void TlstForn::AtualizarBotoes() {
  // The base goes first, so btnEdt already holds its state for this row when it is copied.
  TNdlgLista::AtualizarBotoes();
  if (btnRelatorio)
    btnRelatorio->setEnabled(btnEdt->isEnabled());
}

void TlstForn::Preparar(const TNdlgFichaClass* ficha) {
  // The list runs kSql, ordered by company name, and uses Forn_Id as its key column.
  TNdlgLista::Preparar(QStringLiteral("Cadastro de Fornecedores"), kSql, ficha, nullptr,
                       QStringLiteral("Forn_Id"));
}

} // namespace qv
