#pragma once

#include <QDateTime>
#include <QString>
#include <functional>
#include <optional>

namespace qv {

class Prompter;
class Settings;
class Tdtm;

// The database packed into a compressed archive ("qv1dbz") and restored from one, for the
// main window's commands and the command-line tool alike. The copy is taken under the
// engine's physical-backup lock, so other programs may keep working meanwhile; a restore
// is checked as a Quorvane database before anything is moved, and replaces a database only
// when no other connection holds it, keeping the old file in the backup folder.
class CopiaSeguranca {
public:
  static constexpr const char* kExtensao = "qv1dbz";

  // What the caller shows while the work runs: its start (with a caption), the percent done
  // and its end, also after a failure.
  struct Andamento {
    std::function<void(const QString& legenda)> inicio;
    std::function<void(int)> posicao;
    std::function<void()> fim;
  };
  enum class Restauracao { Cancelada, Gravada, Substituida };
  // The destination of a restored database, given the proposed path; empty when cancelled.
  using EscolherDestino = std::function<std::optional<QString>(const QString& proposto)>;
  // Whether an existing file at the destination may be replaced.
  using ConfirmarSubstituicao = std::function<bool()>;

  CopiaSeguranca(Tdtm& dtm, const Settings& settings, Prompter& prompter, Andamento andamento = {});

  // The window commands with their dialogs and messages; false when the user cancelled.
  bool actBackupDB();
  bool actRestoreDB();

  // Packs the database into the archive `destino`; the connection is left closed.
  void backup(const QString& destino);
  // Unpacks the database of `arquivo` to where `escolher` says. An existing file there is
  // replaced only when `confirmar` agrees, and is then kept under NomeBackupAntigo; the
  // connection is open again afterwards when the current database was replaced.
  Restauracao restaurar(const QString& arquivo, const EscolherDestino& escolher,
                        const ConfirmarSubstituicao& confirmar);

  // The backup folder (created when missing).
  QString dirBackup() const;
  // The database file the connection uses.
  QString bancoDeDados() const;
  // "base 20240305 1407.qv1dbz" for the database ".../base.fdb".
  static QString nomeProposto(const QString& bancoDeDados, const QDateTime& agora);
  // Where a replaced database is kept: "base_20240305_1415.fdb" in `dirBackup`, with a
  // number added when that name is already taken.
  static QString NomeBackupAntigo(const QString& bancoDeDados, const QString& dirBackup,
                                  const QDateTime& agora);
  // The archive's database entry (its only "*.fdb", outside any folder); throws when there
  // is none or more than one, naming them.
  static QString entradaDoBanco(const QString& arquivo);

private:
  QString bancoLocal() const;
  void copiarSobBloqueio(const QString& banco, const QString& copia);
  // The schema version of a restored database as the start-up reads it ("1.0.0" for one
  // older than the version procedure); throws when the file is no Quorvane database.
  QString versaoDoBanco(const QString& arquivo) const;
  void avisarVersao(const QString& versao, const QString& destino) const;
  int conexoesDeOutros(const QString& arquivo) const;
  void substituir(const QString& restaurado, const QString& destino);

  Tdtm& m_dtm;
  const Settings& m_settings;
  Prompter& m_prompter;
  Andamento m_andamento;
};

} // namespace qv
