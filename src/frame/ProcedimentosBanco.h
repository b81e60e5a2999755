#pragma once

#include <QSqlDatabase>
#include <QString>

namespace qv {

// Which of the program's own selectable procedures the open database has. The engine
// compiles a procedure once per connection, while a statement is compiled every time it
// is prepared; the hot reads of a solution go through procedures for that reason. A
// database made before a procedure existed lacks it: the caller then runs the same
// query as plain text. The answer is read once per connection opening.
class ProcedimentosBanco {
public:
  static bool existe(const QSqlDatabase& db, const QString& nome);
  // The procedure's query when the database has it, otherwise the plain one.
  static QString escolher(const QSqlDatabase& db, const QString& nome, const QString& comProcedimento,
                          const QString& semProcedimento) {
    return existe(db, nome) ? comProcedimento : semProcedimento;
  }
  // Forgets what was read (a test drops a procedure on an open connection).
  static void esquecer();
};

} // namespace qv
