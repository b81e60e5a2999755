/*
 * Drives mail sending end to end against a local SMTP test server. Each test checks what the user
 * is told through the scripted prompter, what the server received in the envelope and on the wire,
 * and what the conversation log keeps. Programa wires folders, settings and the prompter into the
 * data module. Tests replace its pedirCorreio and configurarCorreio callbacks to play the user's
 * dialogs, then call MailArq. Other tests call EnvioCorreio directly for validation and TLS, and
 * also cover address splitting, the URL scheme chosen by port, and the desktop mail program
 * fallback.
 */
#include "DbFixture.h"
#include "ServidorSmtpTeste.h"

#include "data/EUserException.h"
#include "data/ScriptedPrompter.h"
#include "frame/EnvioCorreio.h"
#include "frame/ProgramaEmail.h"
#include "frame/Settings.h"
#include "frame/Tdtm.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace qv;

namespace {

// User name the test server is built to accept; the log checks also search for it, plain and in
// base64, to show credentials stay out of smtp.log.
const QString kUsuario = QStringLiteral("formulador");
// Password paired with kUsuario; its raw, base64 and SASL PLAIN forms are searched for in the log
// and in the clear-text traffic.
const QString kSenha = QStringLiteral("S3nh@-secreta");

// The program's data module with settings pointing at a server, and the mail dialog
// answered by the test.
struct Programa {
  // Declared first so it is constructed before the members below; members are built in declaration
  // order.
  test::TempHome home;
  Folders folders = Folders::compute(test::binDir());
  Settings settings;
  ScriptedPrompter prompter;
  // Declared last because it is constructed from folders, settings and prompter, which member
  // order guarantees exist by then.
  Tdtm dtm{folders, settings, prompter, false};

  // Creates the program's folders up front, as at program start, so paths such as dirTemp are
  // usable by the sending code.
  Programa() { folders.createAtStart(); }
  // Points every SMTP setting at the local server; the password defaults to the accepted one, and
  // a test passes another to provoke a refused login. Smtp_PermitirSenhaSemTLS is left for each
  // test to set.
  void servidor(int porta, const QString& senha = kSenha) {
    settings.Smtp_Host = QStringLiteral("127.0.0.1");
    settings.Smtp_Port = porta;
    settings.Smtp_UserId = kUsuario;
    settings.Smtp_Password = senha;
    settings.Smtp_FromName = QStringLiteral("João Agrônomo");
    settings.Smtp_FromAddress = QStringLiteral("joao@misturadora.com.br");
  }
  // Sends the file as the user who types one address in the mail dialog.
  void enviarParaAna(const QString& arquivo) {
    // Plays the dialog: fills only the To list and confirms, leaving subject and body empty.
    dtm.pedirCorreio = [](MensagemCorreio& m) {
      m.para = {QStringLiteral("ana@cliente.com.br")};
      return true;
    };
    dtm.MailArq(arquivo);
  }
  // Reads the SMTP log the sending code writes in the temp folder; failing expectations print it
  // to show the conversation.
  QString log() const { return QString::fromUtf8(test::ServidorSmtpTeste::ler(folders.dirTemp + "smtp.log")); }
};

// Three passes over every byte value (768 bytes) plus a short tail ending in CRLF, so the
// attachment check catches any byte lost or altered by encoding, including NUL and line ends.
QByteArray todosOsBytes() {
  QByteArray b;
  for (int i = 0; i < 3; ++i)
    for (int c = 0; c < 256; ++c)
      b.append(static_cast<char>(c));
  return b + "%PDF-1.4 fim\r\n";
}

// Uses EXPECT rather than ASSERT because gtest's ASSERT macros only work in functions returning
// void.
QString gravar(const QString& pasta, const QString& nome, const QByteArray& conteudo) {
  QFile f(pasta + "/" + nome);
  EXPECT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(conteudo);
  return f.fileName();
}

// A port nobody listens on: one the system just handed out and took back.
int portaLivre() {
  // The zeroed address leaves the port at 0, so bind takes any free loopback port and getsockname
  // reads back which one; the socket never listens, so after close a connection there is refused.
  const int s = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t n = sizeof a;
  const bool ok = ::bind(s, reinterpret_cast<sockaddr*>(&a), n) == 0 &&
                  ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &n) == 0;
  ::close(s);
  // Returns 0 on any failure, which callers reject with ASSERT_GT; ntohs turns the port from
  // network order.
  return ok ? ntohs(a.sin_port) : 0;
}

