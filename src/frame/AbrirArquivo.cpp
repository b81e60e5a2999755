#include "frame/AbrirArquivo.h"

#include "data/Prompter.h"

#include <QDir>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>

namespace qv {

namespace {

constexpr int kEsperaMs = 10000;

QString consultar(const QString& xdgMime, const QString& pergunta, const QString& sobre) {
  QProcess p;
  p.start(xdgMime, {QStringLiteral("query"), pergunta, sobre});
  if (!p.waitForFinished(kEsperaMs)) {
    p.kill();
    p.waitForFinished();
    return {};
  }
  return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
}

} // namespace

// The file's type as the desktop's opener will see it (it asks xdg-mime too).
QString TipoDoArquivo(const QString& caminho) {
  const QString xdgMime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
  const QString tipo =
      xdgMime.isEmpty() ? QString() : consultar(xdgMime, QStringLiteral("filetype"), caminho);
  return tipo.isEmpty() ? QMimeDatabase().mimeTypeForFile(caminho).name()
                        : tipo.section(u';', 0, 0).trimmed();
}

QString ProgramaParaArquivo(const QString& caminho) {
  const QString xdgMime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
  if (xdgMime.isEmpty())
    return {};
  const QString tipo = TipoDoArquivo(caminho);
  QStringList tipos{tipo};
  tipos += QMimeDatabase().mimeTypeForName(tipo).allAncestors();
  for (const QString& t : tipos)
    if (const QString programa = consultar(xdgMime, QStringLiteral("default"), t); !programa.isEmpty())
      return programa;
  return {};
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
  if (ProgramaParaArquivo(caminho).isEmpty()) {
    const QString extensao = QFileInfo(caminho).suffix();
    prompter.warning(
        QStringLiteral("Nenhum programa instalado abre arquivos %1 (%2).\nO arquivo foi gravado em %3.")
            .arg(extensao.isEmpty() ? QStringLiteral("deste tipo") : u'.' + extensao, TipoDoArquivo(caminho),
                 nativo));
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
