/*
 * Splits a script into statements by scanning it one character at a time. A line comment is
 * replaced by a newline and a block comment by a space. Quoted texts are copied whole, with
 * doubled quotes kept inside them. Each occurrence of the current terminator flushes the collected
 * text. A flushed SET TERM statement changes the terminator and is not returned.
 */
#include "frame/SqlScript.h"

#include <QRegularExpression>

namespace qv {

namespace {

// "SET TERM ^ ;" (with the current terminator at its end) → the new terminator.
bool parseSetTerm(const QString& stmt, QString& newTerm) {
  static const QRegularExpression re(QStringLiteral("^\\s*SET\\s+TERM\\s+(\\S+)\\s*$"),
                                     QRegularExpression::CaseInsensitiveOption);
  const auto m = re.match(stmt);
  if (!m.hasMatch())
    return false;
  newTerm = m.captured(1);
  return true;
}

} // namespace

QStringList SqlScript::split(const QString& script) {
  QStringList out;
  QString term = QStringLiteral(";");
  QString cur;
  const qsizetype n = script.size();
  qsizetype i = 0;
  auto flush = [&] {
    const QString stmt = cur.trimmed();
    cur.clear();
    if (stmt.isEmpty())
      return;
    QString newTerm;
    // A SET TERM is ended by the old terminator, so "SET TERM ^ ;" is flushed at its ";" and
    // captures "^", which then ends the statements after it.
    if (parseSetTerm(stmt, newTerm))
      term = newTerm;
    else
      out << stmt;
  };
  while (i < n) {
    const QChar c = script.at(i);
    if (c == '-' && i + 1 < n && script.at(i + 1) == '-') {
      const qsizetype eol = script.indexOf('\n', i);
      i = eol < 0 ? n : eol + 1;
      cur += '\n';
      continue;
    }
    if (c == '/' && i + 1 < n && script.at(i + 1) == '*') {
      const qsizetype end = script.indexOf(QStringLiteral("*/"), i + 2);
      // An unclosed block comment drops the rest of the script.
      i = end < 0 ? n : end + 2;
      cur += ' ';
      continue;
    }
    if (c == '\'' || c == '"') {
      qsizetype j = i + 1;
      while (j < n) {
        if (script.at(j) == c) {
          if (j + 1 < n && script.at(j + 1) == c) {
            j += 2;
            continue;
          }
          break;
        }
        ++j;
      }
      // An unclosed quote runs to the end of the script, and mid copies only what exists.
      cur += script.mid(i, j - i + 1);
      i = j + 1;
      continue;
    }
    if (script.mid(i, term.size()) == term) {
      flush();
      i += term.size();
      continue;
    }
    cur += c;
    ++i;
  }
  flush();
  return out;
}

} // namespace qv