// Lets a recipient list compare against a literal in one EXPECT_EQ; a value that is not an array
// gives an empty list.
QStringList textos(const QJsonValue& v) {
  QStringList l;
  for (const QJsonValue& e : v.toArray())
    l << e.toString();
  return l;
}

} // namespace

TEST(Correio, MailArqSendsTheFileToEveryRecipientWithTheTextInUtf8) {
  test::ServidorSmtpTeste servidor(kUsuario, kSenha);
  ASSERT_GT(servidor.porta, 0);
  Programa p;
  p.servidor(servidor.porta);
  // The test server offers no TLS: the login goes because the settings allow it in the clear.
  p.settings.Smtp_PermitirSenhaSemTLS = true;
  const QTemporaryDir pasta;
  const QByteArray conteudo = todosOsBytes();
  // Accents and spaces in the name make the RFC 2231 filename check below meaningful.
  const QString arquivo = gravar(pasta.path(), QStringLiteral("Relatório Análise ção.pdf"), conteudo);
  const QString assunto = QStringLiteral("Relatório analítico da formulação 08-28-16 – safra de inverno, "
                                         "fazenda São João do Paraíso");
  const QString corpo = QStringLiteral("Olá, Conceição!\nSegue o relatório em anexo.\n\nAté logo,\nJoão");
  p.dtm.pedirCorreio = [&](MensagemCorreio& m) {
    // Line breaks and spaces around each address must be trimmed away by separarEnderecos.
    m.para = MensagemCorreio::separarEnderecos(QStringLiteral("ana@cliente.com.br\n beto@cliente.com.br \n"));
    m.copiaOculta = MensagemCorreio::separarEnderecos(QStringLiteral("arquivo@misturadora.com.br"));
    m.assunto = assunto;
    m.mensagem = corpo;
    return true;
  };

  p.dtm.MailArq(arquivo);

  // Exactly one prompt, the success notice, and no error before it.
  ASSERT_EQ(p.prompter.shown().size(), 1);
  EXPECT_EQ(p.prompter.shown()[0].kind, "information");
  EXPECT_EQ(p.prompter.shown()[0].text, "O arquivo foi enviado com sucesso.");
  const QJsonObject m = servidor.recebida();
  EXPECT_EQ(m["mail_from"].toString(), "joao@misturadora.com.br");
  // The envelope holds the To recipients first, then the blind copy.
  EXPECT_EQ(textos(m["rcpt_tos"]),
            QStringList({"ana@cliente.com.br", "beto@cliente.com.br", "arquivo@misturadora.com.br"}));
  // The To header lists only the visible recipients, joined by comma and space.
  EXPECT_EQ(m["to"].toString(), "ana@cliente.com.br, beto@cliente.com.br");
  EXPECT_EQ(m["from"].toString(), "João Agrônomo <joao@misturadora.com.br>");
  EXPECT_EQ(m["subject"].toString(), assunto);
  EXPECT_EQ(m["charset"].toString(), "utf-8");
  // The body arrives with CRLF line ends and may carry trailing blank lines, so both are
  // normalised before comparing.
  EXPECT_EQ(m["corpo"].toString().replace("\r\n", "\n").trimmed(), corpo);
  const QJsonArray anexos = m["anexos"].toArray();
  ASSERT_EQ(anexos.size(), 1);
  EXPECT_EQ(anexos[0]["nome"].toString(), "Relatório Análise ção.pdf");
  EXPECT_EQ(anexos[0]["tipo"].toString(), "application/pdf");
  // Decoding the base64 part must give back every byte of the file.
  EXPECT_EQ(QByteArray::fromBase64(anexos[0]["bytes"].toString().toLatin1()), conteudo);
  // The blind copy goes in the envelope only; the headers are plain ASCII on the wire.
  const QByteArray bruta = servidor.bruta();
  EXPECT_FALSE(bruta.contains("arquivo@misturadora"));
  EXPECT_TRUE(bruta.contains("Subject: =?UTF-8?B?"));
  // The body goes quoted-printable, with its non-ASCII letters escaped and CRLF line ends.
  EXPECT_TRUE(bruta.contains("\r\nSegue o relat=C3=B3rio em anexo.\r\n\r\n"));
  // RFC 2231 form: percent-encoded UTF-8, with spaces as %20.
  EXPECT_TRUE(bruta.contains("filename*=UTF-8''Relat%C3%B3rio%20An%C3%A1lise%20%C3%A7%C3%A3o.pdf"));

  // The login happened, and the log keeps the conversation but not the credentials.
  EXPECT_TRUE(servidor.logins().contains("formulador ok")) << servidor.logins().toStdString();
  EXPECT_TRUE(m["login"].toBool());
  const QString log = p.log();
  EXPECT_TRUE(log.contains("C: EHLO")) << log.toStdString();
  EXPECT_TRUE(log.contains("C: AUTH ")) << log.toStdString();
  EXPECT_TRUE(log.contains("S: 235")) << log.toStdString();
  EXPECT_TRUE(log.contains("C: RCPT TO:<beto@cliente.com.br>"));
  // Covers the password, its base64, the user's base64, the SASL PLAIN response (NUL, user, NUL,
  // password) in base64, and the bare user name.
  for (const QByteArray& segredo :
       {kSenha.toUtf8(), kSenha.toUtf8().toBase64(), kUsuario.toUtf8().toBase64(),
        (QByteArray(1, '\0') + kUsuario.toUtf8() + '\0' + kSenha.toUtf8()).toBase64(), QByteArray("formulador")})
    EXPECT_FALSE(log.toUtf8().contains(segredo)) << segredo.toStdString() << "\n" << log.toStdString();
  struct stat st {};
  // The log must be readable and writable by its owner alone, mode 0600, since it holds the server
  // conversation.
  ASSERT_EQ(::stat(QFile::encodeName(p.folders.dirTemp + "smtp.log").constData(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600);
}

TEST(Correio, FailuresReachTheUserInPortugueseAndTheLogKeepsTheConversation) {
  test::ServidorSmtpTeste servidor(kUsuario, kSenha);
  ASSERT_GT(servidor.porta, 0);
  // A closed port, so the failure comes from the connection itself rather than the login.
  const int fechada = portaLivre();
  ASSERT_GT(fechada, 0);
  // Each case gives the port and password to use, the exact error text expected, and a fragment
  // that must appear in the log.
  const struct {
    const char* caso;
    int porta;
    QString senha;
    QString mensagem;
    QString noLog;
  } casos[] = {
      {"senha errada", servidor.porta, QStringLiteral("errada"),
       QStringLiteral("O servidor de e-mail 127.0.0.1:%1 recusou o usuário ou a senha. Verifique-os nas "
                      "configurações.")
           .arg(servidor.porta),
       QStringLiteral("S: 535")},
      {"servidor fora do ar", fechada, kSenha,
       QStringLiteral(
           "Não foi possível conectar ao servidor de e-mail 127.0.0.1:%1. Verifique o endereço e a "
           "porta nas configurações.")
           .arg(fechada),
       QStringLiteral("Falha: ")},
  };
  const QTemporaryDir pasta;
  const QString arquivo = gravar(pasta.path(), QStringLiteral("rpt.pdf"), todosOsBytes());
  // A fresh Programa per case keeps one case's prompts from counting in the next.
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    Programa p;
    p.servidor(c.porta, c.senha);
    p.settings.Smtp_PermitirSenhaSemTLS = true;
    p.enviarParaAna(arquivo);
    ASSERT_EQ(p.prompter.shown().size(), 1);
    EXPECT_EQ(p.prompter.shown()[0].kind, "error");
    EXPECT_EQ(p.prompter.shown()[0].text, c.mensagem);
    EXPECT_TRUE(p.log().contains(c.noLog)) << p.log().toStdString();
    // Even a wrong password must stay out of the log.
    EXPECT_FALSE(p.log().contains(c.senha));
  }
  // Neither case got as far as delivering a message.
  EXPECT_FALSE(servidor.recebida().contains("rcpt_tos"));
}

// Anyone on the path to a server that offers no STARTTLS reads a login sent there: it goes
// only when the settings say so. Mail without a login still goes in the clear.
TEST(Correio, ALoginWaitsForTlsUnlessTheSettingsAllowItInTheClear) {
  const QTemporaryDir pasta;
  const QString arquivo = gravar(pasta.path(), QStringLiteral("rpt.pdf"), todosOsBytes());
  const QByteArray segredos[] = {kSenha.toUtf8(), kSenha.toUtf8().toBase64(),
                                 (QByteArray(1, '\0') + kUsuario.toUtf8() + '\0' + kSenha.toUtf8()).toBase64()};
  // Runs once refusing and once allowing a login without TLS, each against a fresh server, so
  // emClaro and logins hold only that run's traffic.
  for (const bool permitir : {false, true}) {
    SCOPED_TRACE(permitir ? "permitida" : "sem permissão");
    test::ServidorSmtpTeste servidor(kUsuario, kSenha);
    ASSERT_GT(servidor.porta, 0);
    Programa p;
    p.servidor(servidor.porta);
    p.settings.Smtp_PermitirSenhaSemTLS = permitir;
    p.enviarParaAna(arquivo);
    ASSERT_EQ(p.prompter.shown().size(), 1);
    const QByteArray emClaro = servidor.emClaro();
    // The EHLO crosses in clear in both runs, because the server's capabilities are read before
    // deciding whether to log in.
    EXPECT_TRUE(emClaro.contains("EHLO")) << emClaro.toStdString();
    if (permitir) {
      EXPECT_EQ(p.prompter.shown()[0].text, "O arquivo foi enviado com sucesso.");
      EXPECT_TRUE(servidor.logins().contains("formulador ok"));
      EXPECT_TRUE(emClaro.contains("AUTH "));
      continue;
    }
    EXPECT_EQ(p.prompter.shown()[0].kind, "error");
    EXPECT_EQ(p.prompter.shown()[0].text,
              QStringLiteral("O servidor de e-mail 127.0.0.1:%1 não oferece conexão criptografada, por isso a "
                             "senha não foi enviada e o e-mail não saiu. Verifique a porta nas configurações "
                             "(na 465 a conexão é criptografada desde o início) ou peça ao administrador do "
                             "servidor que ofereça STARTTLS.")
                  .arg(servidor.porta));
    EXPECT_TRUE(servidor.logins().isEmpty()) << servidor.logins().toStdString();
    EXPECT_FALSE(emClaro.contains("AUTH")) << emClaro.toStdString();
    for (const QByteArray& segredo : segredos)
      EXPECT_FALSE(emClaro.contains(segredo)) << segredo.toStdString();
    // Refusing to log in also means no message was delivered.
    EXPECT_TRUE(servidor.recebida().isEmpty());
    EXPECT_TRUE(p.log().contains("Falha: ")) << p.log().toStdString();
  }

  // A server built with empty credentials; the message goes straight through EnvioCorreio with
  // empty user and password, so no login is tried.
  test::ServidorSmtpTeste semLogin({}, {});
  ASSERT_GT(semLogin.porta, 0);
  MensagemCorreio m;
  m.remetenteEndereco = QStringLiteral("joao@misturadora.com.br");
  m.para = {QStringLiteral("ana@cliente.com.br")};
  m.anexo = arquivo;
  // The braces give host, port, user and password; no permission for clear-text login is needed,
  // since there is no login.
  EnvioCorreio({QStringLiteral("127.0.0.1"), semLogin.porta, {}, {}}, pasta.path() + "/smtp.log").enviar(m);
  EXPECT_EQ(textos(semLogin.recebida()["rcpt_tos"]), QStringList({"ana@cliente.com.br"}));
  EXPECT_FALSE(semLogin.recebida()["login"].toBool());
}

TEST(Correio, IncompleteSettingsOrACancelledDialogSendNothingAndSayNothing) {
  Programa p;
  int configuracoes = 0, dialogos = 0;
  // Incomplete settings open the settings dialog first; returning false stands for cancelling it,
  // so the mail dialog must not open.
  p.dtm.configurarCorreio = [&] {
    ++configuracoes;
    return false;
  };
  p.dtm.pedirCorreio = [&](MensagemCorreio&) {
    ++dialogos;
    return false;
  };
  // The file need not exist: nothing gets as far as reading it.
  p.dtm.MailArq(QStringLiteral("/tmp/nada.pdf"));
  EXPECT_EQ(configuracoes, 1);
  EXPECT_EQ(dialogos, 0);
  // Settings completed in the dialog lead on to the mail dialog; cancelling it ends there.
  p.dtm.configurarCorreio = [&] {
    ++configuracoes;
    // Completes the settings inside the callback, as the dialog would, so MailArq goes on to the
    // mail dialog.
    p.servidor(25);
    return true;
  };
  p.dtm.MailArq(QStringLiteral("/tmp/nada.pdf"));
  EXPECT_EQ(configuracoes, 2);
  EXPECT_EQ(dialogos, 1);
  EXPECT_TRUE(p.prompter.shown().isEmpty());
  // No connection was tried, so no log file was created.
  EXPECT_FALSE(QFile::exists(p.folders.dirTemp + "smtp.log"));
}

TEST(Correio, BadInputIsToldBeforeAnyConnection) {
  const QTemporaryDir pasta;
  const QString arquivo = gravar(pasta.path(), QStringLiteral("rpt.pdf"), "x");
  const struct {
    QStringList para;
    QString anexo;
    QString mensagem;
  } casos[] = {
      {{}, arquivo, QStringLiteral("Informe ao menos um destinatário em \"Enviar para:\".")},
      {{QStringLiteral("a@b.c")},
       pasta.path() + "/sumiu.pdf",
       QStringLiteral("O arquivo \"%1/sumiu.pdf\" não existe ou não pode ser lido.").arg(pasta.path())},
  };
  for (const auto& c : casos) {
    MensagemCorreio m;
    m.remetenteEndereco = QStringLiteral("eu@aqui.com");
    m.para = c.para;
    m.anexo = c.anexo;
    try {
      // Port 1 on loopback with nothing to serve it; validation must throw EUserException first,
      // so reaching ADD_FAILURE means a send was attempted.
      EnvioCorreio({QStringLiteral("127.0.0.1"), 1, {}, {}}, pasta.path() + "/smtp.log").enviar(m);
      ADD_FAILURE() << "sent";
    } catch (const EUserException& e) {
      EXPECT_EQ(e.message(), c.mensagem);
    }
  }
}

TEST(Correio, AddressBoxesTakeOneAddressALineOrSeveralSeparated) {
  const struct {
    QStringList para;
    QString problema;
  } casos[] = {
      {{"ana@cliente.com.br", "Beto.Silva+safra@sub.cliente.com"}, ""},
      {{}, "Informe ao menos um destinatário em \"Enviar para:\"."},
      {{"ana@cliente.com.br", "beto"}, "O endereço de e-mail \"beto\" não é válido."},
      {{"Ana <ana@cliente.com.br>"}, "O endereço de e-mail \"Ana <ana@cliente.com.br>\" não é válido."},
      {{"a@b@c"}, "O endereço de e-mail \"a@b@c\" não é válido."},
      {{"a@b\r\nBcc: x@y"}, "O endereço de e-mail \"a@b\r\nBcc: x@y\" não é válido."},
  };
  // The lists go in copia with para left empty. The first case shows that copy addresses alone are
  // enough. The second shows that no address anywhere gives the missing-recipient message. A
  // display name, a second @ and an embedded CRLF header are each rejected and quoted back as
  // typed.
  for (const auto& c : casos) {
    MensagemCorreio m;
    m.copia = c.para;
    EXPECT_EQ(m.problemaEnderecos(), c.problema);
  }

  // Semicolons, commas, CR and LF all separate addresses; blanks and empty pieces are dropped.
  EXPECT_EQ(MensagemCorreio::separarEnderecos(" a@x.com ;b@y.com,\r\n\nc@z.com ,; "),
            QStringList({"a@x.com", "b@y.com", "c@z.com"}));
  EXPECT_TRUE(MensagemCorreio::separarEnderecos("  \n ").isEmpty());
}

TEST(Correio, PortFourSixtyFiveSpeaksTlsFromTheStart) {
  // Only port 465 picks the smtps scheme; an IPv6 literal gets square brackets.
  EXPECT_EQ(ServidorSmtp({"smtp.x.com", 465, {}, {}}).url(), "smtps://smtp.x.com:465");
  EXPECT_EQ(ServidorSmtp({"smtp.x.com", 587, {}, {}}).url(), "smtp://smtp.x.com:587");
  EXPECT_EQ(ServidorSmtp({"::1", 25, {}, {}}).url(), "smtp://[::1]:25");
}

TEST(Correio, TheDesktopMailProgramGetsTheFileOrTheUserIsToldWhereItIs) {
  const QTemporaryDir pasta;
  // Spaces, a semicolon and a shell substitution in the name check that the path passes through as
  // one argument, unchanged.
  const QString arquivo = gravar(pasta.path(), QStringLiteral("rpt com espaço; $(x).pdf"), "x");
  // The path is its own argument after --attach, with no shell quoting.
  EXPECT_EQ(ProgramaEmail::argumentos(arquivo), QStringList({"--attach", arquivo}));
  const QString aviso =
      QStringLiteral("Não foi possível abrir o programa de e-mail. O relatório foi salvo em:\n%1\n"
                     "Anexe esse arquivo a uma mensagem no seu programa de e-mail.")
          .arg(arquivo);
  const struct {
    const char* programa;
    bool entregue;
  } casos[] = {{"true", true}, {"false", false}, {"/nao/existe/xdg-email", false}};
  // The system's true and false commands exit with status 0 and 1; a missing path cannot start.
  // Both failures expect the same warning naming where the file is.
  for (const auto& c : casos) {
    SCOPED_TRACE(c.programa);
    ScriptedPrompter prompter;
    EXPECT_EQ(ProgramaEmail(c.programa).MailArq(arquivo, prompter), c.entregue);
    if (c.entregue) {
      EXPECT_TRUE(prompter.shown().isEmpty());
    } else {
      ASSERT_EQ(prompter.shown().size(), 1);
      EXPECT_EQ(prompter.shown()[0].kind, "warning");
      EXPECT_EQ(prompter.shown()[0].text, aviso);
    }
  }
}

TEST(Correio, AMessageWithoutAddressesGoesBackToTheDialogWithWhatWasTyped) {
  Programa p;
  p.servidor(25);
  QStringList assuntosVistos;
  // After a refused message the dialog reopens with what was typed, so the second call sees the
  // subject set by the first; returning false the second time cancels.
  p.dtm.pedirCorreio = [&](MensagemCorreio& m) {
    assuntosVistos << m.assunto;
    m.assunto = QStringLiteral("Relatório");
    return assuntosVistos.size() < 2;
  };
  p.dtm.MailArq(QStringLiteral("/tmp/nada.pdf"));
  EXPECT_EQ(assuntosVistos, QStringList({"", "Relatório"}));
  ASSERT_EQ(p.prompter.shown().size(), 1);
  // The missing-recipient error is shown once, for the first attempt.
  EXPECT_EQ(p.prompter.shown()[0].text, "Informe ao menos um destinatário em \"Enviar para:\".");
}

TEST(Correio, TheConversationSwitchesToTlsWhenTheServerOffersItAndChecksItsCertificate) {
  const QTemporaryDir pasta;
  const QString cert = pasta.path() + "/cert.pem", chave = pasta.path() + "/chave.pem";
  QProcess openssl;
  openssl.setStandardErrorFile(QProcess::nullDevice());
  openssl.start("openssl",
                {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", chave, "-out", cert, "-days",
                 "1", "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1"});
  // Allows up to 60 s for key generation; a missing openssl fails here.
  ASSERT_TRUE(openssl.waitForFinished(60000) && openssl.exitCode() == 0);
  // Given a certificate and key, the test server offers STARTTLS.
  test::ServidorSmtpTeste servidor(kUsuario, kSenha, {cert, chave});
  ASSERT_GT(servidor.porta, 0);
  MensagemCorreio m;
  m.remetenteEndereco = QStringLiteral("joao@misturadora.com.br");
  m.para = {QStringLiteral("ana@cliente.com.br")};
  m.assunto = QStringLiteral("Análise");
  m.anexo = gravar(pasta.path(), QStringLiteral("rpt.pdf"), todosOsBytes());
  const QString log = pasta.path() + "/smtp.log";

  // A certificate nobody vouches for stops the sending before the login.
  try {
    // The fifth field is empty, so no extra certificate is trusted and the self-signed one must be
    // rejected.
    EnvioCorreio({QStringLiteral("127.0.0.1"), servidor.porta, kUsuario, kSenha, {}}, log).enviar(m);
    ADD_FAILURE() << "sent";
  } catch (const EUserException& e) {
    EXPECT_TRUE(e.message().startsWith(
        QStringLiteral("A conexão segura com o servidor de e-mail 127.0.0.1:%1 falhou").arg(servidor.porta)))
        << e.message().toStdString();
  }
  EXPECT_TRUE(servidor.logins().isEmpty());

  // Naming the certificate file as trusted lets the same handshake succeed.
  EnvioCorreio({QStringLiteral("127.0.0.1"), servidor.porta, kUsuario, kSenha, cert}, log).enviar(m);
  EXPECT_EQ(textos(servidor.recebida()["rcpt_tos"]), QStringList({"ana@cliente.com.br"}));
  EXPECT_EQ(servidor.recebida()["subject"].toString(), "Análise");
  EXPECT_TRUE(servidor.logins().contains("formulador ok"));
  const QString conversa = QString::fromUtf8(test::ServidorSmtpTeste::ler(log));
  EXPECT_TRUE(conversa.contains("C: STARTTLS")) << conversa.toStdString();
  // STARTTLS comes before AUTH in the log, so the login went over the encrypted link.
  EXPECT_LT(conversa.indexOf("C: STARTTLS"), conversa.indexOf("C: AUTH")) << conversa.toStdString();
  EXPECT_TRUE(servidor.emClaro().contains("STARTTLS"));
  // The login never crossed in clear, though the STARTTLS request did.
  EXPECT_FALSE(servidor.emClaro().contains("AUTH"));
}
