#pragma once

#include <QDialog>

class QPlainTextEdit;

namespace qv {

// The report of an unexpected error: a short sentence for the user and the details,
// which can be copied and sent to whoever looks after the program.
class TdlgErro : public QDialog {
  Q_OBJECT
public:
  TdlgErro(const QString& details, QWidget* parent = nullptr);
  QString details() const;
  void copiar();

private:
  QPlainTextEdit* m_details = nullptr;
};

} // namespace qv
