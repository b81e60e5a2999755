#pragma once

#include <QByteArray>
#include <QSaveFile>
#include <QString>

namespace qv {

// Every file the program hands to the user goes through here. Qt keeps small writes in a
// buffer that QSaveFile::commit() flushes without looking at the result, and a write the
// disk takes only in part sets no error: on a full disk both gave an empty or cut file under
// the final name with success reported. Here every byte is written (the rest of a short
// write is tried again, so the failure carries the system's reason, "No space left on
// device"), synced to the disk, and only then does the file take its name; on failure the
// earlier file stays and no temporary one is left.
class GravacaoSegura {
public:
  explicit GravacaoSegura(const QString& caminho);
  GravacaoSegura(const GravacaoSegura&) = delete;
  GravacaoSegura& operator=(const GravacaoSegura&) = delete;

  // Each returns false on failure, erro() then saying why; after a failure the others do
  // nothing and return false too.
  // `permissoes`, when given, replace those an earlier file would pass on.
  bool abrir(QFileDevice::Permissions permissoes = {});
  bool escrever(const char* dados, qint64 tamanho);
  bool escrever(const QByteArray& dados) { return escrever(dados.constData(), dados.size()); }
  // The file under its final name, on the disk.
  bool concluir();

  const QString& erro() const { return m_erro; }

  // The whole file in one go: an empty text on success, the reason otherwise.
  static QString gravar(const QString& caminho, const QByteArray& dados,
                        QFileDevice::Permissions permissoes = {});

  // All the bytes into a file opened elsewhere, or false with the system's reason in `erro`.
  static bool escreverTudo(QFileDevice& f, const char* dados, qint64 tamanho, QString& erro);

private:
  bool falhou(const QString& erro);

  QSaveFile m_arquivo;
  QString m_erro;
};

} // namespace qv
