// The Osvik SAP technical list as a user exports it from the ribbon, in both programs: the
// choice of client and solutions, the problem list that stops the export until the code is
// typed into the client and "Atualizar" finds nothing more, the file and its question.
#include "ProgramFixture.h"
#include "UiAcoes.h"

#include "exports/ExportacaoErp.h"
#include "exports/ui/TdlgAvisos_ExpCliForm.h"
#include "exports/ui/TdlgSelCliLotes.h"
#include "framework/NSimpleDataSet.h"
#include "framework/Tfm2btnHorz.h"
#include "masterdata/ui/TfchCli.h"

#include <QCheckBox>
#include <QFile>
#include <QFileDialog>
#include <QListWidget>
#include <QPushButton>
#include <QSqlError>
#include <QTemporaryDir>

using namespace qv;
using namespace qv::test;

namespace {

class ExportacaoErpNoPrograma : public ::testing::TestWithParam<const char*> {};

// The demo's first client without its corporate code, its two first solutions optimised.
void preparar(QSqlDatabase db) {
  for (const char* sql : {"update RelFormProd set RelFormProd_Qt = 10 * Prod_Id where Form_Id in (1, 2)",
                          "update Form set Form_Custo = 1000.5, Form_Preco = 1200.25, Form_OtimizStatus = 1 "
                          "where Form_Id in (1, 2)",
                          "update Cli set Cli_Cod = null where Cli_Id = 1"}) {
    QSqlQuery q(db);
    ASSERT_TRUE(q.exec(QString::fromUtf8(sql))) << q.lastError().text().toStdString();
  }
}

void marcar(TdlgSelCliLotes* d, int formId) {
  ASSERT_TRUE(d->cdsSel->Locate("FORM_ID", {formId}));
  d->cdsSel->Edit();
  d->fldSel().setValue(true);
  d->cdsSel->Post();
}

// Chooses the first client and its solutions 1 and 2, after the refusals of an empty choice.
void escolherCliente(TdlgSelCliLotes* d) {
  EXPECT_EQ(d->windowTitle(), "Exportação de Soluções do Cliente para SAP");
  Mensagem semCliente, semSolucao;
  responder(semCliente, QMessageBox::Ok);
  d->fm2btnHorz->btnOk->click();
  EXPECT_EQ(semCliente.texto, "Selecione um Cliente / Grupo de Soluções para continuar.");
  // The list follows each client chosen in the drop-down.
  escolher(d->lkpCli, 2);
  EXPECT_EQ(d->cdsSel->RecordCount(), 4);
  escolher(d->lkpCli, 1);
  EXPECT_EQ(d->lkpCli->text(), "Cooperativa Vale do Rio Claro");
  EXPECT_EQ(d->cdsSel->RecordCount(), 6);
  ASSERT_TRUE(d->cdsSel->Locate("FORM_ID", {6}));
  EXPECT_EQ(d->cdsSel->FieldByName("FORM_TIPO").DisplayText(), "Adubação");
  responder(semSolucao, QMessageBox::Ok);
  d->fm2btnHorz->btnOk->click();
  EXPECT_EQ(semSolucao.texto, "Selecione alguma Solução para continuar.");
  marcar(d, 2);
  marcar(d, 1);
  marcar(d, 3);
  // Solution 3 is not up to date: hidden by "exibir só atualizadas", it is not exported.
  d->chkAtualizadas->setChecked(true);
  EXPECT_EQ(d->cdsSel->RecordCount(), 2);
  EXPECT_EQ(d->resultado().vetId, (QList<int>{1, 2}));
  fotografar(d, QStringLiteral("dlgSelCliLotes"));
  d->fm2btnHorz->btnOk->click();
}

TEST_P(ExportacaoErpNoPrograma, TheProblemListStopsTheExportUntilTheCodeIsTyped) {
  Programa p(GetParam(), preparar);
  p.menu().show();
  QTemporaryDir pasta;
  const QString arquivo = pasta.filePath("lista.txt");

  // First run: the problem is left as it is, so nothing is written.
  Mensagem parou;
  aoMostrar<TdlgSelCliLotes>(escolherCliente);
  aoMostrar<TdlgAvisos_ExpCliForm>([&](TdlgAvisos_ExpCliForm* a) {
    EXPECT_EQ(a->erros(), 1);
    fotografar(a, QStringLiteral("dlgAvisos_%1").arg(QLatin1String(GetParam())));
    responder(parou, QMessageBox::Ok);
    a->btnFechar->click();
  });
  p.comando("actExpCliForm_OsvikSAP");
  EXPECT_EQ(parou.texto,
            "Os dados selecionados tem inconformidades. Corrija as inconformidades e tente novamente.");
  EXPECT_FALSE(QFile::exists(arquivo));

  // Second run: the code typed through the problem's line, "Atualizar" (F5) finds nothing more.
  Mensagem abrir;
  aoMostrar<TdlgSelCliLotes>(escolherCliente);
  aoMostrar<TdlgAvisos_ExpCliForm>([&](TdlgAvisos_ExpCliForm* a) {
    a->pgc->setCurrentIndex(1);
    ASSERT_GE(a->lstAvisos->count(), 2);
    EXPECT_EQ(a->lstAvisos->item(0)->text(),
              "Cliente / Grupo de Soluções: 1 clientes sem código corporativo.");
    QListWidgetItem* item = a->lstAvisos->item(1);
    EXPECT_EQ(item->text(), "* Cliente / Grupo de Soluções: Cooperativa Vale do Rio Claro");
    aoMostrar<TfchCli>([](TfchCli* f) {
      digitar(f->edtCod, "C0001");
      f->btnOk->click();
      if (f->isVisible()) {
        ADD_FAILURE() << "o cliente não foi gravado";
        f->done(QDialog::Rejected);
      }
    });
    emit a->lstAvisos->itemDoubleClicked(item);
    EXPECT_EQ(p.valor("select Cli_Cod from Cli where Cli_Id = 1").toString(), "C0001");
    EXPECT_EQ(a->erros(), 1);
    QTest::keyClick(a->lstAvisos, Qt::Key_F5);
    EXPECT_EQ(a->erros(), 0);
    EXPECT_EQ(a->lstAvisos->item(0)->text(), "Total de 0 ocorrências");
    aoMostrar<QFileDialog>([&](QFileDialog* d) {
      EXPECT_EQ(d->windowTitle(), "Salvar para arquivo texto para Osvik SAP");
      EXPECT_TRUE(d->selectedFiles().value(0).endsWith("Lista Técnica - Cooperativa Vale do Rio Claro.txt"))
          << d->selectedFiles().value(0).toStdString();
      escolherArquivo(d, arquivo);
    });
    responder(abrir, QMessageBox::No);
    a->btnFechar->click();
  });
  p.comando("actExpCliForm_OsvikSAP");
  EXPECT_EQ(abrir.texto, "Deseja abrir o arquivo de exportação?");
  QByteArray esperado;
  for (const QByteArray& l : ExportacaoErp(p.db(), 1, {1, 2}).linhas())
    esperado += l + "\r\n";
  QFile f(arquivo);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), esperado);
  EXPECT_TRUE(esperado.startsWith("CABEF01       C0001     Cooperativa Vale do Rio Claro"));
  EXPECT_EQ(esperado.count("\r\nITEM"), 13);
}

