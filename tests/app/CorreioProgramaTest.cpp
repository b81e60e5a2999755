/*
 * Exercises the program's mail path end to end: each test registers handlers with test::aoMostrar
 * before asking the data module, reached through the application context, to mail a file. The call
 * then opens the settings dialog and the mail dialog in turn, and each registered handler fills or
 * reads their fields. The handlers must be registered before the call that shows the dialogs. A
 * local SMTP test server records logins, plain-text traffic and any received message, so the tests
 * can check what actually reached the network.
 */
#include "ProgramFixture.h"
#include "ServidorSmtpTeste.h"

#include "app/TdlgConfig.h"
#include "app/TdlgMail.h"
#include "frame/Tdtm.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>

using namespace qv;

namespace {

// Looks up the dialog's button box by the object name "buttons" and clicks the given standard
// button, closing the dialog the way a user would; with no null checks, a dialog lacking that box
// or button crashes the test instead of failing it.
void pressionar(QDialog* dlg, QDialogButtonBox::StandardButton botao) {
  dlg->findChild<QDialogButtonBox*>("buttons")->button(botao)->click();
}

} // namespace

// A window that sends a file reaches the program's data module through its context; with
// the mail settings incomplete the settings open on their mail page, then the mail dialog.
TEST(CorreioNoPrograma, IncompleteSettingsOpenTheMailPageAndThenTheMailDialog) {
  test::Programa p("glpk");
  QString paginaAberta;
  // The tab title is read before any field is filled, so it records which page the settings opened
  // on; host, user and sender are enough to let the mail dialog follow.
  test::aoMostrar<TdlgConfig>([&](TdlgConfig* dlg) {
    auto* paginas = dlg->findChild<QTabWidget*>();
    paginaAberta = paginas->tabText(paginas->currentIndex());
    dlg->findChild<QLineEdit*>("edtSMTP_Host")->setText("127.0.0.1");
    dlg->findChild<QLineEdit*>("edtSMTP_UserId")->setText("formulador");
    dlg->findChild<QLineEdit*>("edtSMTP_FromAddress")->setText("joao@misturadora.com.br");
    pressionar(dlg, QDialogButtonBox::Ok);
  });
  bool dialogoDeCorreio = false;
  // The handler only records that the mail dialog appeared and then cancels it, so nothing is sent
  // in this test.
  test::aoMostrar<TdlgMail>([&](TdlgMail* dlg) {
    dialogoDeCorreio = true;
    dlg->findChild<QPlainTextEdit*>("memoDest")->setPlainText("ana@cliente.com.br");
    pressionar(dlg, QDialogButtonBox::Cancel);
  });
  p.app().contexto().servico<Tdtm>().MailArq(QStringLiteral("/tmp/rpt.pdf"));
  EXPECT_EQ(paginaAberta, "Envio");
  EXPECT_TRUE(dialogoDeCorreio);
}

