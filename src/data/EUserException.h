#pragma once

#include <QString>
#include <stdexcept>

namespace qv {

// An input error the program detected itself; shown to the user as a plain message.
class EUserException : public std::runtime_error {
public:
  explicit EUserException(const QString& message)
      : std::runtime_error(message.toStdString()), m_message(message) {}
  const QString& message() const { return m_message; }

private:
  QString m_message;
};

// The user (or a signal) stopped an optimisation; nothing was written.
class EOtimizacaoCancelada : public EUserException {
public:
  EOtimizacaoCancelada() : EUserException(QStringLiteral("Otimização cancelada: a solução ficou como estava.")) {}
};

// Another user changed the solution's rules while it was being optimised; nothing was written.
class ESolucaoAlterada : public EUserException {
public:
  ESolucaoAlterada()
      : EUserException(QStringLiteral("A solução foi alterada por outro usuário durante a otimização. "
                                      "Nada foi gravado: otimize novamente.")) {}
};

// A database or environment failure with a Portuguese message for the user.
class EDatabaseError : public std::runtime_error {
public:
  explicit EDatabaseError(const QString& message, const QString& detail = {})
      : std::runtime_error(message.toStdString()), m_message(message), m_detail(detail) {}
  const QString& message() const { return m_message; }
  // The engine's own text, when there is one.
  const QString& detail() const { return m_detail; }

private:
  QString m_message;
  QString m_detail;
};

} // namespace qv
