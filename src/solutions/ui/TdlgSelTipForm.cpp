/*
 * Builds the "Nova Formulação" chooser: a grid pairs each of two buttons with a read-only
 * description three lines tall, and the buttons copy the descriptions' height. Each button ends
 * the modal loop with its own result code, and exb turns those codes into the type number 0 or 1;
 * any other way of closing gives false.
 */
#include "solutions/ui/TdlgSelTipForm.h"

#include "framework/NDBBitBtn.h"

#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>
#include <memory>

namespace qv {

namespace {
// Height of each description box in text lines; texto sizes the box to fit exactly this many.
constexpr int kLinhas = 3;
} // namespace

TdlgSelTipForm::TdlgSelTipForm(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Nova Formulação"));
  auto* raiz = new QVBoxLayout(this);
  raiz->setContentsMargins(12, 12, 12, 12);
  raiz->setSpacing(10);
  raiz->addWidget(new QLabel(QStringLiteral("Selecione o Tipo de Formulação:"), this));
  auto* grade = new QGridLayout;
  grade->setHorizontalSpacing(10);
  grade->setVerticalSpacing(10);
  btnFormulacao = new TNBitBtn(QStringLiteral("Formulação"), this);
  btnAdubacao = new TNBitBtn(QStringLiteral("Adubação"), this);
  memFormulacao = texto({QStringLiteral("Preparo de uma formulação, baseada "),
                         QStringLiteral("nas restrições de proporções minerais e "),
                         QStringLiteral("proporções de produtos.")});
  memAdubacao = texto({QStringLiteral("Preparo de uma adubação, baseada nas "),
                       QStringLiteral("restrições de quantidades minerais e "),
                       QStringLiteral("quantidades de produtos.")});
  // The buttons are sized after the descriptions because texto fixes the height they copy.
  const int altura = memFormulacao->height();
  for (TNBitBtn* b : {btnFormulacao, btnAdubacao}) {
    b->setFixedSize(120, altura);
    // Focus does not make either button the default one that Enter would press.
    b->setAutoDefault(false);
  }
  grade->addWidget(btnFormulacao, 0, 0);
  grade->addWidget(memFormulacao, 0, 1);
  grade->addWidget(btnAdubacao, 1, 0);
  grade->addWidget(memAdubacao, 1, 1);
  raiz->addLayout(grade);
  connect(btnFormulacao, &QPushButton::clicked, this, [this] { done(kResFormulacao); });
  connect(btnAdubacao, &QPushButton::clicked, this, [this] { done(kResAdubacao); });
  // The dialog cannot be resized; it keeps the size its fixed widgets give it.
  layout()->setSizeConstraint(QLayout::SetFixedSize);
}

// A read-only text exactly three lines tall, without scroll bars.
QPlainTextEdit* TdlgSelTipForm::texto(const QStringList& linhas) {
  auto* m = new QPlainTextEdit(linhas.join(QLatin1Char('\n')), this);
  m->setReadOnly(true);
  m->setFocusPolicy(Qt::NoFocus);
  m->setLineWrapMode(QPlainTextEdit::NoWrap);
  m->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  m->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  const QFontMetrics fm(m->font());
  int largura = 0;
  for (const QString& l : linhas)
    largura = std::max(largura, fm.horizontalAdvance(l));
  // The frame and the document margin each count on both sides.
  const int margens = 2 * (m->frameWidth() + static_cast<int>(m->document()->documentMargin()));
  // The width fits the longest line and the height fits exactly kLinhas lines; with lineSpacing
  // 16, frame 1 and documentMargin 4 the height is 48 + 10 + 4 = 62.
  m->setFixedSize(largura + margens + 8, kLinhas * fm.lineSpacing() + margens + 4);
  return m;
}

bool TdlgSelTipForm::exb(int& TipForm, QWidget* parent) {
  // The unique_ptr deletes the dialog as soon as exec returns, even though it also has a parent.
  const auto dlg = std::make_unique<TdlgSelTipForm>(parent);
  // The buttons call done with 1000 or 1001; a rejected dialog returns another code and falls to
  // default.
  switch (dlg->exec()) {
  case kResFormulacao:
    TipForm = 0;
    return true;
  case kResAdubacao:
    TipForm = 1;
    return true;
  default:
    return false;
  }
}

} // namespace qv
