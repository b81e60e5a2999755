/*
 * Tests the report-parameter pieces: the integer-array and enum filter values, two parameter
 * frames hosted in a TdlgParam, and the numeric edit. The frames are children of the dialog, whose
 * context carries the scripted prompter, so Check_fmParams messages are read back through
 * mensagens(). Each check case sets the active box, the combo choice, the number text and the
 * selected records. It then compares the result with the one information message expected, or with
 * none.
 */
#include "ContextoTeste.h"

#include "framework/TNEditNum.h"
#include "framework/TdlgParam.h"
#include "framework/TfmParam_DBMultiSel.h"
#include "framework/TfmParam_EnumComboBox_editNum.h"
#include "framework/TftArrayInteger.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace qv;

// An empty key list renders as "(NULL)", so an IN clause built from it matches no row. Otherwise
// the keys are joined with commas, without spaces, and keep their sign.
TEST(TftArrayInteger, AsSQLListsTheKeysOrMatchesNothing) {
  const struct {
    TArrayInteger ids;
    const char* sql;
  } cases[] = {{{}, "(NULL)"}, {{3, 7}, "(3,7)"}, {{-2}, "(-2)"}};
  for (const auto& c : cases)
    EXPECT_EQ((TftArrayInteger{true, c.ids}.AsSQL()), c.sql);
  // An inactive filter reports 0 from AtivoInt; AtivoStr gives "T" or "F".
  EXPECT_EQ((TftArrayInteger{false, {}}.AtivoInt()), 0);
  EXPECT_EQ((TftEnum{true, 1}.AtivoStr()), "T");
  EXPECT_EQ((TftEnum{false, 1}.AtivoStr()), "F");
}

namespace {

// Frames inside a parameter dialog, which gives them the scripted prompter.
class ParamFrames : public ::testing::Test {
protected:
  void SetUp() override { QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil)); }
  QStringList mensagens() const {
    QStringList out;
    for (const auto& s : m_contexto.prompter.shown())
      out << s.kind + ": " + s.text;
    return out;
  }

  // The context is given a default QSqlDatabase, so these frames run without any connection.
  test::ContextoTeste m_contexto{[] { return QSqlDatabase(); }};
  TdlgParam m_dlg{m_contexto.ctx};
  // Both frames take m_dlg as parent and are deleted with it. They are declared after m_dlg, so
  // the dialog is built first.
  TfmParam_EnumComboBox_editNum* m_num = new TfmParam_EnumComboBox_editNum(&m_dlg);
  TfmParam_DBMultiSel* m_multi = new TfmParam_DBMultiSel(&m_dlg);
};

} // namespace

TEST_F(ParamFrames, ControlsAreEnabledExactlyWhileTheFrameIsActive) {
  EXPECT_EQ(m_dlg.windowTitle(), "Parametrizador de Relatórios");
  EXPECT_EQ(m_num->chkAtivo->text(), "Ativar Parâmetro");
  EXPECT_EQ(m_num->lblEnum->text(), "Parâmetro");
  EXPECT_EQ(m_num->lblNum->text(), "Número");
  EXPECT_EQ(m_multi->btnSel->text(), "...");
  EXPECT_EQ(m_multi->btnSel->toolTip(), "Selecionar");
  EXPECT_TRUE(m_multi->memoText->isReadOnly());
  // The sequence off, on, off checks that the controls follow the check box both ways, while the
  // box itself stays enabled.
  for (bool ativo : {false, true, false}) {
    m_num->chkAtivo->setChecked(ativo);
    for (QWidget* w : QList<QWidget*>{m_num->lblEnum, m_num->cboEnum, m_num->lblNum, m_num->edtNum})
      EXPECT_EQ(w->isEnabled(), ativo) << w->metaObject()->className();
    EXPECT_TRUE(m_num->chkAtivo->isEnabled());
  }
  // A new multi-selection frame starts inactive, so its select button is disabled.
  EXPECT_FALSE(m_multi->btnSel->isEnabled());
  // A mandatory frame turns active and disables its check box so it cannot be switched off.
  // Clearing the flag enables the box again.
  m_multi->setObrig(true);
  EXPECT_TRUE(m_multi->Ativo());
  EXPECT_FALSE(m_multi->chkAtivo->isEnabled());
  EXPECT_TRUE(m_multi->btnSel->isEnabled());
  EXPECT_TRUE(m_multi->memoText->isEnabled());
  m_multi->setObrig(false);
  EXPECT_TRUE(m_multi->chkAtivo->isEnabled());
}

