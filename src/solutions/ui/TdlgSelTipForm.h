#pragma once

#include <QDialog>

class QPlainTextEdit;

namespace qv {

class TNBitBtn;

// "Nova Formulação": asks the type of a new solution, a blend ("Formulação") or a
// fertilisation plan ("Adubação").
class TdlgSelTipForm : public QDialog {
  Q_OBJECT
public:
  static constexpr int kResFormulacao = 1000;
  static constexpr int kResAdubacao = 1001;

  explicit TdlgSelTipForm(QWidget* parent = nullptr);

  // True with TipForm 0 when closed through "Formulação", 1 through "Adubação"; false
  // when closed any other way (TipForm untouched).
  static bool exb(int& TipForm, QWidget* parent = nullptr);

  TNBitBtn* btnFormulacao;
  TNBitBtn* btnAdubacao;
  QPlainTextEdit* memFormulacao;
  QPlainTextEdit* memAdubacao;

private:
  QPlainTextEdit* texto(const QStringList& linhas);
};

} // namespace qv
