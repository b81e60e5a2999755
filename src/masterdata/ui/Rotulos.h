#pragma once

#include "framework/NDataSet.h"

#include <QLabel>
#include <QList>
#include <QPair>

namespace qv {

// A caption over its control, which its mnemonic focuses.
inline QLabel* Rotulo(const QString& text, QWidget* buddy) {
  auto* l = new QLabel(text);
  l->setBuddy(buddy);
  return l;
}

// Fields named as their boxes' captions, so that a message names the box the user sees.
inline void Titulos(TNDataSet& ds, const QList<QPair<const char*, QString>>& titulos) {
  for (const auto& [nome, titulo] : titulos)
    ds.FieldByName(QLatin1String(nome)).setDisplayLabel(titulo);
}

} // namespace qv
