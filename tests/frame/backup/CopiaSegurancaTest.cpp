#include "AmbientePrograma.h"

#include "data/EUserException.h"
#include "data/ScriptedPrompter.h"
#include "frame/ArquivoCompactado.h"
#include "frame/CabecalhoFdb.h"
#include "frame/CopiaDeTrabalho.h"
#include "frame/CopiaSeguranca.h"
#include "frame/DatabaseCopier.h"
#include "frame/FirebirdEnvironment.h"
#include "frame/Settings.h"
#include "frame/SqlTrace.h"
#include "frame/Tdtm.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QSettings>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryFile>
#include <archive.h>
#include <archive_entry.h>
#include <gtest/gtest.h>
#include <locale.h>
#include <sys/stat.h>

using namespace qv;

namespace {

// The program's environment over a database of the test's, with its data module connected.
struct Programa : test::AmbientePrograma {
  std::unique_ptr<Tdtm> dtm;

  explicit Programa(const QString& database)
      : AmbientePrograma(database), dtm(std::make_unique<Tdtm>(folders, settings, prompter, false)) {
    dtm->sqlCon();
  }
  CopiaSeguranca copia() { return CopiaSeguranca(*dtm, settings, prompter); }
};

QStringList dados(const QSqlDatabase& db) {
  return test::todasAsLinhas(db);
}

QStringList dadosDe(const QString& arquivo) {
  const QString nome = QStringLiteral("dados_de");
  QStringList d;
  {
    QSqlDatabase db = test::openConnection(arquivo, nome);
    d = dados(db);
    db.close();
  }
  QSqlDatabase::removeDatabase(nome);
  return d;
}

QByteArray conteudo(const QString& arquivo) {
  QFile f(arquivo);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void gravar(const QString& arquivo, const QByteArray& bytes) {
  QFile f(arquivo);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

QStringList arquivosEm(const QString& pasta) {
  return QDir(pasta).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// Another program attached to the database for as long as this lives: the engine's own
// isql, with the program's lock and configuration folders.
class OutroPrograma {
public:
  explicit OutroPrograma(const QString& banco) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("FIREBIRD_LOCK", FirebirdEnvironment::lockFolder());
    env.insert("FIREBIRD", FirebirdEnvironment::configFolder());
    m_p.setProcessEnvironment(env);
    m_p.setProcessChannelMode(QProcess::MergedChannels);
    m_p.start("isql-fb", {"-q", "-u", "SYSDBA", "-p", "x", banco});
    m_p.write("select 'LIGADO' from rdb$database;\n");
    while (!m_p.readAll().contains("LIGADO") && m_p.waitForReadyRead(20000)) {
    }
  }
  ~OutroPrograma() {
    m_p.closeWriteChannel();
    m_p.waitForFinished(20000);
  }

private:
  QProcess m_p;
};

// Under the C locale, as a program started with LC_ALL=C runs.
class LocaleC {
public:
  LocaleC() : m_c(newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr))), m_antes(uselocale(m_c)) {}
  ~LocaleC() {
    uselocale(m_antes);
    freelocale(m_c);
  }

private:
  locale_t m_c;
  locale_t m_antes;
};

QByteArray aleatorio(int tamanho) {
  QByteArray b(tamanho, Qt::Uninitialized);
  QRandomGenerator gerador(7);
  for (char& c : b)
    c = static_cast<char>(gerador.bounded(8) + 'a'); // compressible, as a database is
  return b;
}

// An archive of several entries, as one made by hand may be.
void compactarVarios(const QString& destino, const QList<QPair<QString, QByteArray>>& entradas) {
  archive* a = archive_write_new();
  archive_write_set_format_7zip(a);
  ASSERT_EQ(archive_write_open_filename(a, QFile::encodeName(destino).constData()), ARCHIVE_OK);
  for (const auto& [nome, bytes] : entradas) {
    archive_entry* e = archive_entry_new();
    archive_entry_set_pathname(e, nome.toUtf8().constData());
    archive_entry_set_filetype(e, AE_IFREG);
    archive_entry_set_perm(e, 0600);
    archive_entry_set_size(e, bytes.size());
    EXPECT_EQ(archive_write_header(a, e), ARCHIVE_OK);
    EXPECT_EQ(archive_write_data(a, bytes.constData(), static_cast<size_t>(bytes.size())), bytes.size());
    archive_entry_free(e);
  }
  EXPECT_EQ(archive_write_close(a), ARCHIVE_OK);
  archive_write_free(a);
}

} // namespace

