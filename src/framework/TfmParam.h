#pragma once

#include <QWidget>

class QCheckBox;
class QGridLayout;
class QLabel;

namespace qv {

// A frame holding one optional parameter of a parameter dialog: the check box chkAtivo
// switches it on, and every other control of the frame is enabled exactly while it is on.
// A compulsory frame (Obrig) is always on and its check box cannot be cleared.
class TfmParam : public QWidget {
  Q_OBJECT
public:
  static constexpr const char* kMsgPreencher = "Campo %1 precisa ser preenchido.";
  static constexpr const char* kMsgValido = "Valor de %1 tem que ser válido.";

  explicit TfmParam(QWidget* parent = nullptr);

  QCheckBox* chkAtivo;

  bool Ativo() const;
  int AtivoInt() const { return Ativo() ? 1 : 0; }
  QString AtivoTF() const { return Ativo() ? QStringLiteral("T") : QStringLiteral("F"); }
  bool Obrig() const { return m_obrig; }
  void setObrig(bool obrig);

  // Whether the parameter as entered can be used; when not, the user is told why.
  virtual bool Check() { return true; }

protected:
  // Adds a row of controls under the check box: a caption and its control(s).
  void adicionarLinha(QLabel* rotulo, QWidget* controle, QWidget* extra = nullptr);
  void AtualizarControles();
  // Tells the user the message (a model with %1 for the check box's caption); false.
  bool recusar(const char* modelo);

private:
  QGridLayout* m_grade;
  bool m_obrig = false;
};

} // namespace qv
