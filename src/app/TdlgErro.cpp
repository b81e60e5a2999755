/*
 * Builds the error-report dialog: an icon, a fixed sentence and hint, and a read-only box with the
 * details passed in. The Copiar button puts exactly the details text on the clipboard. Close is
 * the only other button, and it rejects the dialog.
 */
#include "app/TdlgErro.h"

#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace qv {

TdlgErro::TdlgErro(const QString& details, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("dlgErro"));
  // Uses a fixed program name when the application has no display name set.
  setWindowTitle(QApplication::applicationDisplayName().isEmpty() ? QStringLiteral("Quorvane")
                                                                  : QApplication::applicationDisplayName());
  auto* icon = new QLabel(this);
  icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(48, 48));
  auto* text = new QLabel(QStringLiteral("Ocorreu um erro no programa."), this);
  text->setObjectName(QStringLiteral("lblMsg"));
  QFont f = text->font();
  f.setBold(true);
  // 1.2 times the default point size; for example, a 10 pt default becomes 12 pt.
  f.setPointSizeF(f.pointSizeF() * 1.2);
  text->setFont(f);
  auto* hint =
      new QLabel(QStringLiteral("Os detalhes abaixo podem ser copiados e enviados ao suporte."), this);
  auto* top = new QHBoxLayout;
  auto* texts = new QVBoxLayout;
  texts->addWidget(text);
  texts->addWidget(hint);
  top->addWidget(icon, 0, Qt::AlignTop);
  top->addLayout(texts, 1);
  m_details = new QPlainTextEdit(details, this);
  m_details->setObjectName(QStringLiteral("memoDetalhes"));
  m_details->setReadOnly(true);
  // No wrapping, in a fixed-width font, so that columns and indented lines in the details keep
  // their alignment when read or copied.
  m_details->setLineWrapMode(QPlainTextEdit::NoWrap);
  m_details->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  // An action-role button does not close the dialog, so the user can copy and still read the
  // details.
  QPushButton* copy = buttons->addButton(QStringLiteral("Copiar"), QDialogButtonBox::ActionRole);
  copy->setObjectName(QStringLiteral("btnCopiar"));
  connect(copy, &QPushButton::clicked, this, &TdlgErro::copiar);
  // Close has the reject role, so closing and Escape both end up in reject; nothing here connects
  // accepted.
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  // Stretch 1: the details box takes the extra height when the dialog grows past its first 600×360
  // size.
  layout->addWidget(m_details, 1);
  layout->addWidget(buttons);
  resize(600, 360);
}

QString TdlgErro::details() const {
  return m_details->toPlainText();
}

void TdlgErro::copiar() {
  QApplication::clipboard()->setText(details());
}

} // namespace qv
