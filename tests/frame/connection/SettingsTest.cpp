/*
 * Checks Folders and Settings under a temporary home: where each folder lands, how the debug
 * switch is spelled, and how Settings reads, validates, reports and writes its ini file.
 * Folders::compute derives every path from the executable's folder and the home. Settings then
 * takes the ini path, the user folder and the default database from those Folders. settingsIn
 * builds a Settings and calls Ler before any field is checked. Several tests write the ini by
 * hand, read it, change fields, call Salvar, and read it again to prove the round trip.
 */
#include "DbFixture.h"

#include "frame/Folders.h"
#include "frame/Settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSettings>
#include <gtest/gtest.h>

using namespace qv;

namespace {

// Creates the ini's folder first, because a fresh temporary home has none. ASSERT_TRUE inside a
// void helper ends only the helper, not the calling test.
void writeIni(const QString& path, const QByteArray& text) {
  QDir().mkpath(QFileInfo(path).path());
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(text);
}

// Each call reads the file afresh, so calling it again after Salvar shows what was actually
// written.
Settings settingsIn(const Folders& f) {
  Settings s(f.arqIni, f.dirUsuario, f.defaultDatabase());
  s.Ler();
  return s;
}

} // namespace

TEST(Folders, FollowHomeAndXdgAndAreCreatedAtStart) {
  test::TempHome home;
  // The executable's folder gains a trailing slash, and Help sits beside bin, one level up.
  const Folders f = Folders::compute("/opt/quorvane/bin");
  EXPECT_EQ(f.dirApp, "/opt/quorvane/bin/");
  EXPECT_EQ(f.dirHelp, "/opt/quorvane/Help/");
  // The data root and app-data folders follow the temporary home set by TempHome.
  EXPECT_EQ(f.dirRaiz, home.path() + "/Documents/Quorvane/");
  EXPECT_EQ(f.dirUsuario, f.dirRaiz + "usuário/");
  EXPECT_EQ(f.dirAppData, home.path() + "/.local/share/Quorvane/");
  EXPECT_EQ(f.arqIni, f.dirAppData + "quorvane.ini");
  // createAtStart makes the temp, log, user and app-data folders but leaves the database folder
  // alone.
  f.createAtStart();
  for (const QString& d : {f.dirTemp, f.dirLog, f.dirUsuario, f.dirAppData})
    EXPECT_TRUE(QDir(d).exists()) << d.toStdString();
  EXPECT_FALSE(QDir(f.dirDB).exists()); // made only when a database is put there
}

TEST(Folders, DebugSwitchIgnoresCaseButNotOtherSpellings) {
  // Only a single dash followed by the word, in any case, turns debug on. Two dashes, a slash, or
  // no argument at all leave it off.
  const struct {
    QStringList args;
    bool debug;
  } cases[] = {{{"quorvane", "-debug"}, true},  {{"quorvane", "-DEBUG"}, true},
               {{"quorvane", "-DeBuG"}, true},  {{"quorvane", "--debug"}, false},
               {{"quorvane", "/debug"}, false}, {{"quorvane"}, false}};
  for (const auto& c : cases)
    EXPECT_EQ(modoDebug(c.args), c.debug) << c.args.join(' ').toStdString();
}

TEST(Settings, NoFileGivesTheDefaults) {
  test::TempHome home;
  const Folders f = Folders::compute(home.path());
  const Settings s = settingsIn(f);
  // Without an ini, the defaults apply: rate 1.0, port 25, mail unusable, SAP_Dir set to the user
  // folder, and the database file in the default database folder.
  EXPECT_EQ(s.CotDolar, 1.0);
  EXPECT_EQ(s.Smtp_Port, 25);
  EXPECT_FALSE(s.SmtpOk());
  EXPECT_EQ(s.SAP_Dir, f.dirUsuario);
  EXPECT_EQ(s.databaseReference(), f.dirDB + "Quorvane.fdb");
  // With no password in the file, databasePassword falls back to a fixed built-in value.
  EXPECT_EQ(s.databasePassword(), "pinecloud");
}

