#pragma once

#include "framework/NBtnEdit.h"
#include "framework/NDataSource.h"

#include <QFrame>
#include <QLineEdit>
#include <QPointer>

class QTableView;
class QToolButton;

namespace qv {

class TNDataSetModel;
class TNDBLookupComboBox;

// The drop-down of a lookup box: the choices in a read-only grid under a bar with
// "&Limpar" and "&Ok".
class TNDBGridPopup : public QFrame {
  Q_OBJECT
public:
  explicit TNDBGridPopup(TNDBLookupComboBox& box);
  QTableView* grid() const { return m_grid; }
  void setDataSet(TNDataSet* ds);

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  TNDBLookupComboBox& m_box;
  QTableView* m_grid;
  QPointer<TNDataSetModel> m_model;
};

// Edits a key column through a list of choices: typing completes the text of the first
// choice that starts with what was typed (in any case); text that matches none keeps
// what was typed and leaves the key NULL. Bound to a record it writes the key and text
// columns when the record gathers its changes; unbound it holds KeyValue and TextValue.
// The first side button opens the drop-down; the second (hidden until a form shows it)
// raises OnSpdBtn2Click, which forms use to open the entity's full list.
class TNDBLookupComboBox : public TNCustom2BtnEdit {
  Q_OBJECT
public:
  explicit TNDBLookupComboBox(QWidget* parent = nullptr);

  // The drop-down's size: 300 pixels high at creation; a width of -1 keeps its own.
  int GridHeight() const { return m_gridHeight; }
  void setGridHeight(int h);
  int GridWidth() const { return m_gridWidth; }
  void setGridWidth(int w);

  void setDataSource(TNDataSource* src, const QString& keyField, const QString& textField = {});
  void setGridDataSet(TNDataSet* ds, const QString& gridKeyField, const QString& gridTextField);

  TNDataSource* DataSource() const { return m_src; }
  QString KeyField() const { return m_keyField; }
  QString TextField() const { return m_textField; }
  TNDataSet* GridDataSet() const { return m_grid; }
  QString GridKeyField() const { return m_gridKey; }
  QString GridTextField() const { return m_gridText; }

  QVariant KeyValue() const;
  QString TextValue() const;
  void setKeyValue(const QVariant& key);

  // The choice being made while the box has the focus.
  QVariant ChoiceKey() const { return m_choiceKey; }
  bool choosing() const { return m_choosing; }

  void AbrirLista();
  void FecharLista(bool take, bool clear = false);
  TNDBGridPopup* popup() const { return m_popup; }

  // Writes a pending choice into the record (bound) or into KeyValue (unbound).
  void UpdateData();

signals:
  void changed();

protected:
  void keyPressEvent(QKeyEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;

private:
  void digitado(const QString& text);
  void escolher(const QVariant& key, const QString& text);
  void mostrar();
  TNField* campo(const QString& name) const;
  int colunaTexto() const;
  int mostrarColunas();

  QPointer<TNDataSource> m_src;
  QString m_keyField, m_textField;
  QPointer<TNDataSet> m_grid;
  QString m_gridKey, m_gridText;
  QVariant m_key;
  QString m_text;
  QVariant m_choiceKey;
  QString m_choiceText;
  bool m_choosing = false;
  bool m_showing = false;
  TNDBGridPopup* m_popup;
  int m_gridHeight = 300;
  int m_gridWidth = -1;
};

} // namespace qv
