#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

namespace qv {

// The user's settings, kept in quorvane.ini (sections "Geral", "Smtp", "SAP" and
// "QuorVane"). Read once at start, held in memory, written back whole on Salvar. The
// database reference and its credentials are read from the file but never written.
class Settings {
public:
  Settings() = default;
  Settings(QString arqIni, QString dirUsuario, QString defaultDatabase);

  // Reads every key with its default; a missing file or section gives the defaults.
  void Ler();
  // Writes every key except the database's; the file is readable by its owner only,
  // because it holds the SMTP password. Throws EUserException when it cannot be written.
  void Salvar() const;

  // Seconds a whole-number search may run before the best point found is taken: about
  // twice the slowest realistic blend measured on the COIN-OR path (15 s), while GLPK
  // finishes those in under 3 s; a batch of a hundred blends stays bounded.
  static constexpr int kTempoLimitePadrao = 30;
  int TempoLimite = kTempoLimitePadrao;
  static constexpr double kCotDolarPadrao = 1.0;
  double CotDolar = kCotDolarPadrao;
  QString Smtp_FromName;
  QString Smtp_FromAddress;
  QString Smtp_Host;
  int Smtp_Port = 25;
  QString Smtp_UserId;
  QString Smtp_Password;
  // The login may go to a server that offers no encryption, readable by anyone on the
  // way; off unless the user chose it.
  bool Smtp_PermitirSenhaSemTLS = false;
  QString SAP_Dir;

  // What reading the file found wrong (a value replaced by its default), each said once.
  const QStringList& avisos() const { return m_avisos; }
  // The file's exchange rate could not be used; CotDolar holds the default, which must
  // not be written over a solution's own rate.
  bool cotDolarInvalida() const { return m_cotDolarInvalida; }
  // The user has set a rate: the file holds a valid "[Geral] CotDolar", which only a rate
  // the user confirmed writes. Until then CotDolar keeps its default, which prices dollars
  // but is never offered to a solution as its rate.
  // A rate other than the default put in CotDolar by the program counts as set too.
  bool cotDolarDefinida() const { return m_cotDolarDefinida || CotDolar != kCotDolarPadrao; }
  // A rate the user confirmed (the configuration dialog keeps it within the range).
  void definirCotDolar(double v) {
    CotDolar = v;
    m_cotDolarInvalida = false;
    m_cotDolarDefinida = true;
  }
  // The range a solution's exchange rate accepts.
  static constexpr double kCotDolarMin = 0.01;
  static constexpr double kCotDolarMax = 10.0;

  // True when the sender's address, the server and the user name are all filled.
  bool SmtpOk() const;

  // Read from the file at every call, so an edit takes effect at the next opening.
  QString databaseReference() const;
  QString databaseUser() const;
  QString databasePassword() const;
  // SHA-256 (64 hex digits) of the list windows' spreadsheet access code, so the file never
  // holds the code itself; the built-in one when missing or not such a digest.
  QByteArray chavePlanilha() const;
  static constexpr const char* kChavePlanilhaPadrao =
      "3c9f0cc394f62dcafebc061eed78cb87c6240f951941a9621831a7e9f2a4dd65";

  const QString& arqIni() const { return m_arqIni; }
  // A reference given on the command line replaces the file's for this run.
  void setDatabaseOverride(const QString& reference) { m_databaseOverride = reference; }

  // Locale-formatted reals, as the file stores them; text that is no number gives fallback.
  static double parseReal(const QString& text, double fallback);
  // The keyring entry of this file's SMTP password.
  QString chaveSenhaSmtp() const;
  static QString formatReal(double value);
  // An integer port; anything else gives 25.
  static int parsePort(const QString& text);

private:
  void lerCotDolar(const std::optional<QString>& texto);
  void lerPermitirSenhaSemTLS(const QString& texto);

  QString m_arqIni;
  QString m_dirUsuario;
  QString m_defaultDatabase;
  QString m_databaseOverride;
  QStringList m_avisos;
  bool m_cotDolarInvalida = false;
  bool m_cotDolarDefinida = false;
};

} // namespace qv
