#pragma once

#include "framework/NDataSource.h"

#include <QPointer>
#include <QPushButton>

namespace qv {

// A framework button: its caption turns bold while the mouse is over it.
class TNBitBtn : public QPushButton {
  Q_OBJECT
public:
  explicit TNBitBtn(const QString& text = {}, QWidget* parent = nullptr) : QPushButton(text, parent) {}

protected:
  void enterEvent(QEnterEvent* e) override;
  void leaveEvent(QEvent* e) override;
};

enum class TNDBBtnKind {
  dbNada,
  dbOk,
  dbCancelar,
  dbInserir,
  dbExcluir,
  dbEditar,
  dbDet,
  dbAplicar,
  dbOkFechar,
  dbCancelarFechar
};

// A button bound to a data source whose kind fixes caption, action and when it is enabled.
class TNDBBitBtn : public TNBitBtn {
  Q_OBJECT
public:
  TNDBBitBtn(TNDBBtnKind kind, QWidget* parent = nullptr);
  void setDataSource(TNDataSource* src);
  TNDBBtnKind Kind() const { return m_kind; }
  // What the button does before closing its window (OK and Cancel kinds); a subclass of
  // the window may replace it.
  std::function<void()> OnSave, OnDiscard;
  // When set, replaces the kind's own action on a click.
  std::function<void()> OnAction;
  void atualizar();

private:
  void clicar();
  void executar(TNDataSet* ds, bool editing, const std::function<void()>& save,
                const std::function<void()>& discard);
  TNDBBtnKind m_kind;
  QPointer<TNDataSource> m_src;
};

} // namespace qv