TEST(ArquivoCompactado, KeepsTheEntryByteForByteUnderAnyLocale) {
  const LocaleC c;
  QTemporaryDir dir;
  const QString origem = dir.path() + "/origem.bin";
  const QByteArray bytes = aleatorio(3 << 20);
  gravar(origem, bytes);
  const QString arquivo = dir.path() + "/cópia.qv1dbz";
  gravar(arquivo, "versão anterior");
  QList<int> andamento;
  ArquivoCompactado::compactar(origem, "Ação.fdb", arquivo, [&](int p) { andamento << p; });
  EXPECT_TRUE(conteudo(arquivo).startsWith(QByteArray("7z\xBC\xAF\x27\x1C", 6)));
  EXPECT_LT(QFileInfo(arquivo).size(), bytes.size() / 2);
  ASSERT_FALSE(andamento.isEmpty());
  EXPECT_EQ(andamento.last(), 100);
  EXPECT_EQ(ArquivoCompactado::entradas(arquivo), QStringList{"Ação.fdb"});
  const QString extraido = dir.path() + "/extraído.fdb";
  ArquivoCompactado::extrair(arquivo, "Ação.fdb", extraido);
  EXPECT_TRUE(conteudo(extraido) == bytes);
  EXPECT_EQ(arquivosEm(dir.path()), (QStringList{"cópia.qv1dbz", "extraído.fdb", "origem.bin"}));
}

TEST(ArquivoCompactado, AFailedArchiveLeavesTheFileThatWasThere) {
  QTemporaryDir dir;
  const QString arquivo = dir.path() + "/b.qv1dbz";
  gravar(arquivo, "anterior");
  EXPECT_THROW(ArquivoCompactado::compactar(dir.path() + "/nao-existe.fdb", "x.fdb", arquivo),
               EUserException);
  EXPECT_EQ(conteudo(arquivo), QByteArray("anterior"));
  EXPECT_EQ(arquivosEm(dir.path()), QStringList{"b.qv1dbz"});
}

TEST(CopiaSeguranca, NamesOfTheArchiveAndOfTheReplacedDatabase) {
  const QDateTime agora(QDate(2024, 3, 5), QTime(14, 7));
  EXPECT_EQ(CopiaSeguranca::nomeProposto("/home/u/Documents/Quorvane/DB/Quorvane.fdb", agora),
            "Quorvane 20240305 1407.qv1dbz");
  QTemporaryDir dir;
  const QString pasta = dir.path() + '/';
  const QDateTime depois(QDate(2024, 3, 5), QTime(14, 15));
  EXPECT_EQ(CopiaSeguranca::NomeBackupAntigo("/x/Quorvane.fdb", pasta, depois),
            pasta + "Quorvane_20240305_1415.fdb");
  gravar(pasta + "Quorvane_20240305_1415.fdb", "ocupado");
  EXPECT_EQ(CopiaSeguranca::NomeBackupAntigo("/x/Quorvane.fdb", pasta, depois),
            pasta + "Quorvane_20240305_1415_2.fdb");
}

