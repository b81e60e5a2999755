#pragma once

#include <QLineEdit>
#include <optional>

namespace qv {

// A number typed in the user's locale, shown with up to a number of decimals and an
// optional suffix once left; empty stays empty. Nothing typed is refused while typing:
// the owner asks whether it holds a valid number.
class TNEditNum : public QLineEdit {
  Q_OBJECT
public:
  explicit TNEditNum(QWidget* parent = nullptr);

  void setDecimais(int decimais) { m_decimais = decimais; }
  void setMaximo(std::optional<double> maximo) { m_maximo = maximo; }
  void setSufixo(const QString& sufixo) { m_sufixo = sufixo; }

  // The number typed, within the maximum; none when empty or not a number.
  std::optional<double> Numero() const;
  // The number, or NULL when the edit is empty or holds no valid number.
  QVariant Valor() const;
  void setNumero(double valor);

private:
  void formatar();

  int m_decimais = 4;
  std::optional<double> m_maximo;
  QString m_sufixo;
};

} // namespace qv
