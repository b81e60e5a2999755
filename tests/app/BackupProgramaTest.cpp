// "Backup" and "Restaurar" of the ribbon as a user runs them: the real file dialogs and
// message boxes, answered as a user answers them.
#include "ProgramFixture.h"
#include "UiAcoes.h"

#include "frame/ArquivoCompactado.h"
#include "frame/DatabaseCopier.h"
#include "frame/SqlTrace.h"

#include <QDir>
#include <QFileDialog>
#include <QSqlRecord>
#include <QTemporaryDir>

using namespace qv;
using namespace qv::test;

namespace {

// Each test runs once for each of the two program names listed at the end, passed to Programa.
class BackupNoPrograma : public ::testing::TestWithParam<const char*> {};

QStringList dados(const QSqlDatabase& db) {
  return test::todasAsLinhas(db);
}

// Answers the next file dialog with a path; `titulo` and `proposto` receive what it showed.
void aoEscolherArquivo(QString& titulo, QString& proposto, const QString& caminho,
                       const std::function<void()>& depois) {
  // titulo and proposto are captured by reference and must outlive the dialog, as the tests'
  // locals do. caminho and depois are copied, since the handler runs after this call returns, when
  // the program shows the dialog.
  aoMostrar<QFileDialog>([&titulo, &proposto, caminho, depois](QFileDialog* d) {
    titulo = d->windowTitle();
    proposto = d->selectedFiles().value(0);
    // depois runs before the path is chosen, so it can queue handlers for the windows that the
    // choice leads to.
    if (depois)
      depois();
    escolherArquivo(d, caminho);
  });
}

} // namespace

TEST_P(BackupNoPrograma, BackupThenRestoreOverTheCurrentDatabase) {
  Programa p(GetParam());
  const QString banco = p.db().databaseName();
  const QStringList antes = dados(p.db());
  // The dialog's proposed folder must be this backup folder under the database folder.
  const QString dirBackup = p.app().dtm().folders().dirDB + "backup/";
  ASSERT_TRUE(p.menu().action("actBackupDB")->isVisible());
  ASSERT_TRUE(p.menu().action("actRestoreDB")->isVisible());

  QString titulo, proposto;
  Mensagem concluido;
  const QString arquivo = dirBackup + "copia.qv1dbz";
  // The completion message is queued inside the file-dialog handler, before the program can show
  // it.
  aoEscolherArquivo(titulo, proposto, arquivo, [&] { responder(concluido, QMessageBox::Ok); });
  p.comando("actBackupDB");
  EXPECT_EQ(titulo, "Selecione o local e o nome do arquivo de destino");
  EXPECT_TRUE(QFileInfo(proposto).fileName().startsWith("test ")) << proposto.toStdString();
  EXPECT_EQ(QFileInfo(proposto).absolutePath() + '/', dirBackup);
  EXPECT_EQ(concluido.texto, "Backup concluído.");
  ASSERT_TRUE(QFileInfo::exists(arquivo));

  QSqlQuery q(p.db());
  ASSERT_TRUE(q.exec("delete from RelFormProd"));
  p.db().close(); // the test's own connection: the program's is the only one left
  QString tituloOrigem, tituloDestino, destinoProposto, origemProposta;
  Mensagem pergunta, renomeado;
  // The nested handlers follow the order in which the restore shows its windows: the source file,
  // the destination file, and then the replace question, whose Yes leads to the rename notice.
  aoEscolherArquivo(tituloOrigem, origemProposta, arquivo, [&] {
    aoEscolherArquivo(tituloDestino, destinoProposto, banco, [&] {
      aoMostrar<QMessageBox>([&](QMessageBox* box) {
        pergunta = {box->text(), box->icon(), box->standardButtons()};
        responder(renomeado, QMessageBox::Ok);
        // The rename notice is queued before the click because it appears while Yes is being
        // handled.
        box->button(QMessageBox::Yes)->click();
      });
    });
  });
  p.comando("actRestoreDB");
  EXPECT_EQ(tituloOrigem, "Selecione o local e o nome do arquivo de origem");
  EXPECT_EQ(tituloDestino, "Selecione o nome e local do banco de dados restaurado");
  EXPECT_EQ(destinoProposto, banco);
  EXPECT_EQ(pergunta.texto, "Deseja substituir o banco de dados atual?");
  EXPECT_EQ(pergunta.icone, QMessageBox::Warning);
  // Exactly one test_*.fdb in the backup folder is the replaced database, kept under that name;
  // the notice must give that full path.
  const QStringList guardados = QDir(dirBackup).entryList({"test_*.fdb"}, QDir::Files);
  ASSERT_EQ(guardados.size(), 1);
  EXPECT_EQ(
      renomeado.texto,
      QStringLiteral("O banco de dados antigo foi renomeado para \"%1\"").arg(dirBackup + guardados.first()));
  EXPECT_TRUE(p.app().dtm().connected());
  // Both the program's connection and the reopened test connection see the backed-up rows again,
  // so the deleted RelFormProd rows are back.
  EXPECT_EQ(dados(p.app().dtm().sqlCon()), antes);
  ASSERT_TRUE(p.db().open());
  EXPECT_EQ(dados(p.db()), antes);
}