// The copy is taken under the engine's backup lock while another program holds the
// database; the archive's entry is an ordinary database with the same data. Restoring it
// over the current database is refused while that program holds it, and afterwards keeps
// the old file in the backup folder and reconnects to the restored one.
TEST(CopiaSeguranca, BackupWhileAnotherProgramWorksThenRestoreOverTheCurrentDatabase) {
  test::FreshDatabase fx(true);
  const QString banco = fx.path();
  QSqlQuery q(fx.db());
  ASSERT_TRUE(q.exec("update Emp set Emp_RS = 'Antes do backup'"));
  Programa p(banco);
  const QStringList antes = dados(fx.db());
  const QString arquivo = p.copia().dirBackup() + "copia.qv1dbz";
  {
    const OutroPrograma outro(banco);
    p.copia().backup(arquivo);
    EXPECT_FALSE(p.dtm->connected());
    ASSERT_TRUE(q.exec("delete from RelFormProd"));
    ASSERT_TRUE(q.exec("update Emp set Emp_RS = 'Depois do backup'"));
    EXPECT_EQ(CopiaSeguranca::entradaDoBanco(arquivo), "test.fdb");
    QTemporaryDir dir;
    const QString extraido = dir.path() + "/test.fdb";
    ArquivoCompactado::extrair(arquivo, "test.fdb", extraido);
    EXPECT_FALSE(CabecalhoFdb::marcaBackup(extraido));
    EXPECT_EQ(dadosDe(extraido), antes);

    fx.db().close(); // the test's own connection is not another program
    p.dtm->sqlCon();
    p.prompter.push(arquivo);
    p.prompter.push(banco);
    p.prompter.push(true);
    EXPECT_THROW(p.copia().actRestoreDB(), EUserException);
    EXPECT_TRUE(p.dtm->connected());
    EXPECT_EQ(arquivosEm(p.copia().dirBackup()), QStringList{"copia.qv1dbz"});
  }
  EXPECT_NE(dadosDe(banco), antes);
  p.prompter.clearShown();
  p.prompter.push(arquivo);
  p.prompter.push(banco);
  p.prompter.push(true);
  ASSERT_TRUE(p.copia().actRestoreDB());
  ASSERT_EQ(p.prompter.shown().size(), 4);
  EXPECT_EQ(p.prompter.shown()[2].text, "Deseja substituir o banco de dados atual?");
  const QStringList guardados = arquivosEm(p.copia().dirBackup());
  ASSERT_EQ(guardados.size(), 2);
  const QString antigo = p.copia().dirBackup() + guardados.last();
  EXPECT_TRUE(guardados.last().startsWith("test_")) << guardados.join(' ').toStdString();
  EXPECT_EQ(p.prompter.shown()[3].text,
            QStringLiteral("O banco de dados antigo foi renomeado para \"%1\"").arg(antigo));
  EXPECT_TRUE(p.dtm->connected());
  EXPECT_EQ(dados(p.dtm->sqlCon()), antes);
  EXPECT_NE(dadosDe(antigo), antes);
  EXPECT_EQ(arquivosEm(fx.folder()), QStringList{"test.fdb"});
}

TEST(CopiaSeguranca, RestoreToANewNameKeepsTheCurrentDatabaseInUse) {
  test::FreshDatabase fx(true);
  Programa p(fx.path());
  const QString arquivo = p.copia().dirBackup() + "b.qv1dbz";
  p.copia().backup(arquivo);
  p.dtm->sqlCon(); // as the next data access does
  QTemporaryDir dir;
  const QString novo = dir.path() + "/Restaurado";
  p.prompter.push(arquivo);
  p.prompter.push(novo);
  ASSERT_TRUE(p.copia().actRestoreDB());
  EXPECT_EQ(p.prompter.shown().size(), 2); // the two dialogs, no question
  EXPECT_TRUE(p.dtm->connected());
  EXPECT_EQ(p.dtm->databaseReference(), fx.path());
  EXPECT_EQ(dadosDe(novo + ".fdb"), dados(fx.db()));
  EXPECT_EQ(arquivosEm(dir.path()), QStringList{"Restaurado.fdb"});
}

