/*
 * Wraps libarchive for 7z archives that hold one file. Writing sends libarchive's output to a
 * GravacaoSegura through the gravarNoArquivo callback; reading opens the archive by file name and
 * reads it in 1 MiB blocks. Each public function holds a CaracteresUtf8 for its whole run. The
 * unique_ptr aliases free the libarchive handles on every exit, throws included. Every failure
 * becomes an EUserException; a read failure says the file is not a backup or is damaged, and adds
 * libarchive's cause when there is one.
 */
#include "frame/ArquivoCompactado.h"

#include "data/EUserException.h"
#include "frame/GravacaoSegura.h"

#include <QFile>
#include <QFileInfo>
#include <archive.h>
#include <archive_entry.h>
#include <clocale>
#include <locale.h>
#include <memory>

namespace qv {

namespace {

// 1 MiB, used both as the reader's block size and as the size of the copy buffers.
constexpr qint64 kBloco = 1 << 20;

struct LiberarLeitura {
  void operator()(archive* a) const { archive_read_free(a); }
};
struct LiberarEscrita {
  void operator()(archive* a) const { archive_write_free(a); }
};
struct LiberarEntrada {
  void operator()(archive_entry* e) const { archive_entry_free(e); }
};
using Leitura = std::unique_ptr<archive, LiberarLeitura>;
using Escrita = std::unique_ptr<archive, LiberarEscrita>;
using Entrada = std::unique_ptr<archive_entry, LiberarEntrada>;

// 7z keeps names as UTF-16 and libarchive converts them through the thread's character
// type: under the C locale a name with accents cannot be written, and reads back as a
// damaged archive. Every archive call runs inside one of these.
class CaracteresUtf8 {
public:
  // A null base makes newlocale build a fresh locale. When C.UTF-8 is not available, m_local is
  // null and the thread's locale is left as it was.
  CaracteresUtf8() : m_local(newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr))) {
    if (m_local)
      m_anterior = uselocale(m_local);
  }
  ~CaracteresUtf8() {
    if (!m_local)
      return;
    // The previous locale is restored before the new one is freed, so the thread never uses a
    // freed locale.
    uselocale(m_anterior);
    freelocale(m_local);
  }
  CaracteresUtf8(const CaracteresUtf8&) = delete;
  CaracteresUtf8& operator=(const CaracteresUtf8&) = delete;

private:
  locale_t m_local;
  locale_t m_anterior = LC_GLOBAL_LOCALE;
};

// libarchive's text, or the system's for the error number it kept.
QString causa(archive* a) {
  if (const char* texto = archive_error_string(a))
    return QString::fromUtf8(texto);
  // Empty when libarchive has neither text nor an error number.
  return archive_errno(a) != 0 ? qt_error_string(archive_errno(a)) : QString();
}

[[noreturn]] void arquivoInvalido(const QString& arquivo, archive* a) {
  QString texto =
      QStringLiteral("O arquivo \"%1\" não é um backup do Quorvane ou está danificado.").arg(arquivo);
  const QString c = causa(a);
  if (!c.isEmpty())
    texto += QStringLiteral("\nDetalhe: ") + c;
  throw EUserException(texto);
}

void avisar(const ArquivoCompactado::Progresso& progresso, qint64 feito, qint64 total) {
  if (progresso)
    progresso(total > 0 ? static_cast<int>(feito * 100 / total) : 100);
}

la_ssize_t gravarNoArquivo(archive* a, void* destino, const void* dados, size_t tamanho) {
  auto* f = static_cast<GravacaoSegura*>(destino);
  // The GravacaoSegura error text is stored in libarchive, so causa can report it later; returning
  // -1 makes libarchive fail the write.
  if (!f->escrever(static_cast<const char*>(dados), static_cast<qint64>(tamanho))) {
    archive_set_error(a, EIO, "%s", f->erro().toUtf8().constData());
    return -1;
  }
  return static_cast<la_ssize_t>(tamanho);
}

Leitura abrirLeitura(const QString& arquivo) {
  Leitura a(archive_read_new());
  archive_read_support_format_7zip(a.get());
  // Any failure to open, including a file that is not 7z, is reported as an invalid archive.
  if (archive_read_open_filename(a.get(), QFile::encodeName(arquivo).constData(), kBloco) != ARCHIVE_OK)
    arquivoInvalido(arquivo, a.get());
  return a;
}

[[noreturn]] void naoGravou(const QString& destino, const QString& motivo) {
  throw EUserException(QStringLiteral("Não foi possível gravar \"%1\": %2").arg(destino, motivo));
}

// Copies the entry the reader stands on into f.
void copiarEntrada(archive* a, archive_entry* e, const QString& arquivo, const QString& destino,
                   GravacaoSegura& f, const ArquivoCompactado::Progresso& progresso) {
  // When the header gives no size, total is 0, which turns off the length check at the end and
  // makes progress report 100.
  const qint64 total = archive_entry_size_is_set(e) ? archive_entry_size(e) : 0;
  QByteArray bloco(kBloco, Qt::Uninitialized);
  qint64 feito = 0;
  for (;;) {
    const la_ssize_t n = archive_read_data(a, bloco.data(), static_cast<size_t>(bloco.size()));
    if (n < 0)
      arquivoInvalido(arquivo, a);
    if (n == 0)
      break;
    if (!f.escrever(bloco.constData(), n))
      naoGravou(destino, f.erro());
    feito += n;
    avisar(progresso, feito, total);
  }
  // Fewer or more bytes than the header declared means the entry is truncated or damaged.
  if (total > 0 && feito != total)
    arquivoInvalido(arquivo, a);
}

} // namespace

