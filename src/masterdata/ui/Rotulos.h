#pragma once

#include <QLabel>

namespace qv {

// A caption over its control, which its mnemonic focuses.
inline QLabel* Rotulo(const QString& text, QWidget* buddy) {
  auto* l = new QLabel(text);
  l->setBuddy(buddy);
  return l;
}

} // namespace qv
