// The spreadsheets as a user writes them in both programs: a list's rows behind its access
// code, and the client solution sheet from the ribbon in both layouts, each in one of the
// two extensions; the file is read back by a spreadsheet reader.
#include "ProgramFixture.h"
#include "UiAcoes.h"

#include "../exports/planilha/LeitorPlanilha.h"
#include "exports/ui/TdlgSelCliLotes.h"
#include "framework/NSimpleDataSet.h"
#include "framework/Tfm2btnHorz.h"

#include <QFile>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlError>
#include <QTemporaryDir>
#include <QToolButton>

using namespace qv;
using namespace qv::test;

namespace {

// Each test runs once per optimiser name given at the end of the file; glpk() picks the branch
// where the two programs write different file formats.
class PlanilhaNoPrograma : public ::testing::TestWithParam<const char*> {
protected:
  // True only for the "glpk" parameter; "mosek" takes the other branch.
  bool glpk() const { return QLatin1String(GetParam()) == QLatin1String("glpk"); }
};

// Returns the file's first four bytes, enough to compare with a format signature. A file that
// cannot be opened gives an empty array, so the comparison fails instead of reading from a closed
// file.
QByteArray inicio(const QString& caminho) {
  QFile f(caminho);
  return f.open(QIODevice::ReadOnly) ? f.read(4) : QByteArray();
}

// Answers the save dialog with a file, after checking its title and suggested name.
void salvarComo(const QString& titulo, const QString& sugerido, const QString& arquivo) {
  // Captures by value because the handler runs later, from the timer, after this function has
  // returned.
  aoMostrar<QFileDialog>([=](QFileDialog* d) {
    EXPECT_EQ(d->windowTitle(), titulo);
    // value(0) gives an empty string when nothing is selected, so the check fails with the message
    // instead of indexing an empty list.
    EXPECT_TRUE(d->selectedFiles().value(0).endsWith(sugerido)) << d->selectedFiles().value(0).toStdString();
    escolherArquivo(d, arquivo);
  });
}

TEST_P(PlanilhaNoPrograma, AListsRowsGoToASpreadsheetBehindTheAccessCode) {
  Programa p(GetParam());
  p.menu().show();
  QTemporaryDir pasta;
  // One program writes Office Open XML, the other Excel 97.
  const QString arquivo = pasta.filePath(glpk() ? "nutrientes.xls" : "nutrientes.xlsx");
  Mensagem abrir;
  // Armed before the command, because the list runs modally and only the timer can reach it once
  // it shows.
  aoMostrar<TNdlgLista>([&](TNdlgLista* l) {
    // The export button stays hidden until the access code has been given.
    EXPECT_FALSE(l->spdExpExcel->isVisible());
    // PedirCodigoPlanilha opens this input dialog modally itself, so the answer has to be armed
    // before the call.
    aoMostrar<QInputDialog>([](QInputDialog* d) {
      EXPECT_EQ(d->windowTitle(), "Talvorn Software");
      d->setTextValue("Ku7,5-3");
      d->accept();
    });
    l->PedirCodigoPlanilha(); // what Ctrl+Alt+F7 runs
    ASSERT_TRUE(l->spdExpExcel->isVisible());
    // Starting from the last row makes the check after the export meaningful: the export is
    // expected to leave the current row at 0.
    l->cdsMestre->Last();
    // In both programs the suggested name is the list's title plus ".xls", even when the chosen
    // file ends in .xlsx.
    salvarComo("Exportar para planilha", l->windowTitle() + ".xls", arquivo);
    // Armed before the click. The export asks whether to open the file, and "No" keeps a viewer
    // from starting.
    responder(abrir, QMessageBox::No);
    l->spdExpExcel->click();
    EXPECT_EQ(l->cdsMestre->RecNo(), 0);
    l->reject();
  });
  // Everything the handlers above capture is filled in by the time this call returns, because they
  // run inside it.
  p.comando("actNutr");
  EXPECT_EQ(abrir.texto, "Deseja abrir o arquivo?");
  // For glpk only the file's first bytes are checked. The spreadsheet reader is used only on the
  // other program's file.
  if (glpk()) {
    EXPECT_EQ(inicio(arquivo), QByteArray("\xD0\xCF\x11\xE0")) << "Excel 97";
    return;
  }
  const QJsonObject planilha = lerPlanilha(arquivo);
  EXPECT_EQ(celula(planilha, "A1")["fundo"].toString(), "E26B0A");
  EXPECT_FALSE(celula(planilha, "A1")["v"].toString().isEmpty());
  EXPECT_EQ(celula(planilha, "A2")["fundo"].toString(), "FABF8F");
  // The data starts after two styled rows. With 10 nutrients, for example, A12 holds the last one
  // and A13 must be empty.
  const int nutrientes = p.valor("select count(*) from Nutr").toInt();
  const QString ultima = QStringLiteral("A%1").arg(nutrientes + 2);
  EXPECT_FALSE(celula(planilha, ultima.toLatin1().constData())["v"].isNull());
  EXPECT_TRUE(celula(planilha, QStringLiteral("A%1").arg(nutrientes + 3).toLatin1().constData()).isEmpty());
}

// Ticks the solution with this FORM_ID in the selection dataset by locating it, editing the row,
// setting the selection field and posting. A failed Locate ends only this helper.
void marcar(TdlgSelCliLotes* d, int formId) {
  ASSERT_TRUE(d->cdsSel->Locate("FORM_ID", {formId}));
  d->cdsSel->Edit();
  d->fldSel().setValue(true);
  d->cdsSel->Post();
}

// The demo's first client with its two first solutions optimised.
void otimizadas(QSqlDatabase db) {
  // Solutions 1 and 2 get quantity 10 × Prod_Id and proportion Prod_Id for raw materials 1, 2 and
  // 4; raw material 4, for example, gets quantity 40 and proportion 4. Cost, price and status 1
  // then mark the solutions as optimised.
  for (const char* sql : {"update RelFormProd set RelFormProd_Qt = 10 * Prod_Id, RelFormProd_Prop = Prod_Id "
                          "where Form_Id in (1, 2) and Prod_Id in (1, 2, 4)",
                          "update Form set Form_Custo = 1000.5, Form_Preco = 1200.25, Form_OtimizStatus = 1 "
                          "where Form_Id in (1, 2)"}) {
    QSqlQuery q(db);
    // A failing statement stops the preparation and reports the database's error text.
    ASSERT_TRUE(q.exec(QString::fromUtf8(sql))) << q.lastError().text().toStdString();
  }
}

TEST_P(PlanilhaNoPrograma, TheClientSolutionSheetFromTheRibbonInBothLayouts) {
  // otimizadas changes the database before the program opens it.
  Programa p(GetParam(), otimizadas);
  p.menu().show();
  QTemporaryDir pasta;
  // Each case holds a ribbon command, its dialog caption, the file to write and the expected A1
  // title. A null title marks the Excel 97 layout, which is checked only by its signature.
  struct {
    const char* comando;
    const char* caption;
    const char* arquivo;
    const char* titulo;
  } const casos[] = {
      {"actXlsCliSol", "Planilha de Soluções do Cliente", "padrao.xlsx", "Relatório de Fórmulas do Cliente"},
      {"actXlsCliSol_Osvik", "Planilha Osvik de Soluções do Cliente", "osvik.xls", nullptr},
  };
  for (const auto& c : casos) {
    // Adds the command's name to any failure reported inside this iteration.
    SCOPED_TRACE(c.comando);
    const QString arquivo = pasta.filePath(c.arquivo);
    Mensagem abrir;
    aoMostrar<TdlgSelCliLotes>([&](TdlgSelCliLotes* d) {
      EXPECT_EQ(d->windowTitle(), QString::fromUtf8(c.caption));
      escolher(d->lkpCli, 1);
      // Solution 2 is ticked before solution 1, yet the sheet still lists them as A6 and A7 below.
      marcar(d, 2);
      marcar(d, 1);
      // Both layouts suggest the same .xlsx name, built from the chosen client's name.
      salvarComo("Salvar para planilha Excel", "Soluções do cliente - Cooperativa Vale do Rio Claro.xlsx",
                 arquivo);
      responder(abrir, QMessageBox::No);
      d->fm2btnHorz->btnOk->click();
    });
    p.comando(c.comando);
    EXPECT_EQ(abrir.texto, "Deseja abrir o arquivo?");
    if (!c.titulo) {
      EXPECT_EQ(inicio(arquivo), QByteArray("\xD0\xCF\x11\xE0")) << "Excel 97";
      continue;
    }
    const QJsonObject planilha = lerPlanilha(arquivo);
    EXPECT_EQ(celula(planilha, "A1")["v"].toString(), QString::fromUtf8(c.titulo));
    EXPECT_EQ(celula(planilha, "A6")["v"].toString(), "04-14-08");
    EXPECT_EQ(celula(planilha, "A7")["v"].toString(), "08-28-16");
    // MAP (proportion 4 in both) before the sulfate (2) and urea (1).
    EXPECT_EQ(celula(planilha, "D5")["v"].toString(), "MAP 11-52");
    // 40 is 10 × Prod_Id for MAP (Prod_Id 4), as otimizadas sets it. F6's 10 is urea, Prod_Id 1,
    // two columns further on.
    EXPECT_EQ(celula(planilha, "D6")["v"].toDouble(), 40);
    EXPECT_EQ(celula(planilha, "F6")["v"].toDouble(), 10);
  }
}

// Instantiates every test of the suite once with "mosek" and once with "glpk".
INSTANTIATE_TEST_SUITE_P(Programas, PlanilhaNoPrograma, ::testing::Values("mosek", "glpk"));

} // namespace