// A damaged or foreign archive is refused with a message; the database, the connection and
// the folders stay as they were.
TEST(CopiaSeguranca, ArchivesThatAreNotBackupsAreRefusedWithNothingChanged) {
  test::FreshDatabase fx(true);
  Programa p(fx.path());
  const QString pasta = p.copia().dirBackup();
  const QString bom = pasta + "bom.qv1dbz";
  p.copia().backup(bom);
  p.dtm->sqlCon();
  const QByteArray bytes = conteudo(bom);
  gravar(pasta + "truncado.qv1dbz", bytes.left(bytes.size() / 2));
  gravar(pasta + "texto.qv1dbz", "Isto é só um texto.\n");
  gravar(pasta + "nao-banco.fdb", aleatorio(200000));
  ArquivoCompactado::compactar(pasta + "nao-banco.fdb", "nao-banco.fdb", pasta + "estranho.qv1dbz");
  compactarVarios(pasta + "dois.qv1dbz", {{"test.fdb", aleatorio(1000)}, {"outro.fdb", aleatorio(1000)}});
  const QStringList antes = dados(fx.db());
  const QStringList pastaAntes = arquivosEm(pasta);
  const struct {
    const char* nome;
    bool lido; // the archive reads and its entry is only found wanting once unpacked
    const char* mensagem;
  } casos[] = {{"truncado.qv1dbz", false, "não é um backup do Quorvane"},
               {"texto.qv1dbz", false, "não é um backup do Quorvane"},
               {"estranho.qv1dbz", true, "não contém um banco de dados do Quorvane"},
               {"dois.qv1dbz", false, "contém 2 bancos de dados (test.fdb, outro.fdb)"}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    p.prompter.push(pasta + c.nome);
    if (c.lido) {
      p.prompter.push(fx.path());
      p.prompter.push(true);
    }
    try {
      p.copia().actRestoreDB();
      ADD_FAILURE() << "restored";
    } catch (const EUserException& e) {
      EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.mensagem))) << e.message().toStdString();
    }
    EXPECT_EQ(p.prompter.pendingAnswers(), 0);
    EXPECT_TRUE(p.dtm->connected());
    EXPECT_EQ(dados(fx.db()), antes);
    EXPECT_EQ(arquivosEm(pasta), pastaAntes);
    EXPECT_EQ(arquivosEm(fx.folder()), QStringList{"test.fdb"});
  }
}

namespace {

struct Saida {
  int codigo = -1;
  QString texto;
};

// quorvane-cli under the C locale, in the test's home.
Saida cli(const QStringList& argumentos) {
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("LC_ALL", "C");
  p.setProcessEnvironment(env);
  p.setProcessChannelMode(QProcess::MergedChannels);
  p.start(test::binDir() + "/quorvane-cli", argumentos);
  if (!p.waitForFinished(120000))
    return {};
  return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2, QString::fromUtf8(p.readAll())};
}

// The program's home and a copy of the demo database in a folder of the test's.
struct BancoDaLinhaDeComando {
  test::TempHome home;
  Folders folders = Folders::compute(test::binDir());
  test::FreshDatabase fx{true};
  QTemporaryDir dir;
  QString banco = dir.path() + "/Quorvane.fdb";
  bool copiado = QFile::copy(fx.path(), banco);
};

} // namespace

// Under the C locale the engine cannot open a database whose path has accents; the
// archive's own name has them here.
TEST(CopiaSeguranca, CommandLineBackupAndRestoreUnderTheCLocale) {
  const BancoDaLinhaDeComando b;
  ASSERT_TRUE(b.copiado);
  const QString& banco = b.banco;
  const QString pasta = b.dir.path();
  const QStringList antes = dados(b.fx.db());
  const QString arquivo = pasta + "/cópia.qv1dbz";

  Saida s = cli({"--db", banco, "backup", "--out", arquivo});
  ASSERT_EQ(s.codigo, 0) << s.texto.toStdString();
  EXPECT_TRUE(s.texto.contains("Backup concluído")) << s.texto.toStdString();
  EXPECT_EQ(ArquivoCompactado::entradas(arquivo), QStringList{"Quorvane.fdb"});

  s = cli({"--db", banco, "restore", arquivo, "--to", pasta + "/novo.fdb"});
  ASSERT_EQ(s.codigo, 0) << s.texto.toStdString();
  EXPECT_EQ(dadosDe(pasta + "/novo.fdb"), antes);

  {
    QSqlDatabase db = test::openConnection(banco, "alterar");
    QSqlQuery q(db);
    ASSERT_TRUE(q.exec("delete from RelFormProd"));
    db.close();
  }
  QSqlDatabase::removeDatabase("alterar");
  const QStringList alterado = dadosDe(banco);
  s = cli({"--db", banco, "restore", arquivo});
  EXPECT_EQ(s.codigo, 1);
  EXPECT_TRUE(s.texto.contains("--replace")) << s.texto.toStdString();
  gravar(pasta + "/texto.qv1dbz", "não é um arquivo compactado\n");
  s = cli({"--db", banco, "restore", pasta + "/texto.qv1dbz", "--replace"});
  EXPECT_EQ(s.codigo, 1);
  EXPECT_TRUE(s.texto.contains("não é um backup do Quorvane")) << s.texto.toStdString();
  EXPECT_EQ(dadosDe(banco), alterado);

  s = cli({"--db", banco, "restore", arquivo, "--replace"});
  ASSERT_EQ(s.codigo, 0) << s.texto.toStdString();
  EXPECT_TRUE(s.texto.contains("O banco de dados antigo foi renomeado para")) << s.texto.toStdString();
  EXPECT_EQ(dadosDe(banco), antes);
  const QStringList guardados = arquivosEm(b.folders.dirDB + "backup");
  ASSERT_EQ(guardados.size(), 1);
  EXPECT_TRUE(guardados.first().startsWith("Quorvane_"));
  EXPECT_EQ(dadosDe(b.folders.dirDB + "backup/" + guardados.first()), alterado);
}

