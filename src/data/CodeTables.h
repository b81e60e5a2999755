#pragma once

#include <QStringList>
#include <QVariant>

namespace qv {

// The fixed code lists of the coded columns; a stored code is a 0-based index.
namespace codes {
const QStringList& moeda();           // Prod_Moeda, RelCliProd_Moeda, RelFormProd_Moeda, ...
const QStringList& moedaSimbolo();    // "R$", "US$"
const QStringList& otimizStatus();    // Form_OtimizStatus
const QStringList& tipoForm();        // Form_Tipo
const QStringList& unidNutr();        // Nutr_Unid
const QStringList& unidNutrMascara(); // display masks of Nutr_Unid, same order
const QStringList& unidAdub();        // Nutr_UnidAdub
} // namespace codes

// NULL gives an empty text; a value that is no integer or lies outside the list gives
// "Erro: idx(<value>)".
QString codeToText(const QStringList& table, const QVariant& code);

// Case-insensitive match of the whole text; no match or an empty text gives NULL.
QVariant textToCode(const QStringList& table, const QString& text);

// Solution type in code.
enum TTipForm { tfForm = 0, tfAdub = 1 };

} // namespace qv
