/*
 * Drives the modal settings dialog TdlgConfig with whenModal, against a Settings object stored in
 * an ini file inside a temporary home. The handler is registered first; then Exb opens the dialog
 * and blocks until it closes. On OK, Exb must return true, copy every box into Settings and write
 * the file. On Cancel or the close box, it must return false and leave both as they were. Further
 * cases cover the SMTP port falling back to 25, the dollar rate held between 0.1 and 10 with two
 * decimals, and the tab the dialog opens on.
 */
#include "DbFixture.h"
#include "ModalDriver.h"

#include "app/TdlgConfig.h"
#include "frame/Settings.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTabWidget>
#include <gtest/gtest.h>

using namespace qv;

namespace {

// Members are initialised in declaration order, so home exists before ini and settings use its
// path. The Brazilian Portuguese locale gives the rate its "R$ 5,20" text. Ler with no file leaves
// the defaults: port 25, and the user folder as SAP_Dir.
struct Config {
  test::TempHome home;
  QString ini = home.path() + "/quorvane.ini";
  Settings settings{ini, home.path() + "/usuario/", home.path() + "/Quorvane.fdb"};

  Config() {
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    settings.Ler();
  }
  QByteArray file() const {
    QFile f(ini);
    // An empty array when the file is missing, so a byte comparison also works when nothing was
    // ever saved.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
};

QLineEdit* edit(QDialog* dlg, const char* name) {
  // Callers use the result directly, so these object names must match the dialog's own.
  return dlg->findChild<QLineEdit*>(QLatin1String(name));
}

void press(QDialog* dlg, QDialogButtonBox::StandardButton which) {
  dlg->findChild<QDialogButtonBox*>("buttons")->button(which)->click();
}

// Changes every box away from its default: six text fields, the port, a click that ticks the TLS
// checkbox from its default of unticked, and the rate.
void fillEverything(QDialog* dlg) {
  for (const char* name : {"edtSMTP_Host", "edtSMTP_UserId", "edtSMTP_Password", "edtSMTP_FromName",
                           "edtSMTP_FromAddress", "edtSAP_Dir"})
    edit(dlg, name)->setText("alterado");
  edit(dlg, "edtSMTP_Port")->setText("587");
  dlg->findChild<QCheckBox*>("chkSMTP_PermitirSenhaSemTLS")->click();
  dlg->findChild<QDoubleSpinBox*>("edtCotDolar")->setValue(9.99);
}

} // namespace

TEST(TdlgConfig, CancelAfterEditingEveryBoxChangesNothing) {
  Config c;
  c.settings.Smtp_Host = "smtp.exemplo.com.br";
  c.settings.CotDolar = 5.1234;
  // Saving first gives a file, so the byte comparison below proves Cancel did not rewrite it.
  c.settings.Salvar();
  const QByteArray before = c.file();
  test::whenModal<TdlgConfig>([](TdlgConfig* dlg) {
    fillEverything(dlg);
    press(dlg, QDialogButtonBox::Cancel);
  });
  EXPECT_FALSE(TdlgConfig::Exb(c.settings, TPagConfig::pgcfgMail));
  EXPECT_EQ(c.settings.Smtp_Host, "smtp.exemplo.com.br");
  // Port 25 and the user-folder SAP_Dir are the defaults Ler set, untouched by the cancelled
  // edits.
  EXPECT_EQ(c.settings.Smtp_Port, 25);
  EXPECT_FALSE(c.settings.Smtp_PermitirSenhaSemTLS);
  EXPECT_DOUBLE_EQ(c.settings.CotDolar, 5.1234);
  EXPECT_EQ(c.settings.SAP_Dir, c.home.path() + "/usuario/");
  EXPECT_EQ(c.file(), before);
}

TEST(TdlgConfig, CancelWithoutASettingsFileWritesNone) {
  Config c;
  test::whenModal<TdlgConfig>([](TdlgConfig* dlg) {
    fillEverything(dlg);
    // reject() acts like closing the window, which is expected to behave like Cancel.
    dlg->reject(); // the close box
  });
  EXPECT_FALSE(TdlgConfig::Exb(c.settings, TPagConfig::pgcfgIndFin));
  EXPECT_FALSE(QFile::exists(c.ini));
}

TEST(TdlgConfig, ThePortIsStoredAsANumberOr25) {
  const struct {
    const char* typed;
    int stored;
  } cases[] = {{"587", 587}, {"abc", 25}, {"", 25}, {"25x", 25}, {" 465 ", 465}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.typed);
    Config c;
    c.settings.Smtp_Port = 2525;
    test::whenModal<TdlgConfig>([&k](TdlgConfig* dlg) {
      edit(dlg, "edtSMTP_Port")->setText(QLatin1String(k.typed));
      press(dlg, QDialogButtonBox::Ok);
    });
    EXPECT_TRUE(TdlgConfig::Exb(c.settings, TPagConfig::pgcfgMail));
    EXPECT_EQ(c.settings.Smtp_Port, k.stored);
    // Rereading the ini with empty folders shows the port reached the file, not only the object in
    // memory.
    Settings reread(c.ini, {}, {});
    reread.Ler();
    EXPECT_EQ(reread.Smtp_Port, k.stored);
  }
}

