/*
 * Checks that DestinoSaida refuses an output path that would overwrite the open database, a copy
 * of a database, or anything other than a regular file, and accepts new or ordinary files. Each
 * Caso builds its target in a fresh temporary folder. The test compares problema, conferir and
 * problemaDeTipo with the expected fragments, then confirms by lstat that checking left the target
 * untouched.
 */
#include "DbFixture.h"

#include "data/EUserException.h"
#include "frame/DestinoSaida.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace qv;

namespace {

// Where each case puts its target: the test's folder and the open database.
struct Lugar {
  QString pasta;
  // Path of the database the case may point at or copy.
  QString banco;
  // Joins a file name onto the test folder.
  QString em(const char* nome) const { return pasta + '/' + QLatin1String(nome); }
};

struct Caso {
  const char* nome;
  // Creates whatever the case needs on disk and returns the path to check.
  std::function<QString(const Lugar&)> alvo;
  const char* problema; // part of the refusal; empty when the target may be written
  const char* tipo;     // the same for the type check alone (a restored database)
};

// Returns the path even if opening fails, so the case goes on and the check decides.
QString gravado(const QString& caminho, const QByteArray& bytes) {
  QFile f(caminho);
  if (f.open(QIODevice::WriteOnly))
    f.write(bytes);
  return caminho;
}

// Binding a Unix socket leaves a socket file at the path; strncpy keeps one byte for the
// terminating NUL, which the zeroed struct already holds.
QString socketEm(const QString& caminho) {
  const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un a{};
  a.sun_family = AF_UNIX;
  const QByteArray nome = QFile::encodeName(caminho);
  ::strncpy(a.sun_path, nome.constData(), sizeof(a.sun_path) - 1);
  ::bind(s, reinterpret_cast<const sockaddr*>(&a), sizeof(a));
  ::close(s); // the socket file stays
  return caminho;
}

// A hard link or symlink to the database counts as the database in use. A renamed copy is caught
// only by its content. Database cases leave tipo empty, because the type check alone must pass
// them. Devices, a FIFO, a socket and a folder fail both checks. A one-byte file must still be
// accepted.
const Caso kCasos[] = {
    {"o banco em uso", [](const Lugar& l) { return l.banco; }, "é o banco de dados em uso", ""},
    {"link simbólico para o banco",
     [](const Lugar& l) {
       QFile::link(l.banco, l.em("atalho.qv1dbz"));
       return l.em("atalho.qv1dbz");
     },
     "é o banco de dados em uso", ""},
    {"link físico do banco",
     [](const Lugar& l) {
       ::link(QFile::encodeName(l.banco).constData(), QFile::encodeName(l.em("mesmo.pdf")).constData());
       return l.em("mesmo.pdf");
     },
     "é o banco de dados em uso", ""},
    {"cópia do banco com outro nome",
     [](const Lugar& l) {
       // The copy carries a spreadsheet extension, so only its content can give it away.
       QFile::copy(l.banco, l.em("Relatório.xlsx"));
       return l.em("Relatório.xlsx");
     },
     "é um banco de dados do Firebird", ""},
    {"dispositivo", [](const Lugar&) { return QStringLiteral("/dev/null"); }, "é um dispositivo",
     "é um dispositivo"},
    {"link para um dispositivo",
     [](const Lugar& l) {
       // A symlink to a device checks that links are followed before the type is judged.
       QFile::link(QStringLiteral("/dev/full"), l.em("cheio.txt"));
       return l.em("cheio.txt");
     },
     "é um dispositivo", "é um dispositivo"},
    {"FIFO",
     [](const Lugar& l) {
       ::mkfifo(QFile::encodeName(l.em("fila.txt")).constData(), 0600);
       return l.em("fila.txt");
     },
     "é um FIFO", "é um FIFO"},
    {"socket", [](const Lugar& l) { return socketEm(l.em("s.txt")); }, "é um socket", "é um socket"},
    {"pasta", [](const Lugar& l) { return l.pasta; }, "é uma pasta", "é uma pasta"},
    {"arquivo novo", [](const Lugar& l) { return l.em("novo.qv1dbz"); }, "", ""},
    {"arquivo comum existente", [](const Lugar& l) { return gravado(l.em("velho.pdf"), "%PDF-1.4\n"); }, "",
     ""},
    {"arquivo curto", [](const Lugar& l) { return gravado(l.em("um.txt"), "\x01"); }, "", ""},
};

} // namespace

TEST(DestinoSaida, RefusesTheDatabaseAnyDatabaseAndWhatIsNotARegularFile) {
  test::FreshDatabase fx; // open, as the program's own connection is
  for (const Caso& c : kCasos) {
    SCOPED_TRACE(c.nome);
    QTemporaryDir dir;
    const QString alvo = c.alvo({dir.path(), fx.path()});
    struct stat antes {};
    // lstat looks at the path itself, not at a link's target, so the final check sees any change
    // to the link or file.
    const bool existia = ::lstat(QFile::encodeName(alvo).constData(), &antes) == 0;

    const QString problema = DestinoSaida().problema(alvo);
    // An empty problema in the case marks a target that may be written.
    if (*c.problema) {
      EXPECT_TRUE(problema.contains(QString::fromUtf8(c.problema))) << problema.toStdString();
      EXPECT_TRUE(problema.contains(alvo)) << problema.toStdString();
      EXPECT_THROW(DestinoSaida().conferir(alvo), EUserException);
    } else {
      EXPECT_EQ(problema, QString());
      EXPECT_NO_THROW(DestinoSaida().conferir(alvo));
    }
    // Every string contains the empty string, so for writable types the next line is what checks
    // that problemaDeTipo is empty.
    EXPECT_TRUE(DestinoSaida::problemaDeTipo(alvo).contains(QString::fromUtf8(c.tipo)));
    EXPECT_EQ(DestinoSaida::problemaDeTipo(alvo).isEmpty(), !*c.tipo);

    struct stat depois {};
    // Checking must neither create nor remove the target; the same inode and size show that an
    // existing target was not replaced or truncated.
    EXPECT_EQ(::lstat(QFile::encodeName(alvo).constData(), &depois) == 0, existia);
    if (existia) {
      EXPECT_EQ(depois.st_ino, antes.st_ino);
      EXPECT_EQ(depois.st_size, antes.st_size);
    }
  }
}

// The database named by the caller counts even with no connection open on it.
TEST(DestinoSaida, TheDatabaseNamedByTheCallerIsRefusedThroughALink) {
  QTemporaryDir dir;
  // Not a database at all, yet refused because the caller names it.
  const QString banco = gravado(dir.path() + "/base.fdb", "ainda não é um banco");
  QFile::link(banco, dir.path() + "/base.qv1dbz");
  EXPECT_TRUE(DestinoSaida(QStringList{banco}).problema(dir.path() + "/base.qv1dbz").contains("em uso"));
  // With an empty list the same link passes, so the refusal came from the named path and not from
  // the content.
  EXPECT_EQ(DestinoSaida(QStringList()).problema(dir.path() + "/base.qv1dbz"), QString());
}