// A line break in a solution's name is a problem of the list naming the solution, and
// nothing is written; a chosen solution never optimised is a warning shown before the
// file is written, which still is, with no line for it.
TEST_P(ExportacaoErpNoPrograma, ALineBreakStopsItAndASolutionWithoutLinesIsWarned) {
  Programa p(GetParam(), [](QSqlDatabase db) {
    preparar(db);
    QSqlQuery q(db);
    ASSERT_TRUE(q.exec("update Cli set Cli_Cod = 'C0001' where Cli_Id = 1"));
    ASSERT_TRUE(q.exec("update Form set Form_Nome = 'NPK' || ascii_char(10) || 'ITEM' where Form_Id = 1"));
  });
  p.menu().show();
  QTemporaryDir pasta;
  const QString arquivo = pasta.filePath("lista.txt");
  const QString semLinhas =
      "* Formulação: " + p.valor("select Form_Nome from Form where Form_Id = 3").toString();
  const auto escolher13 = [](TdlgSelCliLotes* d) {
    escolher(d->lkpCli, 1);
    marcar(d, 1);
    marcar(d, 3);
    d->fm2btnHorz->btnOk->click();
  };
  const auto linhas = [](TdlgAvisos_ExpCliForm* a) {
    QStringList t;
    for (int i = 0; i < a->lstAvisos->count(); ++i)
      t << a->lstAvisos->item(i)->text();
    return t;
  };

  Mensagem parou;
  aoMostrar<TdlgSelCliLotes>(escolher13);
  aoMostrar<TdlgAvisos_ExpCliForm>([&](TdlgAvisos_ExpCliForm* a) {
    EXPECT_EQ(a->erros(), 1);
    const QStringList t = linhas(a);
    EXPECT_TRUE(t.contains("* Formulação: NPK[LF]ITEM (nome com caracteres de controle que o arquivo não "
                           "comporta: quebra de linha (LF))"))
        << t.join('\n').toStdString();
    EXPECT_TRUE(t.contains(semLinhas)) << t.join('\n').toStdString();
    responder(parou, QMessageBox::Ok);
    a->btnFechar->click();
  });
  p.comando("actExpCliForm_OsvikSAP");
  EXPECT_EQ(parou.texto,
            "Os dados selecionados tem inconformidades. Corrija as inconformidades e tente novamente.");
  EXPECT_FALSE(QFile::exists(arquivo));

  QSqlQuery q(p.db());
  ASSERT_TRUE(q.exec("update Form set Form_Nome = 'NPK sem quebra' where Form_Id = 1"));
  Mensagem abrir;
  bool avisou = false;
  aoMostrar<TdlgSelCliLotes>(escolher13);
  aoMostrar<TdlgAvisos_ExpCliForm>([&](TdlgAvisos_ExpCliForm* a) {
    avisou = true;
    EXPECT_EQ(a->erros(), 0);
    EXPECT_EQ(a->advertencias(), 1);
    const QStringList t = linhas(a);
    EXPECT_TRUE(t.contains(semLinhas)) << t.join('\n').toStdString();
    EXPECT_TRUE(t.contains("Total de 0 ocorrências e 1 aviso")) << t.join('\n').toStdString();
    aoMostrar<QFileDialog>([&](QFileDialog* d) { escolherArquivo(d, arquivo); });
    responder(abrir, QMessageBox::No);
    a->btnFechar->click();
  });
  p.comando("actExpCliForm_OsvikSAP");
  EXPECT_TRUE(avisou);
  EXPECT_EQ(abrir.texto, "Deseja abrir o arquivo de exportação?");
  QFile f(arquivo);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray bytes = f.readAll();
  EXPECT_EQ(bytes.count("\r\nITEM"), 6) << bytes.toStdString(); // solution 1's raw materials only
  EXPECT_EQ(bytes.count('\n'), 7);
}

INSTANTIATE_TEST_SUITE_P(Programas, ExportacaoErpNoPrograma, ::testing::Values("mosek", "glpk"));

} // namespace