TEST(Settings, BadNumbersFallBackAndSmtpNeedsUserName) {
  test::TempHome home;
  const Folders f = Folders::compute(home.path());
  // The non-numeric rate and port fall back to their defaults. A host and sender alone leave
  // SmtpOk false, because no user name is given.
  writeIni(f.arqIni, "[Geral]\nCotDolar=abc\n[Smtp]\nSmtp_Port=vinte\nSmtp_Host=smtp.exemplo.com.br\n"
                     "Smtp_FromAddress=eu@exemplo.com.br\n");
  const Settings s = settingsIn(f);
  EXPECT_EQ(s.CotDolar, 1.0);
  EXPECT_EQ(s.Smtp_Port, 25);
  EXPECT_FALSE(s.SmtpOk());
  // parsePort accepts only a whole number: "5x" gives the default 25, not 5.
  EXPECT_EQ(Settings::parsePort("587"), 587);
  EXPECT_EQ(Settings::parsePort("5x"), 25);
}

// The rate is read in the locale's format or with a point, and a value the solutions
// could not take is reported, never turned silently into the default.
TEST(Settings, ExchangeRateIsReadInEitherFormatAndABadOneIsReported) {
  // The default locale is process-wide, so it is saved here and restored at the end for the tests
  // that run later.
  const QLocale antes;
  QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
  // Valid rates run from 0,01 to 10 inclusive and may use a comma, a point, or quotes. A missing
  // key gives 1.0 silently. An empty, zero, negative, non-finite, huge or over-limit value also
  // gives 1.0, but with exactly one warning.
  const struct {
    const char* linha;
    double cot;
    bool aviso;
  } cases[] = {{"CotDolar=5,2", 5.2, false},  {"CotDolar=\"5,2\"", 5.2, false}, {"CotDolar=5.2", 5.2, false},
               {"CotDolar=0,01", 0.01, false}, {"CotDolar=10", 10, false},       {"", 1.0, false},
               {"CotDolar=nan", 1.0, true},    {"CotDolar=inf", 1.0, true},      {"CotDolar=1e30", 1.0, true},
               {"CotDolar=1e15", 1.0, true},   {"CotDolar=abc", 1.0, true},      {"CotDolar=", 1.0, true},
               {"CotDolar=0", 1.0, true},      {"CotDolar=-5,2", 1.0, true},     {"CotDolar=10,01", 1.0, true}};
  for (const auto& c : cases) {
    // A fresh home for each case, so each read sees only its own one-line file.
    test::TempHome home;
    const Folders f = Folders::compute(home.path());
    writeIni(f.arqIni, QByteArray("[Geral]\n") + c.linha + "\n");
    const Settings s = settingsIn(f);
    EXPECT_DOUBLE_EQ(s.CotDolar, c.cot) << c.linha;
    // avisos holds the warnings gathered while reading, and cotDolarInvalida reports the same fact
    // for the rate alone.
    EXPECT_EQ(s.avisos().size(), c.aviso ? 1 : 0) << c.linha;
    EXPECT_EQ(s.cotDolarInvalida(), c.aviso) << c.linha;
    if (c.aviso && !s.avisos().isEmpty()) {
      EXPECT_TRUE(s.avisos().first().contains("entre 0,01 e 10")) << s.avisos().first().toStdString();
    }
  }
  QLocale::setDefault(antes);
}

// Sending the mail password without encryption takes a clear yes; anything else keeps it
// off, and a value that is neither yes nor no is reported.
TEST(Settings, ThePasswordWithoutTlsNeedsAClearYes) {
  // true, 1 and Sim allow sending the password without TLS. false, 0 and a missing key keep it
  // off. talvez also keeps it off, and its warning quotes the value.
  const struct {
    const char* linha;
    bool permitir;
    bool aviso;
  } cases[] = {{"", false, false},
               {"Smtp_PermitirSenhaSemTLS=true", true, false},
               {"Smtp_PermitirSenhaSemTLS=1", true, false},
               {"Smtp_PermitirSenhaSemTLS=Sim", true, false},
               {"Smtp_PermitirSenhaSemTLS=false", false, false},
               {"Smtp_PermitirSenhaSemTLS=0", false, false},
               {"Smtp_PermitirSenhaSemTLS=talvez", false, true}};
  for (const auto& c : cases) {
    test::TempHome home;
    const Folders f = Folders::compute(home.path());
    writeIni(f.arqIni, QByteArray("[Smtp]\n") + c.linha + "\n");
    Settings s = settingsIn(f);
    EXPECT_EQ(s.Smtp_PermitirSenhaSemTLS, c.permitir) << c.linha;
    EXPECT_EQ(s.avisos().size(), c.aviso ? 1 : 0) << c.linha;
    if (c.aviso && !s.avisos().isEmpty())
      EXPECT_TRUE(s.avisos().first().contains("\"talvez\"")) << s.avisos().first().toStdString();
    // Saving and reading again must give the same flag, so whatever Ler decided is what Salvar
    // persists.
    s.Salvar();
    EXPECT_EQ(settingsIn(f).Smtp_PermitirSenhaSemTLS, c.permitir) << c.linha;
  }
}

