// What a new user reads on the screens, through the program's own start-up in both
// programs: no keys or column names, flags as boxes, nothing cut without its whole text
// at hand, and questions and refusals that name the record.
#include "ProgramFixture.h"
#include "UiAcoes.h"

#include "framework/NDBControls.h"
#include "framework/NDBGrid.h"
#include "framework/NDBLookupComboBox.h"
#include "framework/TdlgDBErro.h"
#include "masterdata/ui/TfchForn.h"
#include "masterdata/ui/TfchNutr.h"
#include "masterdata/ui/TfchProd.h"
#include "masterdata/ui/TlstProd.h"

#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QToolTip>

using namespace qv;
using namespace qv::test;

namespace {

class NovoUsuarioComo : public ::testing::TestWithParam<const char*> {};

// The tooltip a pause of the mouse over the cell shows, or empty.
QString dicaDaCelula(QTableView* grade, const QModelIndex& i) {
  QToolTip::hideText();
  QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 3000);
  const QRect r = grade->visualRect(i);
  QHelpEvent e(QEvent::ToolTip, r.center(), grade->viewport()->mapToGlobal(r.center()));
  QApplication::sendEvent(grade->viewport(), &e);
  return QToolTip::isVisible() ? QToolTip::text() : QString();
}

// The raw-material list shows its source flags as boxes, never 'T'/'F', and no box on a
// group's heading; a name cut by its column shows whole as the cell's tooltip.
TEST_P(NovoUsuarioComo, TheRawMaterialListShowsFlagsAsBoxesAndCutNamesWhole) {
  Programa p(GetParam());
  aoMostrar<TlstProd>([&](TlstProd* l) {
    TNDataSetModel* m = l->model;
    for (const char* campo : {"PROD_MACRONUTR", "PROD_MICRONUTR"}) {
      const int c = m->columnOfField(QLatin1String(campo));
      ASSERT_GE(c, 0) << campo;
      EXPECT_TRUE(ColunaSimNao(*m->fieldOfColumn(c))) << campo;
    }
    ASSERT_TRUE(l->cdsMestre->Locate(QStringLiteral("PROD_ID"), {1}));
    const int linha = l->cdsMestre->RecNo();
    // Urea is a source of macronutrients, not of micronutrients.
    EXPECT_TRUE(CelulaMarcada(m->index(linha, m->columnOfField(QStringLiteral("PROD_MACRONUTR")))));
    EXPECT_FALSE(CelulaMarcada(m->index(linha, m->columnOfField(QStringLiteral("PROD_MICRONUTR")))));
    const QModelIndex nome = m->index(linha, m->columnOfField(QStringLiteral("PROD_NOME")));
    l->show();
    l->grdMestre->setColumnWidth(nome.column(), 20);
    EXPECT_EQ(dicaDaCelula(l->grdMestre, nome).toStdString(), nome.data().toString().toStdString());
    l->grdMestre->setColumnWidth(nome.column(), 400);
    EXPECT_EQ(dicaDaCelula(l->grdMestre, nome), QString());
    fotografar(l, QStringLiteral("lstProd-%1").arg(GetParam()));
    l->reject();
  });
  p.comando("actMatPrm");
}

// A lookup's list hides its keys and is wide enough for its longest entry.
TEST_P(NovoUsuarioComo, ALookupListShowsNoKeysAndItsLongestEntryWhole) {
  Programa p(GetParam(), [](QSqlDatabase db) {
    QSqlQuery q(db);
    ASSERT_TRUE(q.exec("update Forn set Forn_RS = 'Fertilizantes Heringer Distribuidora Regional do Sul de "
                       "Minas Ltda.' where Forn_Id = 1"));
  });
  QStringList titulos;
  int larguraLista = 0, larguraTexto = 0;
  aoMostrar<TlstProd>([&](TlstProd* l) {
    ASSERT_TRUE(l->cdsMestre->Locate(QStringLiteral("PROD_ID"), {1}));
    aoMostrar<TfchProd>([&](TfchProd* f) {
      f->lkpForn->AbrirLista();
      QTableView* g = f->lkpForn->popup()->grid();
      for (int c = 0; c < g->model()->columnCount(); ++c)
        if (!g->isColumnHidden(c))
          titulos << g->model()->headerData(c, Qt::Horizontal).toString();
      const QString maior =
          QStringLiteral("Fertilizantes Heringer Distribuidora Regional do Sul de Minas Ltda.");
      larguraTexto = g->fontMetrics().horizontalAdvance(maior);
      larguraLista = g->columnWidth(static_cast<TNDataSetModel*>(g->model())->columnOfField("FORN_RS"));
      fotografar(f->lkpForn->popup(), QStringLiteral("lkpForn-%1").arg(GetParam()));
      f->lkpForn->FecharLista(false);
      f->done(QDialog::Rejected);
    });
    l->btnEdt->click();
    l->reject();
  });
  p.comando("actMatPrm");
  EXPECT_EQ(titulos, QStringList({"Fornecedor", "Cidade", "Estado"}));
  EXPECT_GE(larguraLista, larguraTexto);
}