TEST(TdlgConfig, ConfirmingStoresEveryBoxAndSaves) {
  Config c;
  test::whenModal<TdlgConfig>([](TdlgConfig* dlg) {
    fillEverything(dlg);
    press(dlg, QDialogButtonBox::Ok);
  });
  EXPECT_TRUE(TdlgConfig::Exb(c.settings, TPagConfig::pgcfgMail));
  Settings reread(c.ini, {}, {});
  reread.Ler();
  for (const Settings* s : {&c.settings, &reread}) {
    EXPECT_EQ(s->Smtp_Host, "alterado");
    EXPECT_EQ(s->Smtp_UserId, "alterado");
    EXPECT_EQ(s->Smtp_Password, "alterado");
    EXPECT_EQ(s->Smtp_FromName, "alterado");
    EXPECT_EQ(s->Smtp_FromAddress, "alterado");
    EXPECT_EQ(s->SAP_Dir, "alterado");
    EXPECT_EQ(s->Smtp_Port, 587);
    EXPECT_TRUE(s->Smtp_PermitirSenhaSemTLS);
    EXPECT_DOUBLE_EQ(s->CotDolar, 9.99);
  }
}

TEST(TdlgConfig, OpensOnTheAskedPageWithItsBoxesSetUp) {
  const struct {
    TPagConfig page;
    const char* tab;
  } cases[] = {{TPagConfig::pgcfgMail, "Envio"}, {TPagConfig::pgcfgIndFin, "Índices Financeiros"}};
  for (const auto& k : cases) {
    Config c;
    c.settings.CotDolar = 5.2;
    c.settings.Smtp_Password = "segredo";
    QString tab, rateText;
    QStringList tabs;
    QLineEdit::EchoMode echo = QLineEdit::Normal;
    double min = 0, max = 0;
    test::whenModal<TdlgConfig>([&](TdlgConfig* dlg) {
      // Values are copied out inside the handler, because the dialog is gone once Exb returns.
      auto* pages = dlg->findChild<QTabWidget*>("pgc");
      tab = pages->tabText(pages->currentIndex());
      for (int i = 0; i < pages->count(); ++i)
        tabs << pages->tabText(i);
      auto* rate = dlg->findChild<QDoubleSpinBox*>("edtCotDolar");
      rateText = rate->text();
      min = rate->minimum();
      max = rate->maximum();
      echo = edit(dlg, "edtSMTP_Password")->echoMode();
      press(dlg, QDialogButtonBox::Cancel);
    });
    // The return value is irrelevant here; only the page argument, which picks the opening tab,
    // matters.
    TdlgConfig::Exb(c.settings, k.page);
    EXPECT_EQ(tab, QString::fromUtf8(k.tab));
    EXPECT_EQ(tabs, QStringList({"Envio", "Índices Financeiros", "Integração SAP"}));
    EXPECT_EQ(rateText, "R$ 5,20");
    EXPECT_DOUBLE_EQ(min, 0.1);
    EXPECT_DOUBLE_EQ(max, 10.0);
    EXPECT_EQ(echo, QLineEdit::Password);
  }
}

TEST(TdlgConfig, TheRateStaysWithinItsLimits) {
  const struct {
    double typed;
    double stored;
  } cases[] = {{0.01, 0.1}, {25.0, 10.0}, {3.456, 3.46}};
  for (const auto& k : cases) {
    Config c;
    test::whenModal<TdlgConfig>([&k](TdlgConfig* dlg) {
      dlg->findChild<QDoubleSpinBox*>("edtCotDolar")->setValue(k.typed);
      press(dlg, QDialogButtonBox::Ok);
    });
    EXPECT_TRUE(TdlgConfig::Exb(c.settings, TPagConfig::pgcfgIndFin));
    EXPECT_DOUBLE_EQ(c.settings.CotDolar, k.stored);
  }
}

TEST(TdlgConfig, AnUntouchedRateKeepsItsFourDecimals) {
  Config c;
  c.settings.CotDolar = 5.1234;
  test::whenModal<TdlgConfig>([](TdlgConfig* dlg) { press(dlg, QDialogButtonBox::Ok); });
  EXPECT_TRUE(TdlgConfig::Exb(c.settings, TPagConfig::pgcfgIndFin));
  // OK without touching the box must keep all four decimals, although the box shows only two.
  EXPECT_DOUBLE_EQ(c.settings.CotDolar, 5.1234);
}
