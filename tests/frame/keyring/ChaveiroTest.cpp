/*
 * Checks where Settings keeps the SMTP password: in a keyring reached through CofreSenhas when one
 * answers, otherwise in the ini file, which must stay closed to group and others. Each check
 * writes with one Settings object and reads back with a new one on the same ini and home, so a
 * value passes only if Salvar put it where Ler looks.
 */
#include "DbFixture.h"

#include "frame/CofreSenhas.h"
#include "frame/Settings.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace qv;

namespace {

QByteArray conteudo(const QString& arquivo) {
  QFile f(arquivo);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Run by ctest twice: alone (no keyring on this machine) and inside a session bus with an
// unlocked keyring (QV_CHAVEIRO=1), where a keyring must answer.
TEST(Chaveiro, TheSmtpPasswordLivesInTheKeyringWhenOneRunsAndInTheOwnerOnlyFileOtherwise) {
  // The same test expects opposite outcomes from this variable, so one body covers both ctest
  // runs.
  const bool comChaveiro = qEnvironmentVariable("QV_CHAVEIRO") == QLatin1String("1");
  test::TempHome home;
  const QString ini = home.path() + "/quorvane.ini";
  Settings gravadas(ini, home.path(), {});
  gravadas.Smtp_Host = "smtp.exemplo.com.br";
  gravadas.Smtp_Password = "s3nh@ secreta";
  gravadas.Salvar();

  EXPECT_EQ(CofreSenhas::disponivel(), comChaveiro);
  const QByteArray texto = conteudo(ini);
  EXPECT_TRUE(texto.contains("smtp.exemplo.com.br"));
  // The password text is in the file exactly when no keyring took it.
  EXPECT_EQ(texto.contains("s3nh@"), !comChaveiro) << texto.toStdString();
  // Only the group and other bits are masked; the owner's bits are free to be anything.
  EXPECT_EQ(QFile::permissions(ini) & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
            QFile::Permissions());

  Settings lidas(ini, home.path(), {});
  lidas.Ler();
  EXPECT_EQ(lidas.Smtp_Password, "s3nh@ secreta");

  // A changed password replaces the stored one wherever it lives.
  lidas.Smtp_Password = "outra";
  lidas.Salvar();
  Settings denovo(ini, home.path(), {});
  denovo.Ler();
  EXPECT_EQ(denovo.Smtp_Password, "outra");
}

TEST(Chaveiro, APasswordLeftInAnOlderFileMovesToTheKeyringAtTheNextSave) {
  // Without a keyring there is nowhere to move the password to, so the test is skipped.
  if (qEnvironmentVariable("QV_CHAVEIRO") != QLatin1String("1"))
    GTEST_SKIP() << "sem chaveiro nesta execução";
  test::TempHome home;
  const QString ini = home.path() + "/quorvane.ini";
  {
    QFile f(ini);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // A hand-written ini that holds the password in plain text, with no keyring entry yet.
    f.write("[Smtp]\nSmtp_Password=antiga\n");
  }
  Settings s(ini, home.path(), {});
  s.Ler();
  EXPECT_EQ(s.Smtp_Password, "antiga");
  s.Salvar();
  // The save took the password out of the file, and the next read still finds it, so it went to
  // the keyring.
  EXPECT_FALSE(conteudo(ini).contains("antiga"));
  Settings denovo(ini, home.path(), {});
  denovo.Ler();
  EXPECT_EQ(denovo.Smtp_Password, "antiga");
}

} // namespace
