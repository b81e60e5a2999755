#pragma once

#include <QDialog>

class QLineEdit;
class QPlainTextEdit;

namespace qv {

struct MensagemCorreio;

// The mail dialog: recipients, copies and blind copies (one address a line), subject
// and text of a message that carries a file.
class TdlgMail : public QDialog {
  Q_OBJECT
public:
  explicit TdlgMail(QWidget* parent = nullptr);

  // Shows the dialog filled from msg; on OK writes the boxes back and returns true.
  static bool Exb(MensagemCorreio& msg, QWidget* parent = nullptr);

private:
  void carregar(const MensagemCorreio& msg);
  void guardar(MensagemCorreio& msg) const;

  QPlainTextEdit* m_dest = nullptr;
  QPlainTextEdit* m_cc = nullptr;
  QPlainTextEdit* m_cco = nullptr;
  QLineEdit* m_assunto = nullptr;
  QPlainTextEdit* m_msg = nullptr;
};

} // namespace qv
