#pragma once

#include "framework/NDataSource.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <optional>
#include <QPlainTextEdit>
#include <QPointer>

namespace qv {

// What every data-aware control shares: its data source and field name.
class TNFieldLink : public QObject {
  Q_OBJECT
public:
  TNFieldLink(QWidget* control, std::function<void()> show, std::function<void()> write);
  void bind(TNDataSource* src, const QString& fieldName);
  TNField* field() const;
  TNDataSource* source() const { return m_src; }
  // Called when the user starts changing the control: starts an edit when allowed.
  bool beginChange();
  bool writing() const { return m_writing; }
  void write();
  // Shows the field's value again (after a rule rewrote what was typed).
  void show() { m_show(); }

private:
  QPointer<TNDataSource> m_src;
  QString m_fieldName;
  QWidget* m_control;
  std::function<void()> m_show, m_write;
  bool m_writing = false;
};

// An edit mask as the dictionary writes it: "!00.000.000/0000-00;0; " is the pattern,
// whether literals are stored (0: no) and the blank character.
struct EditMask {
  QString pattern;
  QString qtMask;
  bool saveLiterals = true;
  static EditMask parse(const QString& mask);
  // The text to store from what the box shows.
  QString stored(const QString& text) const;
};

// Text, number and date box bound to a field; writes when left or before a save.
class TNDBEdit : public QLineEdit {
  Q_OBJECT
public:
  explicit TNDBEdit(QWidget* parent = nullptr);
  void bind(TNDataSource* src, const QString& fieldName) { m_link.bind(src, fieldName); }
  TNField* field() const { return m_link.field(); }

protected:
  // A key that would go past the column's size is refused and told.
  void keyPressEvent(QKeyEvent* e) override;

private:
  TNFieldLink m_link;
  bool m_dirty = false;
  // The text last refused (already told to the user); leaving the box again with it
  // unchanged does not tell it twice.
  std::optional<QString> m_recusado;
};

class TNDBMemo : public QPlainTextEdit {
  Q_OBJECT
public:
  explicit TNDBMemo(QWidget* parent = nullptr);
  void bind(TNDataSource* src, const QString& fieldName) { m_link.bind(src, fieldName); }

private:
  TNFieldLink m_link;
  bool m_dirty = false;
};

// Check box storing 'T' when ticked and 'F' when not.
class TNDBCheckBox : public QCheckBox {
  Q_OBJECT
public:
  explicit TNDBCheckBox(const QString& text, QWidget* parent = nullptr);
  void bind(TNDataSource* src, const QString& fieldName) { m_link.bind(src, fieldName); }

private:
  TNFieldLink m_link;
};

// Drop-down of code texts storing the chosen entry's index (NULL when none).
class TNDBComboBox : public QComboBox {
  Q_OBJECT
public:
  TNDBComboBox(const QStringList& texts, QWidget* parent = nullptr);
  void bind(TNDataSource* src, const QString& fieldName) { m_link.bind(src, fieldName); }
  // Read-only, it shows its entry but neither drops down nor takes keys or the wheel.
  bool ReadOnly() const { return m_readOnly; }
  void setReadOnly(bool on) { m_readOnly = on; }
  void showPopup() override;

protected:
  void keyPressEvent(QKeyEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;

private:
  TNFieldLink m_link;
  bool m_readOnly = false;
};

// Drop-down of names whose field turns a name into its code by itself (through its text
// hooks): the box shows the field's text, offers the listed names and also takes a name
// typed by hand, which the field may know although the list does not show it.
class TNDBTextCombo : public QComboBox {
  Q_OBJECT
public:
  explicit TNDBTextCombo(const QStringList& texts, QWidget* parent = nullptr);
  void bind(TNDataSource* src, const QString& fieldName) { m_link.bind(src, fieldName); }

private:
  TNFieldLink m_link;
  bool m_dirty = false;
};

} // namespace qv