void ArquivoCompactado::compactar(const QString& arquivo, const QString& nomeEntrada, const QString& destino,
                                  const Progresso& progresso) {
  QFile origem(arquivo);
  if (!origem.open(QIODevice::ReadOnly))
    throw EUserException(
        QStringLiteral("Não foi possível ler \"%1\": %2").arg(arquivo, origem.errorString()));
  // saida is declared before the archive handle, so it is destroyed after it; archive_write_free
  // can still write into it during cleanup.
  GravacaoSegura saida(destino);
  if (!saida.abrir())
    naoGravou(destino, saida.erro());
  const CaracteresUtf8 utf8;
  Escrita a(archive_write_new());
  const auto falhou = [&](int r) {
    // Results of ARCHIVE_WARN and above pass; only failures below it throw.
    if (r >= ARCHIVE_WARN)
      return;
    throw EUserException(
        QStringLiteral("Não foi possível gravar o backup \"%1\": %2").arg(destino, causa(a.get())));
  };
  falhou(archive_write_set_format_7zip(a.get()));
  falhou(archive_write_set_options(a.get(), "7zip:compression=ppmd,7zip:compression-level=9"));
  // The last block is not padded, so the file ends right where the 7z data ends.
  falhou(archive_write_set_bytes_in_last_block(a.get(), 1));
  // saida is the client data that libarchive hands back to gravarNoArquivo.
  falhou(archive_write_open(a.get(), &saida, nullptr, gravarNoArquivo, nullptr));
  const Entrada e(archive_entry_new());
  archive_entry_set_pathname_utf8(e.get(), nomeEntrada.toUtf8().constData());
  archive_entry_set_filetype(e.get(), AE_IFREG);
  archive_entry_set_perm(e.get(), 0600);
  archive_entry_set_size(e.get(), origem.size());
  archive_entry_set_mtime(e.get(), QFileInfo(arquivo).lastModified().toSecsSinceEpoch(), 0);
  falhou(archive_write_header(a.get(), e.get()));
  QByteArray bloco(kBloco, Qt::Uninitialized);
  qint64 feito = 0;
  // The loop ends when read returns 0 at end of file; a read error or a short write is turned into
  // ARCHIVE_FATAL.
  while (const qint64 n = origem.read(bloco.data(), bloco.size())) {
    if (n < 0 || archive_write_data(a.get(), bloco.constData(), static_cast<size_t>(n)) != n)
      falhou(ARCHIVE_FATAL);
    feito += n;
    avisar(progresso, feito, origem.size());
  }
  falhou(archive_write_finish_entry(a.get()));
  // 7z writes its compressed stream and its header only when the archive closes.
  falhou(archive_write_close(a.get()));
  // The destination gets the archive only after close has written the 7z header.
  if (!saida.concluir())
    throw EUserException(
        QStringLiteral("Não foi possível gravar o backup \"%1\": %2").arg(destino, saida.erro()));
}

QStringList ArquivoCompactado::entradas(const QString& arquivo) {
  const CaracteresUtf8 utf8;
  const Leitura a = abrirLeitura(arquivo);
  QStringList nomes;
  archive_entry* e = nullptr;
  int r = ARCHIVE_OK;
  // Any result other than ARCHIVE_EOF after the last header means the archive is damaged.
  while ((r = archive_read_next_header(a.get(), &e)) == ARCHIVE_OK) {
    const char* nome = archive_entry_pathname_utf8(e);
    // A name that cannot be given as UTF-8 counts as damage.
    if (!nome)
      arquivoInvalido(arquivo, a.get());
    nomes << QString::fromUtf8(nome);
  }
  if (r != ARCHIVE_EOF)
    arquivoInvalido(arquivo, a.get());
  return nomes;
}

void ArquivoCompactado::extrair(const QString& arquivo, const QString& entrada, const QString& destino,
                                const Progresso& progresso) {
  const CaracteresUtf8 utf8;
  const Leitura a = abrirLeitura(arquivo);
  archive_entry* e = nullptr;
  int r = ARCHIVE_OK;
  while ((r = archive_read_next_header(a.get(), &e)) == ARCHIVE_OK) {
    const char* nome = archive_entry_pathname_utf8(e);
    // Entries with another name, or with no UTF-8 name, are skipped; their data is passed over
    // when the next header is read.
    if (!nome || QString::fromUtf8(nome) != entrada)
      continue;
    // The file may take the place of a database: it is on the disk once this ends.
    GravacaoSegura f(destino);
    if (!f.abrir())
      naoGravou(destino, f.erro());
    copiarEntrada(a.get(), e, arquivo, destino, f, progresso);
    if (!f.concluir())
      naoGravou(destino, f.erro());
    // Only the first entry with that name is extracted.
    return;
  }
  if (r != ARCHIVE_EOF)
    arquivoInvalido(arquivo, a.get());
  // Reached only after a clean end of the archive with no matching entry.
  throw EUserException(QStringLiteral("O arquivo \"%1\" não contém \"%2\".").arg(arquivo, entrada));
}

} // namespace qv
