#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace qv::test {

// Points HOME and the XDG folders at a fresh temporary folder for as long as it lives,
// so the program's folders and settings file of one test never meet another's.
class TempHome {
public:
  TempHome();
  ~TempHome();
  TempHome(const TempHome&) = delete;
  TempHome& operator=(const TempHome&) = delete;
  QString path() const { return m_dir.path(); }

private:
  QTemporaryDir m_dir;
  QByteArray m_oldHome, m_oldData, m_oldConfig;
};

// A new embedded database created from the schema scripts in a temporary folder, with
// an open UTF8 connection of its own.
class FreshDatabase {
public:
  explicit FreshDatabase(bool demo = false);
  ~FreshDatabase();
  FreshDatabase(const FreshDatabase&) = delete;
  FreshDatabase& operator=(const FreshDatabase&) = delete;

  QSqlDatabase db() const;
  QString path() const { return m_path; }
  QString folder() const { return m_dir.path(); }
  const QString& connectionName() const { return m_connectionName; }

  static QString user() { return QStringLiteral("SYSDBA"); }
  static QString password() { return QStringLiteral("pinecloud"); }

private:
  QTemporaryDir m_dir;
  QString m_path;
  QString m_connectionName;
};

// Opens an extra connection on a database file; the caller removes it.
QSqlDatabase openConnection(const QString& path, const QString& connectionName);

// Every row of every user table as "TABLE|value|value...", sorted: two databases holding
// the same data give the same list.
QStringList todasAsLinhas(const QSqlDatabase& db);

// Records this connection has read by walking a table from start to end, so far. The
// engine's monitoring tables are a snapshot per transaction: each call reads in its own.
qint64 leiturasSequenciais(QSqlDatabase db);

// Folder of the built executables (ConvQuorvane, quorvane-cli).
QString binDir();
// Root of the source tree.
QString sourceDir();

} // namespace qv::test
