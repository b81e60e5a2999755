#include "ProgramFixture.h"

#include "app/TdlgConfig.h"
#include "app/TdlgMail.h"
#include "frame/Tdtm.h"

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

using namespace qv;

namespace {

void pressionar(QDialog* dlg, QDialogButtonBox::StandardButton botao) {
  dlg->findChild<QDialogButtonBox*>("buttons")->button(botao)->click();
}

} // namespace

// A window that sends a file reaches the program's data module through its context; with
// the mail settings incomplete the settings open on their mail page, then the mail dialog.
TEST(CorreioNoPrograma, IncompleteSettingsOpenTheMailPageAndThenTheMailDialog) {
  test::Programa p("glpk");
  QString paginaAberta;
  test::aoMostrar<TdlgConfig>([&](TdlgConfig* dlg) {
    auto* paginas = dlg->findChild<QTabWidget*>();
    paginaAberta = paginas->tabText(paginas->currentIndex());
    dlg->findChild<QLineEdit*>("edtSMTP_Host")->setText("127.0.0.1");
    dlg->findChild<QLineEdit*>("edtSMTP_UserId")->setText("formulador");
    dlg->findChild<QLineEdit*>("edtSMTP_FromAddress")->setText("joao@misturadora.com.br");
    pressionar(dlg, QDialogButtonBox::Ok);
  });
  bool dialogoDeCorreio = false;
  test::aoMostrar<TdlgMail>([&](TdlgMail* dlg) {
    dialogoDeCorreio = true;
    dlg->findChild<QPlainTextEdit*>("memoDest")->setPlainText("ana@cliente.com.br");
    pressionar(dlg, QDialogButtonBox::Cancel);
  });
  p.app().contexto().servico<Tdtm>().MailArq(QStringLiteral("/tmp/rpt.pdf"));
  EXPECT_EQ(paginaAberta, "Envio");
  EXPECT_TRUE(dialogoDeCorreio);
}
