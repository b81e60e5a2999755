#include "frame/GravacaoSegura.h"

#include <QFileDevice>
#include <cerrno>
#include <unistd.h>

namespace qv {

namespace {

QString razao(const QString& texto) {
  return texto.isEmpty() ? QStringLiteral("erro de gravação") : texto;
}

} // namespace

GravacaoSegura::GravacaoSegura(const QString& caminho) : m_arquivo(caminho) {}

bool GravacaoSegura::falhou(const QString& erro) {
  m_erro = razao(erro);
  // The temporary file goes when this object does.
  m_arquivo.cancelWriting();
  return false;
}

bool GravacaoSegura::abrir(QFileDevice::Permissions permissoes) {
  // Unbuffered: each write reaches the system at once and its failure is seen there.
  if (!m_arquivo.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
    return falhou(m_arquivo.errorString());
  if (permissoes && !m_arquivo.setPermissions(permissoes))
    return falhou(m_arquivo.errorString());
  return true;
}

bool GravacaoSegura::escrever(const char* dados, qint64 tamanho) {
  if (!m_erro.isEmpty())
    return false;
  QString erro;
  return escreverTudo(m_arquivo, dados, tamanho, erro) || falhou(erro);
}

bool GravacaoSegura::concluir() {
  if (!m_erro.isEmpty())
    return false;
  if (!m_arquivo.flush())
    return falhou(m_arquivo.errorString());
  // commit() syncs too but does not look at the result.
  if (::fsync(m_arquivo.handle()) != 0)
    return falhou(qt_error_string(errno));
  if (!m_arquivo.commit()) {
    m_erro = razao(m_arquivo.errorString());
    return false;
  }
  return true;
}

QString GravacaoSegura::gravar(const QString& caminho, const QByteArray& dados,
                              QFileDevice::Permissions permissoes) {
  GravacaoSegura g(caminho);
  if (g.abrir(permissoes) && g.escrever(dados))
    g.concluir();
  return g.erro();
}

bool GravacaoSegura::escreverTudo(QFileDevice& f, const char* dados, qint64 tamanho, QString& erro) {
  // A short write sets no error; the next one, for the rest, fails with the reason.
  for (qint64 feito = 0; feito < tamanho;) {
    const qint64 n = f.write(dados + feito, tamanho - feito);
    if (n <= 0) {
      erro = razao(f.errorString());
      return false;
    }
    feito += n;
  }
  return true;
}

} // namespace qv
