#pragma once

#include <QDialog>
#include <functional>

class QLabel;

namespace qv {

// The "please wait" box shown while a long task blocks the window: at most one at a
// time, with the hourglass cursor until it closes.
class TdlgAguarde : public QDialog {
  Q_OBJECT
public:
  static void Abrir(const QString& msg);
  static void Fechar();
  // Shows the box while proc runs; closes it and restores the cursor also when proc throws.
  static void ShowExec(const QString& msg, const std::function<void()>& proc);

  // The open box, or none.
  static TdlgAguarde* atual();
  QString mensagem() const;

private:
  explicit TdlgAguarde(const QString& msg);

  QLabel* m_lblMsg = nullptr;
};

} // namespace qv