// A backup of an older schema is restored, and the user is told it needs the conversion
// that the program offers when it opens it.
TEST_P(BackupNoPrograma, AnOlderSchemaIsRestoredWithItsConversionTold) {
  Programa p(GetParam());
  QTemporaryDir dir;
  const QString arquivo = dir.filePath("antigo.qv1dbz");
  {
    // Making GET_SYSCONFIG return 1.2.0 gives this fresh database an older schema version. The
    // database is closed before it is packed.
    FreshDatabase velho;
    QSqlQuery q(velho.db());
    ASSERT_TRUE(Sql::execDirect(q, "CREATE OR ALTER PROCEDURE GET_SYSCONFIG (PARAM VARCHAR(60)) RETURNS "
                                   "(VALOR VARCHAR(255)) AS BEGIN VALOR = '1.2.0'; SUSPEND; END"));
    velho.db().close();
    ArquivoCompactado::compactar(velho.path(), "Quorvane.fdb", arquivo);
  }
  const QString destino = dir.filePath("restaurado.fdb");
  QString tituloOrigem, origemProposta, tituloDestino, destinoProposto;
  Mensagem aviso;
  aoEscolherArquivo(tituloOrigem, origemProposta, arquivo, [&] {
    // The destination is a new file in the temporary folder, so the next message box is the
    // version notice, answered with Ok.
    aoEscolherArquivo(tituloDestino, destinoProposto, destino, [&] { responder(aviso, QMessageBox::Ok); });
  });
  p.comando("actRestoreDB");
  EXPECT_TRUE(aviso.texto.startsWith("O backup contém um banco de dados do Quorvane da versão 1.2.0; este "
                                     "programa usa a versão 1.4.6. Ele será restaurado"))
      << aviso.texto.toStdString();
  EXPECT_EQ(aviso.icone, QMessageBox::Information);
  EXPECT_TRUE(QFile::exists(destino));
}

// A name typed without extension is asked about as the file it becomes; "Não" brings the
// dialog back with that name and keeps the file. The database itself is refused there.
TEST_P(BackupNoPrograma, TheQuestionNamesTheFileWithItsExtension) {
  Programa p(GetParam());
  const QString banco = p.db().databaseName();
  const QStringList antes = dados(p.db());
  const QString dirBackup = p.app().dtm().folders().dirDB + "backup/";
  const QString existente = dirBackup + "X.qv1dbz";
  {
    // An earlier backup named X.qv1dbz already exists, so typing X without the extension must lead
    // to the replace question.
    ASSERT_TRUE(QDir().mkpath(dirBackup));
    QFile f(existente);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("backup de ontem");
  }
  QString titulo, proposto, propostoDeNovo, tituloDeNovo;
  Mensagem pergunta, recusa;
  aoEscolherArquivo(titulo, proposto, dirBackup + "X", [&] {
    aoMostrar<QMessageBox>([&](QMessageBox* box) {
      pergunta = {box->text(), box->icon(), box->standardButtons()};
      // After No the file dialog returns. Choosing the live database there is refused with an
      // error, and the third file dialog is rejected to end the backup.
      aoEscolherArquivo(tituloDeNovo, propostoDeNovo, banco, [&] {
        responder(recusa, QMessageBox::Ok);
        aoMostrar<QFileDialog>([](QFileDialog* d) { d->reject(); });
      });
      // No is clicked only after the handlers for the returning dialog are queued.
      box->button(QMessageBox::No)->click();
    });
  });
  p.comando("actBackupDB");
  EXPECT_EQ(pergunta.texto, QStringLiteral("O arquivo \"%1\" já existe.\nDeseja substituí-lo?").arg(existente));
  EXPECT_EQ(pergunta.botoes, QMessageBox::Yes | QMessageBox::No);
  EXPECT_EQ(tituloDeNovo, titulo);
  EXPECT_EQ(propostoDeNovo, existente);
  EXPECT_EQ(recusa.icone, QMessageBox::Critical);
  EXPECT_TRUE(recusa.texto.contains("é o banco de dados em uso")) << recusa.texto.toStdString();
  QFile f(existente);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // The old content and a folder holding only X.qv1dbz show that nothing was written.
  EXPECT_EQ(f.readAll(), "backup de ontem");
  EXPECT_EQ(QDir(dirBackup).entryList(QDir::Files), QStringList{"X.qv1dbz"});
  EXPECT_EQ(dados(p.db()), antes);
}

INSTANTIATE_TEST_SUITE_P(Programas, BackupNoPrograma, ::testing::Values("mosek", "glpk"));