// The password reaches a server that offers no encryption only when the mail page says
// so: a check box of its own, off at first, with a warning beside it. Left off, the
// program tells why nothing was sent and the server never sees the login; ticked, the
// mail goes.
TEST(CorreioNoPrograma, ThePasswordGoesWithoutEncryptionOnlyWhenTheMailPageAllowsIt) {
  // The attachment is a real file inside a temporary folder, which is removed when the test ends.
  const QTemporaryDir pasta;
  const QString arquivo = pasta.filePath(QStringLiteral("rpt.pdf"));
  QFile f(arquivo);
  // Both the open and a non-empty write must succeed, otherwise there is no attachment to send.
  ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write("%PDF-1.4 fim\r\n") > 0);
  f.close();
  // Each optimiser name gets its own server and program instance, so no login or setting carries
  // over; SCOPED_TRACE labels any failure with the name.
  for (const char* otimizador : {"mosek", "glpk"}) {
    SCOPED_TRACE(otimizador);
    test::ServidorSmtpTeste servidor(QStringLiteral("formulador"), QStringLiteral("S3nh@-secreta"));
    // A port above zero means the test server is listening.
    ASSERT_GT(servidor.porta, 0);
    test::Programa p(otimizador);
    // The starting values make the later checks fail if the check box or the warning label is
    // missing.
    bool marcada = true, visiveis = false;
    QString caixa, aviso;
    test::aoMostrar<TdlgConfig>([&](TdlgConfig* dlg) {
      auto* chk = dlg->findChild<QCheckBox*>("chkSMTP_PermitirSenhaSemTLS");
      auto* lbl = dlg->findChild<QLabel*>("lblSMTP_AvisoSenhaSemTLS");
      // The guard turns a missing widget into failed expectations, while the unguarded lookups
      // below still assume the fields exist.
      if (chk && lbl) {
        marcada = chk->isChecked();
        visiveis = chk->isVisible() && lbl->isVisible();
        caixa = chk->text();
        aviso = lbl->text();
      }
      dlg->findChild<QLineEdit*>("edtSMTP_Host")->setText("127.0.0.1");
      dlg->findChild<QLineEdit*>("edtSMTP_Port")->setText(QString::number(servidor.porta));
      dlg->findChild<QLineEdit*>("edtSMTP_UserId")->setText("formulador");
      dlg->findChild<QLineEdit*>("edtSMTP_Password")->setText("S3nh@-secreta");
      dlg->findChild<QLineEdit*>("edtSMTP_FromAddress")->setText("joao@misturadora.com.br");
      pressionar(dlg, QDialogButtonBox::Ok);
    });
    // Each send registers a mail-dialog handler that fills a recipient and presses Ok, arranges
    // for the final message box to be answered and captured into the given Mensagem, and then asks
    // for the file to be mailed.
    const auto enviar = [&](test::Mensagem& vista) {
      test::aoMostrar<TdlgMail>([](TdlgMail* dlg) {
        dlg->findChild<QPlainTextEdit*>("memoDest")->setPlainText("ana@cliente.com.br");
        pressionar(dlg, QDialogButtonBox::Ok);
      });
      test::responder(vista, QMessageBox::Ok);
      p.app().contexto().servico<Tdtm>().MailArq(arquivo);
    };
    test::Mensagem recusa;
    enviar(recusa);
    EXPECT_FALSE(marcada);
    EXPECT_TRUE(visiveis);
    EXPECT_EQ(caixa, "Permitir enviar a senha sem criptografia");
    EXPECT_EQ(aviso, "Atenção: marcada, se o servidor não oferecer conexão criptografada o usuário e a senha "
                     "trafegam pela rede em texto claro, e qualquer um no caminho pode lê-los.");
    EXPECT_EQ(recusa.icone, QMessageBox::Critical);
    EXPECT_TRUE(recusa.texto.startsWith(
        QStringLiteral("O servidor de e-mail 127.0.0.1:%1 não oferece conexão criptografada, por isso a senha "
                       "não foi enviada")
            .arg(servidor.porta)))
        << recusa.texto.toStdString();
    // The refusal must happen before authentication: no login, no AUTH in the plain-text traffic
    // and no message received.
    EXPECT_TRUE(servidor.logins().isEmpty());
    EXPECT_FALSE(servidor.emClaro().contains("AUTH"));
    EXPECT_TRUE(servidor.recebida().isEmpty());

    test::aoMostrar<TdlgConfig>([](TdlgConfig* dlg) {
      // The box starts unchecked, so a single click turns it on for the second send.
      dlg->findChild<QCheckBox*>("chkSMTP_PermitirSenhaSemTLS")->click();
      pressionar(dlg, QDialogButtonBox::Ok);
    });
    // Opening the settings through the program's own action applies the handler registered just
    // above it.
    p.comando("actConfig");
    test::Mensagem enviado;
    enviar(enviado);
    EXPECT_EQ(enviado.texto, "O arquivo foi enviado com sucesso.");
    EXPECT_TRUE(servidor.logins().contains("formulador ok"));
    EXPECT_TRUE(servidor.recebida()["login"].toBool());
  }
}
