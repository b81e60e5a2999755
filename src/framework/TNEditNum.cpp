#include "framework/TNEditNum.h"

#include <QLocale>
#include <QVariant>

namespace qv {

TNEditNum::TNEditNum(QWidget* parent) : QLineEdit(parent) {
  setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  connect(this, &QLineEdit::editingFinished, this, &TNEditNum::formatar);
}

std::optional<double> TNEditNum::Numero() const {
  QString t = text().trimmed();
  if (!m_sufixo.isEmpty() && t.endsWith(m_sufixo.trimmed()))
    t.chop(m_sufixo.trimmed().size());
  bool ok = false;
  const double v = QLocale().toDouble(t.trimmed(), &ok);
  if (!ok || (m_maximo && v > *m_maximo))
    return std::nullopt;
  return v;
}

QVariant TNEditNum::Valor() const {
  const auto v = Numero();
  return v ? QVariant(*v) : QVariant(QMetaType::fromType<double>());
}

void TNEditNum::setNumero(double valor) {
  QLocale loc;
  loc.setNumberOptions(QLocale::OmitGroupSeparator);
  QString s = loc.toString(valor, 'f', m_decimais);
  // General format: no trailing zeros, no lone decimal separator.
  if (m_decimais > 0) {
    while (s.endsWith(QLatin1Char('0')))
      s.chop(1);
    if (s.endsWith(loc.decimalPoint()))
      s.chop(loc.decimalPoint().size());
  }
  setText(s + m_sufixo);
}

// A valid number takes the edit's format; anything else stays as typed for correction.
void TNEditNum::formatar() {
  if (const auto v = Numero())
    setNumero(*v);
}

} // namespace qv
