#pragma once

#include <QDialog>

namespace qv {

// The about box: the program's name, what it does and its version.
class TdlgSobre : public QDialog {
  Q_OBJECT
public:
  static constexpr const char* kVersaoArquivo = "1.4.6.11";

  explicit TdlgSobre(const QString& otimizador, QWidget* parent = nullptr);
  static void Exb(const QString& otimizador, QWidget* parent = nullptr);
};

} // namespace qv
