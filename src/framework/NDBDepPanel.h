#pragma once

#include "framework/NDBBitBtn.h"
#include "framework/NDBGridPanel.h"

#include <functional>

namespace qv {

// A grid panel with a bar of include / edit / delete buttons, and OK / cancel while its
// dataset is being edited; the On... handlers replace a button's own action.
class TNDBDepPanel : public TNDBGridPanel {
  Q_OBJECT
public:
  static constexpr int kBarra = 26;
  static constexpr int kEspaco = 20;

  explicit TNDBDepPanel(QWidget* parent = nullptr);

  TNDBBitBtn* btnInc;
  TNDBBitBtn* btnEdt;
  TNDBBitBtn* btnExc;
  TNDBBitBtn* btnOk;
  TNDBBitBtn* btnCcl;

  void setOnBtnInc(std::function<void()> fn) { btnInc->OnAction = std::move(fn); }
  void setOnBtnEdt(std::function<void()> fn) { btnEdt->OnAction = std::move(fn); }
  void setOnBtnExc(std::function<void()> fn) { btnExc->OnAction = std::move(fn); }
  void setOnBtnOk(std::function<void()> fn) { btnOk->OnAction = std::move(fn); }
  void setOnBtnCcl(std::function<void()> fn) { btnCcl->OnAction = std::move(fn); }

  // Shows OK and cancel while editing, include, edit and delete otherwise.
  void AtualizarBotoes();

protected:
  void dataSourceChanged() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  TNDBBitBtn* novoBotao(TNDBBtnKind kind, const char* name);
  void posicionar();

  QWidget* m_barra;
};

} // namespace qv