// Every --out is refused at once, with nothing written and exit 1, when it names the database
// (also through a link), another database, or what is not a regular file; a restore never
// takes the place of a folder.
TEST(CopiaSeguranca, CommandLineRefusesTargetsThatWouldBeDestroyed) {
  const BancoDaLinhaDeComando b;
  ASSERT_TRUE(b.copiado);
  const QString& banco = b.banco;
  const QString pasta = b.dir.path();
  const QByteArray antes = conteudo(banco);
  const QString atalho = pasta + "/atalho.qv1dbz";
  ASSERT_TRUE(QFile::link(banco, atalho));
  const QString outro = pasta + "/outro.pdf";
  ASSERT_TRUE(QFile::copy(banco, outro));
  const QString fila = pasta + "/fila.txt";
  ASSERT_EQ(::mkfifo(QFile::encodeName(fila).constData(), 0600), 0);
  const QString umaPasta = pasta + "/pasta.xlsx";
  ASSERT_TRUE(QDir().mkpath(umaPasta + "/dentro"));
  const QString cliente = "Cooperativa Vale do Rio Claro";
  struct {
    QStringList args;
    const char* mensagem;
  } const casos[] = {
      {{"backup", "--out", banco}, "é o banco de dados em uso"},
      {{"backup", "--out", atalho}, "é o banco de dados em uso"},
      {{"backup", "--out", "/dev/null"}, "é um dispositivo"},
      {{"backup", "--out", fila}, "é um FIFO"},
      {{"report", "analitico", "--forms", "1", "--out", outro}, "é um banco de dados do Firebird"},
      {{"export-erp", "--client", cliente, "--out", banco}, "é o banco de dados em uso"},
      {{"export-sheet", "--client", cliente, "--out", umaPasta}, "é uma pasta"},
  };
  for (const auto& c : casos) {
    const Saida s = cli(QStringList{"--db", banco} + c.args);
    EXPECT_EQ(s.codigo, 1) << s.texto.toStdString();
    EXPECT_TRUE(s.texto.contains(QString::fromUtf8(c.mensagem))) << s.texto.toStdString();
  }
  EXPECT_EQ(conteudo(banco), antes);
  EXPECT_EQ(conteudo(outro), antes);
  EXPECT_TRUE(QFileInfo(fila).exists() && !QFileInfo(fila).isFile());
  EXPECT_TRUE(QFileInfo(atalho).isSymLink());

  const QString arquivo = pasta + "/copia.qv1dbz";
  ASSERT_EQ(cli({"--db", banco, "backup", "--out", arquivo}).codigo, 0);
  const QStringList guardadosAntes = arquivosEm(b.folders.dirDB + "backup");
  const Saida s = cli({"--db", banco, "restore", arquivo, "--to", umaPasta, "--replace"});
  EXPECT_EQ(s.codigo, 1) << s.texto.toStdString();
  EXPECT_TRUE(s.texto.contains("é uma pasta")) << s.texto.toStdString();
  EXPECT_TRUE(QFileInfo(umaPasta + "/dentro").isDir());
  EXPECT_EQ(arquivosEm(b.folders.dirDB + "backup"), guardadosAntes);
  EXPECT_EQ(QDir(b.folders.dirDB + "backup").entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList());
  EXPECT_EQ(QDir(pasta).entryList({".restauro-*"}, QDir::Files | QDir::Hidden), QStringList());
}

