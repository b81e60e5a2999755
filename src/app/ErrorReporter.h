#pragma once

#include <QString>
#include <exception>

class QWidget;

namespace qv {

// The general error handler: user and database errors are plain messages, a silent abort
// shows nothing; anything else (an invalid operation included) opens the report dialog
// with details the user can copy.
class ErrorReporter {
public:
  struct Report {
    bool silent = false; // nothing is shown
    bool plain = false;
    QString message; // the text a plain message shows
    QString details; // the report dialog's details
  };

  // What the handler shows for an error.
  static Report describe(std::exception_ptr error);
  // Shows it; never throws.
  static void show(std::exception_ptr error, QWidget* parent = nullptr);
  // Runs work and shows whatever it throws; false when it threw.
  template <class F> static bool guard(F&& work, QWidget* parent = nullptr) {
    try {
      work();
      return true;
    } catch (...) {
      show(std::current_exception(), parent);
      return false;
    }
  }

  // Names the program and its optimiser in every report.
  static void setProgram(const QString& program);
};

} // namespace qv
