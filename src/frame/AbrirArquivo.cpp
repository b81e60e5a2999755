/*
 * Opens written files through xdg-open, but first uses xdg-mime to check that some desktop entry
 * handles the file's type. When none does, the user gets a message naming the type and where the
 * file was saved. The type comes from xdg-mime's filetype query, falling back to Qt's MIME
 * database. The program lookup asks for the default entry of the type and then of each of its
 * ancestors, and stops at the first answer.
 */
#include "frame/AbrirArquivo.h"

#include "data/Prompter.h"

#include <QDir>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>

namespace qv {

namespace {

// Each xdg-mime query may take up to 10 seconds before it is given up.
constexpr int kEsperaMs = 10000;

QString consultar(const QString& xdgMime, const QString& pergunta, const QString& sobre) {
  QProcess p;
  p.start(xdgMime, {QStringLiteral("query"), pergunta, sobre});
  // On timeout the process is killed and waited for, and the query answers empty, which callers
  // treat the same as no answer.
  if (!p.waitForFinished(kEsperaMs)) {
    p.kill();
    p.waitForFinished();
    return {};
  }
  return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
}

QString xdgMime() {
  return QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
}

// The desktop entry for a type or one of its parents, or empty.
QString programaParaTipo(const QString& xdgMime, const QString& tipo) {
  if (xdgMime.isEmpty())
    return {};
  // The type itself is asked first, then its ancestors in the order Qt lists them; a type with no
  // default of its own can be opened by a parent type's program.
  QStringList tipos{tipo};
  tipos += QMimeDatabase().mimeTypeForName(tipo).allAncestors();
  for (const QString& t : tipos)
    if (const QString programa = consultar(xdgMime, QStringLiteral("default"), t); !programa.isEmpty())
      return programa;
  return {};
}

QString tipoDoArquivo(const QString& xdgMime, const QString& caminho) {
  const QString tipo =
      xdgMime.isEmpty() ? QString() : consultar(xdgMime, QStringLiteral("filetype"), caminho);
  // Only the part before the first ';' is kept: "text/plain; charset=us-ascii" gives "text/plain".
  return tipo.isEmpty() ? QMimeDatabase().mimeTypeForFile(caminho).name()
                        : tipo.section(u';', 0, 0).trimmed();
}

} // namespace

// The file's type as the desktop's opener will see it (it asks xdg-mime too).
QString TipoDoArquivo(const QString& caminho) {
  return tipoDoArquivo(xdgMime(), caminho);
}

QString ProgramaParaArquivo(const QString& caminho) {
  const QString xm = xdgMime();
  // Both queries use the same xdg-mime path found once.
  return programaParaTipo(xm, tipoDoArquivo(xm, caminho));
}

bool AbrirArquivo(const QString& caminho, Prompter& prompter) {
  const QString nativo = QDir::toNativeSeparators(caminho);
  const QString xdgOpen = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
  if (xdgOpen.isEmpty()) {
    prompter.warning(QStringLiteral("O arquivo não pôde ser aberto: o xdg-open (pacote xdg-utils) não está "
                                    "instalado.\nO arquivo foi gravado em %1.")
                         .arg(nativo));
    return false;
  }
  const QString xm = xdgMime();
  const QString tipo = tipoDoArquivo(xm, caminho);
  // The type is checked before launching, because xdg-open is started detached and its own failure
  // would never reach the user.
  if (programaParaTipo(xm, tipo).isEmpty()) {
    const QString extensao = QFileInfo(caminho).suffix();
    prompter.warning(
        QStringLiteral("Nenhum programa instalado abre arquivos %1 (%2).\nO arquivo foi gravado em %3.")
            .arg(extensao.isEmpty() ? QStringLiteral("deste tipo") : u'.' + extensao, tipo, nativo));
    return false;
  }
  // The viewer belongs to the desktop, not to this program: it stays open after it.
  if (!QProcess::startDetached(xdgOpen, {caminho})) {
    prompter.warning(
        QStringLiteral("O arquivo não pôde ser aberto.\nO arquivo foi gravado em %1.").arg(nativo));
    return false;
  }
  return true;
}

} // namespace qv