namespace {

// An archive of a database of an older schema, taken from the current one with its stored
// version changed as that schema had it: no version procedure at all in the first one.
QString arquivoDeVersao(const QString& versao, const QString& pasta) {
  test::FreshDatabase velho(true);
  {
    QSqlQuery q(velho.db());
    const QString sql =
        versao == "1.0.0" ? QStringLiteral("DROP PROCEDURE GET_SYSCONFIG")
                          : QStringLiteral("CREATE OR ALTER PROCEDURE GET_SYSCONFIG (PARAM VARCHAR(60)) "
                                           "RETURNS (VALOR VARCHAR(255)) AS BEGIN VALOR = '%1'; SUSPEND; END")
                                .arg(versao);
    EXPECT_TRUE(Sql::execDirect(q, sql)) << sql.toStdString();
  }
  velho.db().close();
  const QString arquivo = pasta + "versao " + versao + ".qv1dbz";
  ArquivoCompactado::compactar(velho.path(), "Quorvane.fdb", arquivo);
  return arquivo;
}

} // namespace

// A backup of an older schema is a Quorvane database: it is restored and the user is told
// that it needs the conversion the program offers when it opens it; over the current
// database that offer follows at once, as at every connection.
TEST(CopiaSeguranca, AnOlderSchemaIsRestoredAndItsConversionTold) {
  test::FreshDatabase fx(true);
  Programa p(fx.path());
  const QString pasta = p.copia().dirBackup();
  const struct {
    const char* versao;
    bool sobreOAtual;
  } casos[] = {{"1.0.0", false}, {"1.2.0", true}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.versao);
    const QString arquivo = arquivoDeVersao(c.versao, pasta);
    QTemporaryDir dir;
    const QString destino = c.sobreOAtual ? fx.path() : dir.path() + "/restaurado.fdb";
    p.prompter.clearShown();
    p.prompter.push(arquivo);
    p.prompter.push(destino);
    if (c.sobreOAtual) {
      fx.db().close();        // the test's own connection is not another program
      p.prompter.push(true);  // replace the current database
      p.prompter.push(false); // not converted now
    }
    ASSERT_TRUE(p.copia().actRestoreDB());
    EXPECT_EQ(p.prompter.pendingAnswers(), 0);
    QStringList textos;
    for (const auto& m : p.prompter.shown())
      textos << m.kind + ": " + m.text;
    EXPECT_TRUE(textos.contains(
        QStringLiteral("information: O backup contém um banco de dados do Quorvane da versão %1; este "
                       "programa usa a versão 1.4.6. Ele será restaurado em \"%2\" como está e precisa ser "
                       "convertido: ao abri-lo, o programa oferece a conversão, que guarda a versão anterior "
                       "na pasta \"backup\" ao lado dele.")
            .arg(c.versao, destino)))
        << textos.join('\n').toStdString();
    EXPECT_TRUE(QFile::exists(destino));
    EXPECT_EQ(textos.filter("Versão encontrada: [" + QString(c.versao) + "]").size(), c.sobreOAtual ? 1 : 0)
        << textos.join('\n').toStdString();
  }
}

// A backup killed half-way leaves its working copy of the database in the temp folder: the
// next program to start removes it, but never the copy of a backup that still runs.
TEST(CopiaSeguranca, TheNextStartRemovesTheCopiesOfKilledBackups) {
  test::TempHome home;
  const Folders folders = Folders::compute(test::binDir());
  ASSERT_TRUE(QDir().mkpath(folders.dirTemp));
  const QString largada = folders.dirTemp + "backup-Ab12Cd.fdb";
  gravar(largada, aleatorio(100000));
  QTemporaryFile emCurso(folders.dirTemp + CopiaDeTrabalho::kModelo);
  ASSERT_TRUE(emCurso.open());
  ASSERT_TRUE(CopiaDeTrabalho::travar(emCurso));
  const QString alheio = folders.dirTemp + "grafico.png";
  gravar(alheio, "outro arquivo de trabalho");
  test::FreshDatabase fx(true);
  const Saida s = cli({"--db", fx.path(), "info"});
  ASSERT_EQ(s.codigo, 0) << s.texto.toStdString();
  EXPECT_FALSE(QFile::exists(largada));
  EXPECT_TRUE(QFile::exists(emCurso.fileName()));
  EXPECT_TRUE(QFile::exists(alheio));
}