TEST_F(ParamFrames, ChecksTellWhatIsMissingWithTheCheckBoxCaption) {
  // Messages name a frame by its check box caption, so each frame gets its own caption here.
  m_num->chkAtivo->setText("Alterar Campo");
  m_multi->chkAtivo->setText("Formulações");
  m_num->Preencher({"Não", "Sim"});
  // Inactive frames pass without checks. An active enum frame needs a choice and a number valid in
  // the locale, with a decimal comma as in "2,5". An active multi frame needs selected text: "A,
  // B" passes with no keys at all.
  const struct {
    const char* nome;
    bool numAtivo;
    int escolha;
    const char* numero;
    bool multiAtivo;
    const char* texto;
    bool ok;
    const char* mensagem;
  } cases[] = {
      {"nothing active", false, -1, "x", false, "", true, nullptr},
      {"no choice", true, -1, "1", false, "", false,
       "information: Campo Alterar Campo precisa ser preenchido."},
      {"not a number", true, 1, "x", false, "", false,
       "information: Valor de Alterar Campo tem que ser válido."},
      {"empty number", true, 0, "", false, "", false,
       "information: Valor de Alterar Campo tem que ser válido."},
      {"number", true, 0, "2,5", false, "", true, nullptr},
      {"no records", false, -1, "", true, "", false,
       "information: Campo Formulações precisa ser preenchido."},
      {"records", false, -1, "", true, "A, B", true, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.nome);
    // Shown messages are cleared for each case, so each case compares only its own messages.
    m_contexto.prompter.clearShown();
    m_num->chkAtivo->setChecked(c.numAtivo);
    m_num->cboEnum->setCurrentIndex(c.escolha);
    m_num->edtNum->setText(c.numero);
    m_multi->chkAtivo->setChecked(c.multiAtivo);
    m_multi->Selecionar({}, c.texto);
    EXPECT_EQ(TdlgParam::Check_fmParams({m_num, m_multi}), c.ok);
    EXPECT_EQ(mensagens(), c.mensagem ? QStringList{c.mensagem} : QStringList{});
  }
}

TEST_F(ParamFrames, ChecksStopAtTheFirstFailingFrame) {
  m_num->chkAtivo->setChecked(true);
  m_multi->chkAtivo->setChecked(true);
  // Only one message appears, so checking stops at the first frame that fails, and the second
  // frame is never asked.
  EXPECT_FALSE(TdlgParam::Check_fmParams({m_multi, m_num}));
  EXPECT_EQ(mensagens(), QStringList{"information: Campo Ativar Parâmetro precisa ser preenchido."});
}

TEST_F(ParamFrames, FilterGivesTheChosenTextsIndexIgnoringCase) {
  m_num->Preencher({"Não", "Sim"});
  // Filling the combo leaves nothing chosen.
  EXPECT_EQ(m_num->cboEnum->currentIndex(), -1);
  // The result is the second argument when the chosen combo text equals that list entry ignoring
  // case, and the default otherwise. With "Sim" chosen, entry 1 "sim" matches and gives 1, while
  // entry 0 "NÃO" gives 7.
  EXPECT_EQ(m_num->EnumOf({"NÃO", "sim"}, 1, 7), 7);
  m_num->cboEnum->setCurrentIndex(1);
  EXPECT_EQ(m_num->EnumOf({"NÃO", "sim"}, 1, 7), 1);
  EXPECT_EQ(m_num->EnumOf({"NÃO", "sim"}, 0, 7), 7);
  m_num->chkAtivo->setChecked(true);
  const TftEnum f = m_num->Filtro({"não", "SIM"}, 1, 0);
  EXPECT_TRUE(f.Ativo);
  EXPECT_EQ(f.Enum, 1);
  // Selecionar stores the keys and shows the text, but leaves the frame inactive.
  m_multi->Selecionar({3, 7}, "A, B");
  EXPECT_EQ(m_multi->GetFiltro().vet_Id, (TArrayInteger{3, 7}));
  EXPECT_FALSE(m_multi->GetFiltro().Ativo);
  EXPECT_EQ(m_multi->memoText->toPlainText(), "A, B");
}

TEST(TNEditNum, ReadsTheLocalesNumbersWithinTheMaximumAndShowsThemWithTheSuffix) {
  QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
  TNEditNum e;
  e.setSufixo(" p.p.");
  e.setMaximo(100);
  const struct {
    const char* texto;
    QVariant valor;
    const char* mostrado;
  } cases[] = {{"2,5", 2.5, "2,5 p.p."},
               {"100", 100.0, "100 p.p."},
               {"0,12345", 0.12345, "0,1235 p.p."},
               {"3 p.p.", 3.0, "3 p.p."},
               {"100,5", {}, "100,5"},
               {"abc", {}, "abc"},
               {"", {}, ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.texto);
    e.setText(c.texto);
    EXPECT_EQ(e.Valor().isNull(), c.valor.isNull());
    if (!c.valor.isNull())
      EXPECT_DOUBLE_EQ(e.Valor().toDouble(), c.valor.toDouble());
    // Emitting editingFinished stands in for the user leaving the field, which triggers the
    // reformatting.
    emit e.editingFinished();
    EXPECT_EQ(e.text(), c.mostrado);
  }
}
