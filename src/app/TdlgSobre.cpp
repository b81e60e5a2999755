/*
 * Builds the modal about box. It shows a logo, the product name, a line on what it does, the file
 * version from kVersaoArquivo and the optimiser name passed in by the caller. Exb shows it and
 * deletes it when it closes; the fixed size constraint sizes the box to its contents.
 */
#include "app/TdlgSobre.h"

#include "app/LogoView.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace qv {

namespace {

// A centred label whose font is the default scaled by `scale`. For example, 1.8 turns a 10 pt
// default into 18 pt.
QLabel* line(const QString& text, QWidget* parent, qreal scale, bool bold) {
  auto* l = new QLabel(text, parent);
  QFont f = l->font();
  f.setPointSizeF(f.pointSizeF() * scale);
  f.setBold(bold);
  l->setFont(f);
  l->setAlignment(Qt::AlignCenter);
  return l;
}

} // namespace

TdlgSobre::TdlgSobre(const QString& otimizador, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("dlgSobre"));
  setWindowTitle(QStringLiteral("Sobre o Quorvane"));
  auto* logo = new LogoView(QStringLiteral(":/quorvane/emblem.svg"), this, 1.0);
  // The logo gets a fixed 120×125 box, so the dialog's fixed size does not depend on the SVG's own
  // size.
  logo->setFixedSize(120, 125);
  auto* nome = line(QStringLiteral("Quorvane"), this, 1.8, true);
  nome->setObjectName(QStringLiteral("lblProduto"));
  auto* sub = line(QStringLiteral("Otimização de fórmulas de fertilizantes e adubação"), this, 1.0, false);
  auto* versao = line(QStringLiteral("Versão: %1").arg(QLatin1String(kVersaoArquivo)), this, 1.0, false);
  versao->setObjectName(QStringLiteral("lblVersao"));
  // The caller supplies the optimiser text, which is shown in a smaller grey font.
  auto* motor = line(QStringLiteral("Otimizador: %1").arg(otimizador), this, 0.9, false);
  motor->setStyleSheet(QStringLiteral("color: #505050;"));
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(24, 16, 24, 16);
  layout->addWidget(logo, 0, Qt::AlignHCenter);
  layout->addWidget(nome);
  layout->addWidget(sub);
  layout->addSpacing(8);
  layout->addWidget(versao);
  layout->addWidget(motor);
  layout->addSpacing(8);
  layout->addWidget(buttons);
  // The dialog takes the layout's size hint and cannot be resized by the user.
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TdlgSobre::Exb(const QString& otimizador, QWidget* parent) {
  QPointer<TdlgSobre> dlg = new TdlgSobre(otimizador, parent);
  dlg->exec();
  // Deleting through the QPointer does nothing if the dialog is already gone.
  delete dlg.data();
}

} // namespace qv
