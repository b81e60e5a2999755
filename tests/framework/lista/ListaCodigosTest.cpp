/*
 * Tests TNdlgLista over a fresh test database. They check that the filter box searches the text
 * each coded or timestamp column shows and that the row counter reads as position over total. They
 * also check that the spreadsheet access code is compared with the value Settings reads from an
 * ini file. Each test builds a ContextoTeste, which may have no connection, and then a list. It
 * then either sets the filter text and calls AplicarFiltro, or calls CodigoPlanilhaConfere
 * directly.
 */
#include "ContextoTeste.h"
#include "DbFixture.h"

#include "frame/Settings.h"
#include "framework/NdlgLista.h"

#include <QCryptographicHash>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QSqlQuery>
#include <gtest/gtest.h>

using namespace qv;

// The two updates give solution 4 status 3 and solution 2 type 1, so the coded columns have
// different texts to search. In the "3" case solution 4 is absent, which shows that the stored
// code itself is never matched.
TEST(ListaCodigos, FilterMatchesTheTextsOfCodedColumnsNotTheirCodes) {
  QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
  test::FreshDatabase db(true);
  QSqlQuery q(db.db());
  ASSERT_TRUE(q.exec("update Form set Form_OtimizStatus = 3 where Form_Id = 4"));
  ASSERT_TRUE(q.exec("update Form set Form_Tipo = 1 where Form_Id = 2"));
  test::ContextoTeste contexto(db.db());
  TNdlgLista lista(contexto.ctx);
  lista.Preparar("Cadastro de Soluções",
                 "select Form_Id, Form_Nome, Form_Tipo, Form_OtimizStatus from Form order by Form_Id",
                 nullptr, nullptr, "Form_Id");
  // Each case holds the typed text and the Form_Id values expected to remain, in the query's order
  // by Form_Id.
  const struct {
    const char* typed;
    QList<int> ids;
  } cases[] = {
      {"inviável", {4}},
      {"INVIAVEL", {4}},
      {"adubacao", {2, 6}},
      {"Fórmula", {1, 3, 4, 5, 7, 8, 9, 10}},
      {"não calc", {1, 2, 3, 5, 6, 7, 8, 9, 10}},
      {"3", {5, 6, 10}}, // names only: the status code 3 of solution 4 is not what shows
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    // The whole filter text is replaced, and AplicarFiltro applies it at once instead of waiting
    // for the filter timer.
    lista.edtFiltro->setText(QString::fromUtf8(c.typed));
    lista.AplicarFiltro();
    QList<int> ids;
    // The remaining keys are read row by row through the upper-case field name FORM_ID.
    for (int r = 0; r < lista.cdsMestre->RecordCount(); ++r)
      ids << lista.cdsMestre->valueAt(r, lista.cdsMestre->fieldIndex("FORM_ID")).toInt();
    EXPECT_EQ(ids, c.ids);
  }
}

// Each case removes or rewrites the ini file and reads chavePlanilha again, so each new list
// checks against that case's file. With no file, a clear-text value or a 63-character value, the
// built-in code "Ku7,5-3" stays in force. Only the full upper-case hex SHA-256 digest of a code
// replaces it.
TEST(ListaCodigos, TheSettingsFileReplacesTheSpreadsheetAccessCode) {
  test::TempHome home;
  const QString ini = home.path() + "/quorvane.ini";
  const Settings settings(ini, home.path(), {});
  auto gravar = [&](const QByteArray& valor) {
    QFile f(ini);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("[QuorVane]\nChavePlanilha=" + valor + "\n");
  };
  // This is 64 upper-case hex characters, and left(63) below drops the last one.
  const QByteArray outra = QCryptographicHash::hash("Outro-9", QCryptographicHash::Sha256).toHex().toUpper();
  const struct {
    QByteArray inFile; // empty: no file
    const char* accepted;
    const char* refused;
  } cases[] = {
      {{}, "Ku7,5-3", "Outro-9"},
      {outra, "Outro-9", "Ku7,5-3"},
      {"Outro-9", "Ku7,5-3", "Outro-9"},      // a clear code is no digest: the built-in stays
      {outra.left(63), "Ku7,5-3", "Outro-9"}, // nor is a short one
  };
  // An empty QSqlDatabase is enough, since checking the code needs no connection.
  test::ContextoTeste contexto(QSqlDatabase{});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.inFile.toStdString());
    // Removing the file first keeps an earlier case's file from leaking into the no-file case.
    QFile::remove(ini);
    if (!c.inFile.isEmpty())
      gravar(c.inFile);
    contexto.ctx.chavePlanilha = settings.chavePlanilha();
    const TNdlgLista lista(contexto.ctx);
    EXPECT_TRUE(lista.CodigoPlanilhaConfere(c.accepted));
    EXPECT_FALSE(lista.CodigoPlanilhaConfere(c.refused));
  }
}

TEST(ListaCodigos, TimestampsAreSearchedAsOtherFieldsAndTheCounterReadsRowOfCount) {
  QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
  test::FreshDatabase db(true);
  test::ContextoTeste contexto(db.db());
  TNdlgLista lista(contexto.ctx);
  lista.Preparar("Cadastro de Soluções", "select Form_Id, Form_Nome, Form_DHUA from Form order by Form_Id", nullptr,
                 nullptr, "Form_Id");
  ASSERT_TRUE(lista.cdsMestre->Locate("FORM_ID", {3}));
  // Form_Id 3 is the third row in Form_Id order out of ten rows, so the counter reads "3 / 10".
  EXPECT_EQ(lista.lblRecs->text(), "3 / 10");
  // Punctuation alone finds nothing in a timestamp, as in any field that is not a date.
  lista.edtFiltro->setText(":");
  lista.AplicarFiltro();
  EXPECT_EQ(lista.cdsMestre->RecordCount(), 0);
  // Its digits still find it.
  lista.edtFiltro->setText("03/02/2025 08:40");
  lista.AplicarFiltro();
  EXPECT_EQ(lista.cdsMestre->RecordCount(), 1);
}
