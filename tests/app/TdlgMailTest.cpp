/*
 * Tests the e-mail dialog TdlgMail. Exb shows the dialog filled from a MensagemCorreio. On OK it
 * returns true and writes back recipients, copies, blind copies, subject and text; each address
 * box gives one address per non-blank line, with surrounding spaces trimmed. On Cancel it returns
 * false and the message keeps its previous values.
 */
#include "ModalDriver.h"

#include "app/TdlgMail.h"
#include "frame/MensagemCorreio.h"

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace qv;

namespace {

QPlainTextEdit* memo(QDialog* dlg, const char* nome) {
  return dlg->findChild<QPlainTextEdit*>(QLatin1String(nome));
}

void press(QDialog* dlg, QDialogButtonBox::StandardButton which) {
  // Finds the dialog's "buttons" box and clicks the asked standard button.
  dlg->findChild<QDialogButtonBox*>("buttons")->button(which)->click();
}

} // namespace

TEST(TdlgMail, OkTakesOneAddressALineAndTheText) {
  MensagemCorreio msg;
  msg.assunto = QStringLiteral("digitado antes");
  test::whenModal<TdlgMail>([](TdlgMail* dlg) {
    EXPECT_EQ(dlg->windowTitle(), "Envio por e-mail");
    EXPECT_EQ(dlg->findChild<QLineEdit*>("edtAssunto")->text(), "digitado antes");
    // The blank line is dropped and " beto@…" is trimmed, leaving two addresses.
    memo(dlg, "memoDest")->setPlainText("ana@cliente.com.br\n\n beto@cliente.com.br ");
    memo(dlg, "memoCC")->setPlainText("carla@cliente.com.br");
    memo(dlg, "memoCCO")->setPlainText("arquivo@misturadora.com.br");
    dlg->findChild<QLineEdit*>("edtAssunto")->setText("Relatório da formulação");
    memo(dlg, "memoMsg")->setPlainText("Segue.\nAté logo.");
    press(dlg, QDialogButtonBox::Ok);
  });
  ASSERT_TRUE(TdlgMail::Exb(msg));
  EXPECT_EQ(msg.para, QStringList({"ana@cliente.com.br", "beto@cliente.com.br"}));
  EXPECT_EQ(msg.copia, QStringList({"carla@cliente.com.br"}));
  EXPECT_EQ(msg.copiaOculta, QStringList({"arquivo@misturadora.com.br"}));
  EXPECT_EQ(msg.assunto, "Relatório da formulação");
  // The message text is kept as typed, line break included.
  EXPECT_EQ(msg.mensagem, "Segue.\nAté logo.");
}

TEST(TdlgMail, CancelKeepsTheMessageAsItWas) {
  MensagemCorreio msg;
  msg.para = {QStringLiteral("ana@cliente.com.br")};
  test::whenModal<TdlgMail>([](TdlgMail* dlg) {
    EXPECT_EQ(memo(dlg, "memoDest")->toPlainText(), "ana@cliente.com.br");
    // The To box is changed before Cancel, so the check below shows the edit was discarded.
    memo(dlg, "memoDest")->setPlainText("outro@cliente.com.br");
    press(dlg, QDialogButtonBox::Cancel);
  });
  EXPECT_FALSE(TdlgMail::Exb(msg));
  EXPECT_EQ(msg.para, QStringList({"ana@cliente.com.br"}));
}
