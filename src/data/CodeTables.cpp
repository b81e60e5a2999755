/*
 * Keeps each code list as a function-local static built on first use, and converts in both
 * directions between a stored 0-based index and the list's text.
 */
#include "data/CodeTables.h"

namespace qv {
namespace codes {

const QStringList& moeda() {
  static const QStringList l{"Real", "Dolar"};
  return l;
}
const QStringList& moedaSimbolo() {
  static const QStringList l{"R$", "US$"};
  return l;
}
const QStringList& otimizStatus() {
  static const QStringList l{"não calculado", "atualizado", "não atualizado", "inviável"};
  return l;
}
const QStringList& tipoForm() {
  static const QStringList l{"Fórmula", "Adubação"};
  return l;
}
const QStringList& unidNutr() {
  static const QStringList l{"%", "mg/Kg", "Kg/Kg"};
  return l;
}
const QStringList& unidNutrMascara() {
  static const QStringList l{"0.00 %", "0.0 \"mg/Kg\"", "0.00 \"Kg/Kg\""};
  return l;
}
const QStringList& unidAdub() {
  static const QStringList l{"Kg", "g"};
  return l;
}

} // namespace codes

QString codeToText(const QStringList& table, const QVariant& code) {
  if (code.isNull() || !code.isValid())
    return {};
  bool ok = false;
  // Parsing the text form accepts a code stored either as a number or as a string. For example, "
  // 1 " with moeda gives "Dolar", while 2 gives "Erro: idx(2)" and "x" gives "Erro: idx(x)".
  const qlonglong i = code.toString().trimmed().toLongLong(&ok);
  if (!ok || i < 0 || i >= table.size())
    return QStringLiteral("Erro: idx(%1)").arg(code.toString());
  return table.at(static_cast<qsizetype>(i));
}

QVariant textToCode(const QStringList& table, const QString& text) {
  if (text.isEmpty())
    return QVariant(QMetaType::fromType<int>());
  const QString wanted = text.toUpper();
  for (qsizetype i = 0; i < table.size(); ++i)
    if (table.at(i).toUpper() == wanted)
      return static_cast<int>(i);
  return QVariant(QMetaType::fromType<int>());
}

} // namespace qv
