#pragma once

#include "frame/Folders.h"

#include <QSqlDatabase>
#include <QString>
#include <functional>
#include <memory>

namespace qv {

class Prompter;
class Settings;
class DataServices;
class TNDBDic;
struct MensagemCorreio;

// The application data module: owns the one shared connection, opens it on first use,
// checks the schema version after every opening, converts old databases and keeps the
// SQL trace of a "-debug" run. It builds the data dictionary when it starts and owns it
// with the program's one prompter.
class Tdtm {
public:
  static constexpr const char* kVersaoEsperada = "1.4.6";

  Tdtm(Folders folders, const Settings& settings, Prompter& prompter, bool debug);
  ~Tdtm();
  Tdtm(const Tdtm&) = delete;
  Tdtm& operator=(const Tdtm&) = delete;

  // The connection, opened (and version-checked) when it is not open yet. Throws
  // EDatabaseError when the database cannot be opened; the next call tries again.
  QSqlDatabase sqlCon();
  bool connected() const;
  void close();
  const QString& connectionName() const { return m_connectionName; }
  // The reference of the last opening (the settings' "Database" value).
  const QString& databaseReference() const { return m_reference; }

  void VerificarVersaoBD();
  // One system-configuration value; empty when it cannot be read.
  QString LerSysConfig(const QString& param);
  void ConverterBD();
  // Starts a program with its arguments and waits for it; its exit code, -1 when it
  // could not be started. No shell is involved, so paths reach it unchanged.
  static int ExecutarEsperar(const QString& program, const QStringList& arguments, int showWindow);

  DataServices& services();
  const Folders& folders() const { return m_folders; }
  const Settings& settings() const { return m_settings; }
  Prompter& prompter() { return m_prompter; }
  TNDBDic& Dic() { return *m_dic; }

  // Sends a file by e-mail through the settings' SMTP server: incomplete settings first
  // open the settings' mail page (still incomplete: nothing happens); the addresses and
  // text come from the mail dialog (cancelled: nothing happens). Failures reach the user
  // through the prompter; "smtp.log" in the temp folder keeps the conversation.
  void MailArq(const QString& arq);
  // The settings dialog on its mail page; true when the user confirmed it.
  std::function<bool()> configurarCorreio;
  // The mail dialog: fills the addresses, subject and text; false when cancelled.
  std::function<bool(MensagemCorreio&)> pedirCorreio;

  // Called after every opening (the main window shows the reference in its caption).
  std::function<void()> afterConnect;
  // The converter to run; the program's own folder by default.
  QString converterProgram() const;

private:
  void open();
  int otherAttachments();

  Folders m_folders;
  const Settings& m_settings;
  Prompter& m_prompter;
  bool m_debug;
  QString m_connectionName;
  QString m_reference;
  std::unique_ptr<DataServices> m_services;
  std::unique_ptr<TNDBDic> m_dic;
};

} // namespace qv
