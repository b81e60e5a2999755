#pragma once

#include <QApplication>
#include <QDialog>
#include <QList>
#include <QPixmap>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <bitset>

namespace qv {

// A growable array of 32-bit integers.
using TArrayInteger = QList<qint32>;
// A set of single-byte characters (codes 0..255).
using TCharSet = std::bitset<256>;

TCharSet CharSet(const QString& chars);

QString JuntarInteiros(const TArrayInteger& values, const QString& sep);

// Index of the first entry equal to the text ignoring case; NULL when none.
QVariant IndiceTexto(const QStringList& table, const QString& text);
// NULL -> empty; outside the table or no integer -> "Erro: idx(<value>)".
QString TextoIndice(const QVariant& value, const QStringList& table);
// The same over tables of translatable texts (kept as plain lists here).
inline QVariant IndiceTextoRes(const QStringList& table, const QString& text) {
  return IndiceTexto(table, text);
}
inline QString TextoIndiceRes(const QVariant& value, const QStringList& table) {
  return TextoIndice(value, table);
}
QString TraduzirTexto(const QString& text, const QStringList& table1, const QStringList& table2);
void PreencherLista(QStringList& list, const QStringList& table);
void PreencherListaIndices(QStringList& list, const QStringList& table, const QList<int>& indexes);

// Every character with code 32 or less removed.
QString RemoverEspacos(const QString& text);
// Replaces what lies between the two markers; unchanged when either is missing.
QString SubstituirEntre(const QString& text, const QString& novo, const QString& inicio, const QString& fim);

double VarParaReal(const QVariant& value, double def);
double VarParaRealZero(const QVariant& value);
// The value when it can be held as an exact decimal (finite, within 32 integer digits), else 0.
double RealParaBCDSeguro(double value);
QVariant NuloPara(const QVariant& value, const QVariant& def);

// Portuguese accented letters to their plain letters; everything else unchanged.
QString RemoverAcentos(const QString& text);
QString ManterCaracteres(const QString& text, const TCharSet& set);
QString RemoverCaracteres(const QString& text, const TCharSet& set);
// Only letters and digits, judged per Unicode code point (any script).
QString SomenteLetrasNumeros(const QString& text);
// The search key of a text: accents removed, upper-cased, letters and digits only.
QString ChaveBusca(const QString& text);

// Loads a GIF picture from the program's resources (":/<name>").
bool CarregarGIF(const QString& resName, QPixmap& picture);

// The top-level dialog of the application with this object name, if any.
QDialog* FormAplicacao(const QString& name);

// Shows the dialog the application already keeps under the class name without its first
// letter (TdlgConfig -> "dlgConfig"), else a new one freed afterwards.
template <class Form> int ExibirFormModal() {
  const QString cls =
      QString::fromLatin1(Form::staticMetaObject.className()).section(QStringLiteral("::"), -1);
  if (QDialog* kept = FormAplicacao(cls.mid(1)))
    return kept->exec();
  Form form;
  return form.exec();
}

} // namespace qv
