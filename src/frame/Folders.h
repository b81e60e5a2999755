#pragma once

#include <QString>
#include <QStringList>

namespace qv {

// The folders and files the program works with, computed once at start. Every folder
// value ends with a path separator. On Linux the personal documents folder is the XDG
// documents folder and the local application-data folder the XDG data folder, so HOME
// and the XDG variables redirect them (tests give every fixture folders of its own).
struct Folders {
  QString dirApp;
  QString dirHelp;
  QString dirRaiz;
  QString dirTemp;
  QString dirLog;
  QString dirUsuario;
  QString dirDB;
  QString dirAppData;
  QString arqIni;

  // Computes every value; appDir is the folder of the running program.
  static Folders compute(const QString& appDir);
  // Creates dirTemp, dirLog, dirUsuario and dirAppData with their missing parents, and
  // makes dirTemp, dirLog and dirAppData their owner's only.
  void createAtStart() const;
  // The database a missing "Database" setting points at.
  QString defaultDatabase() const { return dirDB + QStringLiteral("Quorvane.fdb"); }
};

// True when any argument equals "-debug", compared without regard to case.
bool modoDebug(const QStringList& arguments);

} // namespace qv
