// bench_backup [--mb N]: a database of N MB (100 by default: the demonstration data and a
// table of wordy rows, as notes and descriptions fill a real one), then its backup into an
// archive and its restore to a new name, each against a plain copy of the file. Prints
// the times, the ratios to the copy and the archive's size.
#include "data/Prompter.h"
#include "frame/CopiaSeguranca.h"
#include "frame/DatabaseCreator.h"
#include "frame/Folders.h"
#include "frame/Settings.h"
#include "frame/SqlTrace.h"
#include "frame/Tdtm.h"
#include "frame/Transaction.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSettings>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// The same user and password create the database, fill it and open it for the backup.
const QString kUsuario = QStringLiteral("SYSDBA");
const QString kSenha = QStringLiteral("pinecloud");

// Builds a row of 40 to 119 words, because bounded(80) yields 0 to 79; about one word in six is a
// number between 0.00 and 999.99.
QString linha(QRandomGenerator& g) {
  static const QStringList palavras =
      QStringLiteral(
          "ureia cloreto potássio superfosfato simples triplo sulfato amônio nitrato cálcio magnésio boro "
          "zinco "
          "cobre manganês molibdênio fórmula adubação cliente fornecedor tonelada quilograma preço custo "
          "margem "
          "safra soja milho café cana algodão laranja pastagem análise solo garantia mínima lote entrega")
          .split(' ');
  QStringList p;
  const int n = 40 + static_cast<int>(g.bounded(80));
  for (int i = 0; i < n; ++i)
    p << (g.bounded(6) == 0 ? QString::number(g.bounded(100000) / 100.0, 'f', 2)
                            : palavras.at(g.bounded(palavras.size())));
  return p.join(' ');
}

// Adds rows until the file reaches the given size, checking it between batches of 5000 rows, so
// the result can exceed the target by up to one batch.
void encher(const QString& banco, qint64 bytes) {
  {
    QSqlDatabase db = qv::Sql::abrir(QStringLiteral("encher"), banco, kUsuario, kSenha);
    QSqlQuery q(db);
    qv::Sql::execOrThrow(q, QStringLiteral("create table BENCH_NOTAS (ID integer not null primary key, "
                                           "TEXTO varchar(2000), VALOR numeric(18,4))"));
    // A fixed seed makes each run insert the same rows, so timings from different runs compare the
    // same data.
    QRandomGenerator g(42);
    int id = 0;
    while (QFileInfo(banco).size() < bytes) {
      qv::Transaction t(db);
      // Prepared once per batch; the bound values of each row are then added in column order and
      // executed.
      q.prepare(QStringLiteral("insert into BENCH_NOTAS (ID, TEXTO, VALOR) values (?, ?, ?)"));
      for (int i = 0; i < 5000; ++i) {
        q.addBindValue(++id);
        q.addBindValue(linha(g));
        q.addBindValue(g.bounded(1000000) / 100.0);
        qv::Sql::execOrThrow(q);
      }
      t.commit();
    }
    db.close();
  }
  QSqlDatabase::removeDatabase(QStringLiteral("encher"));
}

// Returns the seconds since the last call and restarts the timer, so consecutive calls time
// consecutive steps.
double segundos(QElapsedTimer& t) {
  const double s = static_cast<double>(t.nsecsElapsed()) / 1e9;
  t.restart();
  return s;
}

} // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  // --mb is read only as the first argument; a non-numeric value gives 0, and then no rows are
  // added beyond the demonstration data.
  const qint64 mb = args.size() > 2 && args.at(1) == QLatin1String("--mb") ? args.at(2).toLongLong() : 100;
  QTemporaryDir casa;
  // These variables are set before Folders::compute runs, so any folder it derives from them lies
  // inside the temporary directory.
  qputenv("HOME", casa.path().toLocal8Bit());
  qputenv("XDG_DATA_HOME", (casa.path() + "/.local/share").toLocal8Bit());
  qputenv("XDG_CONFIG_HOME", (casa.path() + "/.config").toLocal8Bit());
  const qv::Folders folders = qv::Folders::compute(QCoreApplication::applicationDirPath());
  folders.createAtStart();
  const QString banco = casa.path() + QStringLiteral("/Quorvane.fdb");
  std::fprintf(stderr, "Criando um banco de dados de %lld MB...\n", mb);
  qv::DatabaseCreator::create(banco, kUsuario, kSenha, true);
  // A shift by 20 turns megabytes into bytes; for example, 100 becomes 104857600.
  encher(banco, mb << 20);
  {
    QSettings ini(folders.arqIni, QSettings::IniFormat);
    ini.setValue("QuorVane/Database", banco);
  }
  qv::Settings settings(folders.arqIni, folders.dirUsuario, folders.defaultDatabase());
  settings.Ler();
  qv::SilentPrompter prompter;
  qv::Tdtm dtm(folders, settings, prompter, false);
  qv::CopiaSeguranca copia(dtm, settings, prompter);

  QElapsedTimer t;
  t.start();
  // The plain copy is timed first as the baseline that the backup and restore times are divided
  // by.
  QFile::copy(banco, casa.path() + QStringLiteral("/copia.fdb"));
  const double tCopia = segundos(t);
  const QString arquivo = copia.dirBackup() + QStringLiteral("bench.qv1dbz");
  copia.backup(arquivo);
  const double tBackup = segundos(t);
  const QString novo = casa.path() + QStringLiteral("/Restaurado.fdb");
  // The first callback names the file to restore to, and here it always answers with the new path.
  copia.restaurar(
      arquivo, [&](const QString&) { return std::optional<QString>(novo); }, [] { return false; });
  const double tRestore = segundos(t);

  // Sizes are shown in MB, dividing bytes by 1 << 20; the percentage is the archive size over the
  // database size.
  const double tamanho = static_cast<double>(QFileInfo(banco).size()) / (1 << 20);
  std::printf("banco de dados: %.1f MB; arquivo de backup: %.1f MB (%.1f%%)\n", tamanho,
              static_cast<double>(QFileInfo(arquivo).size()) / (1 << 20),
              100.0 * static_cast<double>(QFileInfo(arquivo).size()) /
                  static_cast<double>(QFileInfo(banco).size()));
  std::printf("cópia simples do arquivo: %8.2f s\n", tCopia);
  std::printf("backup:                   %8.2f s  (%.1f× a cópia)\n", tBackup, tBackup / tCopia);
  std::printf("restauração:              %8.2f s  (%.1f× a cópia)\n", tRestore, tRestore / tCopia);
  return 0;
}
