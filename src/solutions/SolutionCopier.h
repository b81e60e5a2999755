#pragma once

#include "framework/NDataSet.h"

#include <QSqlDatabase>
#include <QString>

namespace qv {

// Copies one solution under a new name, for its own client or another: the origin as
// read from the database and the destination as a one-row record that refuses a name the
// chosen client already uses.
class SolutionCopier {
public:
  static constexpr int kNomeTamanho = 50;
  static constexpr int kCliNomeTamanho = 60;

  // Reads the origin and fills the destination with its client and name; a key that
  // names no solution is a user error.
  SolutionCopier(QSqlDatabase db, int origFormId);
  SolutionCopier(const SolutionCopier&) = delete;
  SolutionCopier& operator=(const SolutionCopier&) = delete;

  int origFormId() const { return m_origFormId; }
  const QString& origFormNome() const { return m_origFormNome; }
  int origCliId() const { return m_origCliId; }
  const QString& origCliNome() const { return m_origCliNome; }

  // FORM_NOME, CLI_ID and CLI_NOME, being inserted until a copy posts it.
  TNDataSet& destino() { return m_destino; }

  // Posts the destination and runs the copy; the new solution's key. A refused post
  // passes on as EUserException and leaves the record being edited.
  int Copiar();
  // Drops a pending destination edit.
  void Cancelar();

private:
  void ConferirNome(TNDataSet& ds) const;

  QSqlDatabase m_db;
  int m_origFormId;
  QString m_origFormNome;
  int m_origCliId = 0;
  QString m_origCliNome;
  TNDataSet m_destino;
};

} // namespace qv
