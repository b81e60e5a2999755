/*
 * Sends one message with one attached file through libcurl's SMTP support. enviar checks the
 * message, builds the recipient envelope (blind copies included) and a header list without blind
 * copies, adds a quoted-printable text part and a base64 file part, and sets the connection and
 * TLS options before a single curl_easy_perform. The debug callback feeds each step of the
 * conversation to a RegistroSmtp log. Failure codes are turned into a sentence for the user. The
 * static helpers produce the header texts.
 */
#include "frame/EnvioCorreio.h"

#include "data/EUserException.h"
#include "frame/RegistroSmtp.h"

#include <QDateTime>
#include <QFileInfo>
#include <QMimeDatabase>
#include <curl/curl.h>
#include <memory>

namespace qv {

namespace {

// One deleter with one overload per libcurl type, so each of the three unique_ptr aliases frees
// its object with the matching libcurl function.
struct CurlLiberar {
  void operator()(CURL* c) const { curl_easy_cleanup(c); }
  void operator()(curl_mime* m) const { curl_mime_free(m); }
  void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};
using Curl = std::unique_ptr<CURL, CurlLiberar>;
using Mime = std::unique_ptr<curl_mime, CurlLiberar>;
using Lista = std::unique_ptr<curl_slist, CurlLiberar>;

// True when every character is printable ASCII (32 to 126) or a tab. "Relatorio" passes and
// "Relatório" fails at "ó". An empty text passes.
bool ascii(const QString& texto) {
  for (const QChar c : texto)
    if (c.unicode() > 126 || (c.unicode() < 32 && c != u'\t'))
      return false;
  return true;
}

// curl_slist_append returns the list's head, which is the same node as before when the list
// already had items, or null on failure with the old list left intact. release() comes before
// reset() so that reset never frees a head it is given back.
void acrescentar(Lista& lista, const QByteArray& item) {
  curl_slist* nova = curl_slist_append(lista.get(), item.constData());
  if (!nova)
    throw EUserException(QStringLiteral("Memória insuficiente para montar o e-mail."));
  lista.release();
  lista.reset(nova);
}

QByteArray juntar(const QStringList& enderecos) {
  return enderecos.join(QStringLiteral(", ")).toUtf8();
}

// Recipients in RCPT order: To, then Cc, then Bcc, each as "<address>". An empty message would
// give a null list, but validar refuses that case first.
Lista envelope(const MensagemCorreio& msg) {
  Lista destinatarios;
  for (const QStringList* lista : {&msg.para, &msg.copia, &msg.copiaOculta})
    for (const QString& e : *lista)
      acrescentar(destinatarios, "<" + e.toUtf8() + ">");
  return destinatarios;
}

// Blind copies reach the envelope only.
Lista cabecalhosDe(const MensagemCorreio& msg) {
  // Headers in the order Date, From, To, Cc, Subject; To and Cc are left out when empty. They
  // reach the message head through CURLOPT_HTTPHEADER together with the MIME post.
  Lista cabecalhos;
  acrescentar(cabecalhos, "Date: " + QDateTime::currentDateTime().toString(Qt::RFC2822Date).toUtf8());
  acrescentar(cabecalhos, "From: " + EnvioCorreio::enderecoComNome(msg.remetenteNome, msg.remetenteEndereco));
  if (!msg.para.isEmpty())
    acrescentar(cabecalhos, "To: " + juntar(msg.para));
  if (!msg.copia.isEmpty())
    acrescentar(cabecalhos, "Cc: " + juntar(msg.copia));
  acrescentar(cabecalhos, "Subject: " + EnvioCorreio::palavraCodificada(msg.assunto));
  return cabecalhos;
}

void acrescentarTexto(curl_mime* mime, const QString& mensagem) {
  // Lines end in CR LF on the wire, so the encoder keeps them as line breaks.
  QString linhas = mensagem;
  // Collapsing CR LF to LF before turning LF into CR LF keeps existing pairs from doubling. For
  // example "a\r\nb\nc" becomes "a\r\nb\r\nc".
  linhas.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\n', QStringLiteral("\r\n"));
  const QByteArray corpo = linhas.toUtf8();
  curl_mimepart* texto = curl_mime_addpart(mime);
  curl_mime_data(texto, corpo.constData(), static_cast<size_t>(corpo.size()));
  curl_mime_type(texto, "text/plain; charset=UTF-8");
  curl_mime_encoder(texto, "quoted-printable");
}

// The name goes in a header of our own: curl would write it as raw UTF-8.
void acrescentarAnexo(curl_mime* mime, const QString& arquivo) {
  const QFileInfo info(arquivo);
  const QByteArray caminho = QFile::encodeName(info.absoluteFilePath());
  // QMimeDatabase chooses the type from the file's name and contents.
  const QByteArray tipo = QMimeDatabase().mimeTypeForFile(info).name().toUtf8();
  curl_mimepart* anexo = curl_mime_addpart(mime);
  // libcurl reads the file during the transfer, not here.
  curl_mime_filedata(anexo, caminho.constData());
  // curl_mime_filedata also sets the part's name from the path; clearing it stops libcurl writing
  // its own filename parameter beside the header added below.
  curl_mime_filename(anexo, nullptr);
  curl_mime_type(anexo, tipo.constData());
  curl_mime_encoder(anexo, "base64");
  Lista disposicao;
  acrescentar(disposicao, "Content-Disposition: " + EnvioCorreio::disposicaoAnexo(info.fileName()));
  // The last argument hands the list to the part, which frees it; release() keeps the local owner
  // from freeing it a second time.
  curl_mime_headers(anexo, disposicao.release(), 1);
}

// Maps libcurl's debug kinds to log origins. Incoming data and TLS traffic fall to default and are
// not logged. libcurl calls this only because CURLOPT_VERBOSE is on, and it expects 0 back.
int aoDepurar(CURL*, curl_infotype tipo, char* dados, size_t tamanho, void* registro) {
  auto* r = static_cast<RegistroSmtp*>(registro);
  const QByteArray bytes(dados, static_cast<qsizetype>(tamanho));
  switch (tipo) {
  case CURLINFO_TEXT:
    r->registrar(RegistroSmtp::Origem::Info, bytes);
    break;
  case CURLINFO_HEADER_IN:
    r->registrar(RegistroSmtp::Origem::Servidor, bytes);
    break;
  case CURLINFO_HEADER_OUT:
    r->registrar(RegistroSmtp::Origem::Cliente, bytes);
    break;
  case CURLINFO_DATA_OUT:
    r->registrar(RegistroSmtp::Origem::Dados, bytes);
    break;
  default:
    break;
  }
  return 0;
}

// `detalhe` is the CURLOPT_ERRORBUFFER text, which is empty when libcurl wrote nothing. Only the
// default case falls back to curl_easy_strerror for that. A stalled transfer reports
// CURLE_OPERATION_TIMEDOUT, so it shares the message for a failed connect.
QString mensagemDeFalha(CURLcode codigo, const ServidorSmtp& s, const char* detalhe) {
  const QString servidor = QStringLiteral("%1:%2").arg(s.host).arg(s.porta);
  switch (codigo) {
  case CURLE_COULDNT_RESOLVE_HOST:
    return QStringLiteral("O servidor de e-mail \"%1\" não foi encontrado. Verifique o endereço do "
                          "servidor nas configurações.")
        .arg(s.host);
  case CURLE_COULDNT_CONNECT:
  case CURLE_OPERATION_TIMEDOUT:
    return QStringLiteral("Não foi possível conectar ao servidor de e-mail %1. Verifique o endereço e a "
                          "porta nas configurações.")
        .arg(servidor);
  case CURLE_LOGIN_DENIED:
    return QStringLiteral("O servidor de e-mail %1 recusou o usuário ou a senha. Verifique-os nas "
                          "configurações.")
        .arg(servidor);
  case CURLE_USE_SSL_FAILED:
    // Only a required TLS fails this way, and it is required only to guard a login.
    return QStringLiteral("O servidor de e-mail %1 não oferece conexão criptografada, por isso a senha não foi "
                          "enviada e o e-mail não saiu. Verifique a porta nas configurações (na 465 a conexão "
                          "é criptografada desde o início) ou peça ao administrador do servidor que ofereça "
                          "STARTTLS.")
        .arg(servidor);
  case CURLE_SSL_CONNECT_ERROR:
  case CURLE_PEER_FAILED_VERIFICATION:
    return QStringLiteral("A conexão segura com o servidor de e-mail %1 falhou (%2).")
        .arg(servidor, QString::fromUtf8(detalhe));
  default:
    return QStringLiteral("O e-mail não foi enviado: %1.")
        .arg(QString::fromUtf8(*detalhe ? detalhe : curl_easy_strerror(codigo)));
  }
}

} // namespace

EnvioCorreio::EnvioCorreio(ServidorSmtp servidor, QString arqLog)
    : m_servidor(std::move(servidor)), m_arqLog(std::move(arqLog)) {}

// Each code point is appended whole as UTF-8 bytes, and a word is closed before one would pass 45
// bytes. 45 bytes are 60 base64 characters plus 12 of "=?UTF-8?B?" and "?=", giving 72. For
// example, 30 "ç" (2 bytes each) make a 44-byte word and an 8-character word, joined by CR LF and
// a space, which folds the header.
QByteArray EnvioCorreio::palavraCodificada(const QString& texto) {
  if (ascii(texto))
    return texto.toUtf8();
  // Encoded words hold at most 75 characters: cut the text between characters, never
  // inside one, into pieces of at most 45 bytes (60 in base 64).
  QList<QByteArray> palavras;
  QByteArray pedaco;
  for (const char32_t u : texto.toUcs4()) {
    const QByteArray b = QString::fromUcs4(&u, 1).toUtf8();
    if (pedaco.size() + b.size() > 45) {
      palavras << "=?UTF-8?B?" + pedaco.toBase64() + "?=";
      pedaco.clear();
    }
    pedaco += b;
  }
  if (!pedaco.isEmpty())
    palavras << "=?UTF-8?B?" + pedaco.toBase64() + "?=";
  return palavras.join("\r\n ");
}

// Both parts are trimmed. An empty name gives only "<address>". For an ASCII name, backslashes are
// escaped before quotes, so the backslash added in front of a quote is not doubled: Ana "Lu"
// becomes "Ana \"Lu\"" <address>.
QByteArray EnvioCorreio::enderecoComNome(const QString& nome, const QString& endereco) {
  const QByteArray e = "<" + endereco.trimmed().toUtf8() + ">";
  const QString n = nome.trimmed();
  if (n.isEmpty())
    return e;
  if (!ascii(n))
    return palavraCodificada(n) + " " + e;
  QString citado = n;
  citado.replace(u'\\', QStringLiteral("\\\\")).replace(u'"', QStringLiteral("\\\""));
  return "\"" + citado.toUtf8() + "\" " + e;
}

// The quoted form is used only for ASCII names without quotes or backslashes. Otherwise the RFC
// 2231 form is used, with the unreserved characters and the listed ones left as they are. For
// example "relatório.pdf" becomes filename*=UTF-8''relat%C3%B3rio.pdf.
QByteArray EnvioCorreio::disposicaoAnexo(const QString& nomeArquivo) {
  if (ascii(nomeArquivo) && !nomeArquivo.contains(u'"') && !nomeArquivo.contains(u'\\'))
    return "attachment; filename=\"" + nomeArquivo.toUtf8() + "\"";
  return "attachment; filename*=UTF-8''" + nomeArquivo.toUtf8().toPercentEncoding("!#$&+-.^_`|~");
}

// Checks run in order and the first failure throws. An empty `anexo` is not a file either, so
// every message must carry a readable file.
void EnvioCorreio::validar(const MensagemCorreio& msg) const {
  if (m_servidor.host.isEmpty())
    throw EUserException(QStringLiteral("Informe o endereço do servidor de e-mail nas configurações."));
  if (msg.remetenteEndereco.trimmed().isEmpty())
    throw EUserException(QStringLiteral("Informe o seu e-mail nas configurações."));
  if (const QString problema = msg.problemaEnderecos(); !problema.isEmpty())
    throw EUserException(problema);
  const QFileInfo anexo(msg.anexo);
  if (!anexo.isFile() || !anexo.isReadable())
    throw EUserException(QStringLiteral("O arquivo \"%1\" não existe ou não pode ser lido.").arg(msg.anexo));
}

// The byte arrays, lists, MIME tree and log are declared before curl_easy_perform and live until
// the method returns, because libcurl keeps pointers to the lists and the MIME tree during the
// transfer.
void EnvioCorreio::enviar(const MensagemCorreio& msg) const {
  validar(msg);
  const Curl curl(curl_easy_init());
  const Mime mime(curl_mime_init(curl.get()));
  if (!curl || !mime)
    throw EUserException(QStringLiteral("Não foi possível preparar o envio do e-mail."));

  const Lista destinatarios = envelope(msg);
  const Lista cabecalhos = cabecalhosDe(msg);
  acrescentarTexto(mime.get(), msg.mensagem);
  acrescentarAnexo(mime.get(), msg.anexo);

  RegistroSmtp registro(m_arqLog);
  const QByteArray url = m_servidor.url().toUtf8();
  const QByteArray usuario = m_servidor.usuario.toUtf8();
  const QByteArray senha = m_servidor.senha.toUtf8();
  const QByteArray de = "<" + msg.remetenteEndereco.trimmed().toUtf8() + ">";
  // Zeroed so that `*erro` tests false when libcurl writes no detail.
  char erro[CURL_ERROR_SIZE] = {};
  CURL* h = curl.get();
  curl_easy_setopt(h, CURLOPT_URL, url.constData());
  // A login waits for TLS: a server that offers none, or an attacker who strips the offer,
  // would read it. Without a login the mail goes as it would through any relay.
  const bool exigirTls = !usuario.isEmpty() && !m_servidor.permitirSenhaSemTls;
  // With CURLUSESSL_ALL a server without STARTTLS ends the transfer as CURLE_USE_SSL_FAILED. With
  // CURLUSESSL_TRY the mail goes on in plain text.
  curl_easy_setopt(h, CURLOPT_USE_SSL, static_cast<long>(exigirTls ? CURLUSESSL_ALL : CURLUSESSL_TRY));
  const QByteArray ca = QFile::encodeName(m_servidor.certificadosCA);
  // With no file configured, libcurl's default CA store verifies the server.
  if (!ca.isEmpty())
    curl_easy_setopt(h, CURLOPT_CAINFO, ca.constData());
  if (!usuario.isEmpty()) {
    curl_easy_setopt(h, CURLOPT_USERNAME, usuario.constData());
    curl_easy_setopt(h, CURLOPT_PASSWORD, senha.constData());
  }
  curl_easy_setopt(h, CURLOPT_MAIL_FROM, de.constData());
  curl_easy_setopt(h, CURLOPT_MAIL_RCPT, destinatarios.get());
  curl_easy_setopt(h, CURLOPT_HTTPHEADER, cabecalhos.get());
  curl_easy_setopt(h, CURLOPT_MIMEPOST, mime.get());
  curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, 30L);
  // A transfer moving less than 1 byte a second for 60 seconds is aborted as a timeout.
  curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, 60L);
  // Keeps libcurl from using signals for its timeouts, which a threaded program needs.
  curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(h, CURLOPT_ERRORBUFFER, erro);
  curl_easy_setopt(h, CURLOPT_VERBOSE, 1L);
  curl_easy_setopt(h, CURLOPT_DEBUGFUNCTION, aoDepurar);
  curl_easy_setopt(h, CURLOPT_DEBUGDATA, &registro);

  const CURLcode resultado = curl_easy_perform(h);
  if (resultado != CURLE_OK) {
    // The log gets libcurl's own detail, while the user gets the text from mensagemDeFalha.
    registro.anotar(QStringLiteral("Falha: ") +
                    QString::fromUtf8(*erro ? erro : curl_easy_strerror(resultado)));
    throw EUserException(mensagemDeFalha(resultado, m_servidor, erro));
  }
  registro.anotar(QStringLiteral("Enviado."));
}

} // namespace qv
