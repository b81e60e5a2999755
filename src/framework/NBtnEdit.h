#pragma once

#include <QLineEdit>

class QToolButton;

namespace qv {

// An edit box with a side button docked at its right edge, 18 pixels wide; typed text
// never runs under the button.
class TNCustomBtnEdit : public QLineEdit {
  Q_OBJECT
public:
  static constexpr int kLarguraBotao = 18;

  explicit TNCustomBtnEdit(QWidget* parent = nullptr);
  QToolButton* spdBtn() const { return m_spdBtn; }

signals:
  void spdBtnClick();

protected:
  void resizeEvent(QResizeEvent* e) override;
  // Places the side buttons and keeps the right text margin equal to their widths.
  virtual void posicionarBotoes();

private:
  QToolButton* m_spdBtn;
};

// Adds a second side button, hidden until a form shows it; shown, it docks just left of
// the first and the text margin grows by its width.
class TNCustom2BtnEdit : public TNCustomBtnEdit {
  Q_OBJECT
public:
  explicit TNCustom2BtnEdit(QWidget* parent = nullptr);
  QToolButton* spdBtn2() const { return m_spdBtn2; }
  void setSpdBtn2Visible(bool visible);
  bool spdBtn2Visible() const { return m_visivel2; }

signals:
  void OnSpdBtn2Click();

protected:
  void posicionarBotoes() override;

private:
  QToolButton* m_spdBtn2;
  bool m_visivel2 = false;
};

} // namespace qv
