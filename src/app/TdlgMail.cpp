/*
 * Builds the dialog that edits a MensagemCorreio. Exb copies the message into the boxes with
 * carregar, runs the dialog modally, and calls guardar only on OK. The message is therefore left
 * as it was when the user cancels. Address lists are edited one address per line and split again
 * on the way back.
 */
#include "app/TdlgMail.h"

#include "frame/MensagemCorreio.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QVBoxLayout>

namespace qv {

namespace {

// A plain text box sized to a given number of lines. Its height is lines × line spacing + 12 px;
// for example, 3 lines at 16 px spacing give 60 px.
QPlainTextEdit* memo(QWidget* parent, const char* nome, int linhas) {
  auto* m = new QPlainTextEdit(parent);
  m->setObjectName(QLatin1String(nome));
  // Tab moves to the next box instead of typing a tab into an address list.
  m->setTabChangesFocus(true);
  m->setFixedHeight(m->fontMetrics().lineSpacing() * linhas + 12);
  return m;
}

} // namespace

TdlgMail::TdlgMail(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("dlgMail"));
  setWindowTitle(QStringLiteral("Envio por e-mail"));
  m_dest = memo(this, "memoDest", 3);
  m_cc = memo(this, "memoCC", 2);
  m_cco = memo(this, "memoCCO", 2);
  m_assunto = new QLineEdit(this);
  m_assunto->setObjectName(QStringLiteral("edtAssunto"));
  m_msg = memo(this, "memoMsg", 8);
  // In the message body, Tab types a tab again.
  m_msg->setTabChangesFocus(false);

  auto* campos = new QFormLayout;
  campos->addRow(QStringLiteral("Enviar para:"), m_dest);
  campos->addRow(QStringLiteral("Cópia para:"), m_cc);
  campos->addRow(QStringLiteral("Cópia oculta para:"), m_cco);
  campos->addRow(QStringLiteral("Assunto"), m_assunto);
  campos->addRow(QStringLiteral("Mensagem"), m_msg);

  auto* botoes = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  botoes->setObjectName(QStringLiteral("buttons"));
  connect(botoes, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(botoes, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(campos);
  layout->addWidget(botoes);
  // Width fixed at 520 and height at what the layout needs, so the dialog cannot be resized.
  setFixedSize(520, sizeHint().height());
}

void TdlgMail::carregar(const MensagemCorreio& msg) {
  // Each address goes on its own line, and guardar splits the text back with separarEnderecos.
  m_dest->setPlainText(msg.para.join(u'\n'));
  m_cc->setPlainText(msg.copia.join(u'\n'));
  m_cco->setPlainText(msg.copiaOculta.join(u'\n'));
  m_assunto->setText(msg.assunto);
  m_msg->setPlainText(msg.mensagem);
}

void TdlgMail::guardar(MensagemCorreio& msg) const {
  // Whatever the user typed in each box is parsed again, so an emptied box gives the list that
  // separarEnderecos returns for empty text.
  msg.para = MensagemCorreio::separarEnderecos(m_dest->toPlainText());
  msg.copia = MensagemCorreio::separarEnderecos(m_cc->toPlainText());
  msg.copiaOculta = MensagemCorreio::separarEnderecos(m_cco->toPlainText());
  msg.assunto = m_assunto->text();
  msg.mensagem = m_msg->toPlainText();
}

bool TdlgMail::Exb(MensagemCorreio& msg, QWidget* parent) {
  QPointer<TdlgMail> dlg = new TdlgMail(parent);
  dlg->carregar(msg);
  const int resultado = dlg->exec();
  // The dialog pointer is checked, because it may have been destroyed while exec was running.
  const bool confirmado = dlg && resultado == QDialog::Accepted;
  if (confirmado)
    dlg->guardar(msg);
  delete dlg.data();
  return confirmado;
}

} // namespace qv
