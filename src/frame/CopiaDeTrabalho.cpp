#include "frame/CopiaDeTrabalho.h"

#include <QDir>
#include <QFile>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qv {

bool CopiaDeTrabalho::travar(QFile& copia) {
  return copia.isOpen() && ::flock(copia.handle(), LOCK_EX | LOCK_NB) == 0;
}

int CopiaDeTrabalho::removerAbandonadas(const QString& dirTemp) {
  int removidas = 0;
  const QString modelo = QString::fromLatin1(kModelo).replace(QLatin1String("XXXXXX"), QLatin1String("*"));
  for (const QString& nome : QDir(dirTemp).entryList({modelo}, QDir::Files | QDir::Hidden | QDir::System)) {
    const QString caminho = QDir(dirTemp).filePath(nome);
    const QByteArray local = QFile::encodeName(caminho);
    // Without following links or waiting on a device: only a plain file is ours.
    const int fd = ::open(local.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0)
      continue;
    struct stat aberto {};
    struct stat agora {};
    // Still the file that was opened, a plain one, and no program holds it.
    if (::fstat(fd, &aberto) == 0 && S_ISREG(aberto.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
        ::lstat(local.constData(), &agora) == 0 && agora.st_ino == aberto.st_ino &&
        agora.st_dev == aberto.st_dev && ::unlink(local.constData()) == 0)
      ++removidas;
    ::close(fd);
  }
  return removidas;
}

} // namespace qv
