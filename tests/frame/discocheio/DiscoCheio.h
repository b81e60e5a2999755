#pragma once

#include <QDir>
#include <QTemporaryDir>
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

namespace qv::test {

// A small file system of its own, mounted on a temporary folder for as long as this lives,
// that encher() fills to the last byte: writes there fail with ENOSPC as on a full disk.
// Mounting needs root; montado() says whether the system allowed it.
class DiscoCheio {
public:
  explicit DiscoCheio(qint64 bytes) {
    const QByteArray opcoes = "size=" + QByteArray::number(bytes) + ",mode=0700";
    m_montado = m_pasta.isValid() && ::mount("tmpfs", QFile::encodeName(m_pasta.path()).constData(), "tmpfs",
                                             MS_NOSUID | MS_NODEV, opcoes.constData()) == 0;
  }
  ~DiscoCheio() {
    if (m_montado)
      ::umount2(QFile::encodeName(m_pasta.path()).constData(), MNT_DETACH);
  }
  DiscoCheio(const DiscoCheio&) = delete;
  DiscoCheio& operator=(const DiscoCheio&) = delete;

  bool montado() const { return m_montado; }
  QString caminho(const QString& nome) const { return m_pasta.filePath(nome); }

  // Takes every free byte but `livre` with one file; true once a write was refused for want
  // of space.
  bool encher(qint64 livre = 0) const {
    const int fd = ::open(QFile::encodeName(caminho(kEnchimento)).constData(), O_WRONLY | O_CREAT, 0600);
    if (fd < 0)
      return false;
    const QByteArray bloco(1 << 16, 'x');
    while (::write(fd, bloco.constData(), static_cast<size_t>(bloco.size())) > 0) {
    }
    const bool cheio = errno == ENOSPC && ::ftruncate(fd, ::lseek(fd, 0, SEEK_END) - livre) == 0;
    ::close(fd);
    return cheio;
  }

  // Everything in the folder, hidden files too.
  QStringList conteudo() const {
    return QDir(m_pasta.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                          QDir::Name);
  }

  static inline const QString kEnchimento = QStringLiteral("enchimento");

private:
  QTemporaryDir m_pasta;
  bool m_montado = false;
};

} // namespace qv::test