// Deleting asks with the record's name; a raw material still in client libraries is kept,
// and the refusal says which clients hold it, in Portuguese, with codes as the user knows them.
TEST_P(NovoUsuarioComo, ARefusedDeletionNamesTheRecordAndWhoHoldsIt) {
  Programa p(GetParam());
  const QString nome = p.valor("select Prod_Nome from Prod where Prod_Id = 1").toString();
  Mensagem pergunta;
  QString detalhe, motor;
  QStringList valores;
  aoMostrar<TlstProd>([&](TlstProd* l) {
    ASSERT_TRUE(l->cdsMestre->Locate(QStringLiteral("PROD_ID"), {1}));
    responder(pergunta, QMessageBox::Ok);
    aoMostrar<TdlgDBErro>([&](TdlgDBErro* d) {
      detalhe = d->memoDicMsg->toPlainText();
      motor = d->memoMsg->toPlainText();
      for (int r = 0; r < d->grdDados->rowCount(); ++r)
        valores << d->grdDados->item(r, 0)->text() + QLatin1Char('=') + d->grdDados->item(r, 1)->text();
      d->MostrarDetalhes(true);
      fotografar(d, QStringLiteral("dlgDBErro-%1").arg(GetParam()));
      d->accept();
    });
    l->btnExc->click();
    l->reject();
  });
  p.comando("actMatPrm");
  EXPECT_EQ(pergunta.texto, QStringLiteral("Deseja excluir este registro?\nMatéria-Prima: %1").arg(nome));
  EXPECT_EQ(p.valor("select count(*) from Prod where Prod_Id = 1").toInt(), 1);
  QSqlQuery q(p.db());
  ASSERT_TRUE(q.exec("select distinct C.Cli_Nome from RelCliProd R join Cli C on C.Cli_Id = R.Cli_Id "
                     "where R.Prod_Id = 1 order by 1"));
  QStringList clientes;
  while (q.next())
    clientes << q.value(0).toString().trimmed();
  ASSERT_FALSE(clientes.isEmpty());
  const QStringList linhas = detalhe.split(QLatin1Char('\n'));
  ASSERT_EQ(linhas.size(), 2) << detalhe.toStdString();
  EXPECT_TRUE(linhas[0].startsWith("Exclusão não permitida.")) << linhas[0].toStdString();
  EXPECT_EQ(linhas[1].toStdString(),
            QStringLiteral("Clientes / Grupos de Soluções que usam este registro: %1.")
                .arg(clientes.join(", "))
                .toStdString());
  EXPECT_TRUE(
      motor.startsWith("Violação da chave estrangeira \"FK_RELCLIPROD_PROD\" na tabela \"RELCLIPROD\""))
      << motor.toStdString();
  EXPECT_TRUE(motor.endsWith("Valor da chave: (\"PROD_ID\" = 1)")) << motor.toStdString();
  EXPECT_FALSE(motor.contains("violation") || motor.contains("Problematic")) << motor.toStdString();
  EXPECT_TRUE(valores.contains("Moeda=Dolar")) << valores.join(" | ").toStdString();
}

// The colour of a nutrient group shows beside its code as soon as it is typed; the list
// shows the colour, not its code.
TEST_P(NovoUsuarioComo, ANutrientGroupsColourShowsAtOnce) {
  Programa p(GetParam());
  QColor vista;
  incluirPelaLista<TfchGrpNutr>(p.menu(), [&](TfchGrpNutr* f) {
    digitar(f->edtNome, "Foliares");
    digitar(f->edtCor, "$0000FF");
    QTest::keyClick(f->edtCor, Qt::Key_Tab);
    vista = f->lblAmostraCor->palette().color(QPalette::Window);
    fotografar(f, QStringLiteral("fchGrpNutr-cor-%1").arg(GetParam()));
  });
  p.comando("actGrpNutr");
  EXPECT_EQ(vista, QColor(255, 0, 0));
}

// A CNPJ whose check digits do not agree is warned about and kept as typed.
TEST_P(NovoUsuarioComo, ACnpjWithAWrongCheckDigitIsWarnedAboutAndKept) {
  Programa p(GetParam());
  Mensagem aviso;
  aoMostrar<TlstForn>([&](TlstForn* l) {
    aoMostrar<TfchForn>([&](TfchForn* f) {
      TNDBEdit* rs = nullptr;
      TNDBEdit* cnpj = nullptr;
      for (TNDBEdit* e : f->findChildren<TNDBEdit*>()) {
        if (e->field() && e->field()->FieldName() == "FORN_RS")
          rs = e;
        if (e->field() && e->field()->FieldName() == "FORN_CNPJ")
          cnpj = e;
      }
      ASSERT_TRUE(rs && cnpj);
      digitar(rs, "Insumos do Cerrado");
      digitar(cnpj, "11222333000182");
      responder(aviso, QMessageBox::Ok);
      f->btnOk->click();
    });
    l->btnInc->click();
    l->reject();
  });
  p.comando("actForn");
  EXPECT_TRUE(
      aviso.texto.startsWith("O CNPJ 11.222.333/0001-82 não confere com os seus dígitos verificadores."))
      << aviso.texto.toStdString();
  EXPECT_EQ(aviso.icone, QMessageBox::Warning);
  EXPECT_EQ(p.valor("select count(*) from Forn where Forn_RS = 'Insumos do Cerrado'").toInt(), 1);
}

INSTANTIATE_TEST_SUITE_P(Programas, NovoUsuarioComo, ::testing::Values("mosek", "glpk"));

} // namespace