// The rate counts as set once the file holds a valid one; saving other settings never
// turns the default into a rate the user set, and a rate the user confirms is set even
// when it equals the default.
TEST(Settings, TheRateIsSetOnlyByTheFileOrTheUser) {
  test::TempHome home;
  const Folders f = Folders::compute(home.path());
  Settings s = settingsIn(f);
  // With no file, the rate holds its default but is not marked as set.
  EXPECT_FALSE(s.cotDolarDefinida());
  s.Smtp_Host = "smtp.exemplo.com.br";
  s.Salvar();
  // Saving only mail settings writes no rate key, so the default never ends up looking chosen.
  EXPECT_FALSE(QSettings(f.arqIni, QSettings::IniFormat).contains("Geral/CotDolar"));
  EXPECT_FALSE(settingsIn(f).cotDolarDefinida());
  writeIni(f.arqIni, "[Geral]\nCotDolar=abc\n");
  // An invalid rate in the file doesn't count as set.
  EXPECT_FALSE(settingsIn(f).cotDolarDefinida());
  writeIni(f.arqIni, "[Geral]\nCotDolar=5,43\n");
  EXPECT_TRUE(settingsIn(f).cotDolarDefinida());
  // The file is emptied first, so the set flag read back below can only come from definirCotDolar.
  writeIni(f.arqIni, "");
  Settings u = settingsIn(f);
  // 1.0 equals the default, yet definirCotDolar marks it as set and Salvar writes it out.
  u.definirCotDolar(1.0);
  u.Salvar();
  const Settings r = settingsIn(f);
  EXPECT_TRUE(r.cotDolarDefinida());
  EXPECT_DOUBLE_EQ(r.CotDolar, 1.0);
}

TEST(Settings, SaveRoundTripsKeepsTheDatabaseAndIsPrivate) {
  test::TempHome home;
  const Folders f = Folders::compute(home.path());
  // The reference sits under the QuorVane group, and a host-prefixed path is kept as plain text.
  writeIni(f.arqIni, "[QuorVane]\nDatabase=servidor:/dados/q.fdb\n");
  Settings s = settingsIn(f);
  s.CotDolar = 5.4321;
  s.Smtp_Host = "smtp.exemplo.com.br";
  s.Smtp_FromAddress = "eu@exemplo.com.br";
  s.Smtp_UserId = "eu";
  s.Smtp_Password = "segredo";
  s.Smtp_Port = 587;
  s.SAP_Dir = "/dados/sap";
  s.Salvar();
  // The file holds the mail password, so after Salvar it must not be readable by group or others,
  // nor writable by group.
  EXPECT_EQ(QFile::permissions(f.arqIni) & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup), 0);
  const Settings r = settingsIn(f);
  EXPECT_DOUBLE_EQ(r.CotDolar, 5.4321);
  EXPECT_EQ(r.Smtp_Port, 587);
  EXPECT_EQ(r.Smtp_Password, "segredo");
  EXPECT_EQ(r.SAP_Dir, "/dados/sap");
  EXPECT_TRUE(r.SmtpOk());
  // Salvar leaves the database reference read from the file untouched.
  EXPECT_EQ(r.databaseReference(), "servidor:/dados/q.fdb");
}

TEST(Settings, DatabaseEditTakesEffectAtTheNextReadAndEmptyStaysEmpty) {
  test::TempHome home;
  const Folders f = Folders::compute(home.path());
  // s was read before the file was written, yet it sees the new value, so databaseReference reads
  // the file on each call and no new Ler is needed.
  const Settings s = settingsIn(f);
  writeIni(f.arqIni, "[QuorVane]\nDatabase=/outro/banco.fdb\n");
  EXPECT_EQ(s.databaseReference(), "/outro/banco.fdb");
  writeIni(f.arqIni, "[QuorVane]\nDatabase=\n");
  // An empty value stays empty rather than falling back to the default path.
  EXPECT_EQ(s.databaseReference(), "");
}
