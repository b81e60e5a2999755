/*
 * Binds editing widgets to dataset fields through TNFieldLink, which each control owns and feeds
 * two callbacks: show copies the field into the widget and write copies the widget into the field.
 * The link redraws on the source's dataChanged and writes on its updateRequested. beginChange puts
 * the source into edit mode when the user first alters a control, and the m_writing flag keeps the
 * redisplay that editing or writing triggers from overwriting the control. Each control keeps its
 * own dirty flag, so write touches the field only after a real user change. EditMask turns
 * dictionary masks into Qt input masks and strips literals when the mask says not to store them.
 */
#include "framework/NDBControls.h"

#include <QKeyEvent>
#include <QWheelEvent>

#include "data/CodeTables.h"
#include "data/EUserException.h"
#include "data/Prompter.h"
#include "framework/TNContexto.h"

namespace qv {

// Parenting the link to the control ties the link's lifetime, and with it its connections, to the
// control.
TNFieldLink::TNFieldLink(QWidget* control, std::function<void()> show, std::function<void()> write)
    : QObject(control), m_control(control), m_show(std::move(show)), m_write(std::move(write)) {}

// The final m_show refreshes the control at once, so a control bound to nothing or to a missing
// field shows empty.
void TNFieldLink::bind(TNDataSource* src, const QString& fieldName) {
  if (m_src)
    disconnect(m_src, nullptr, this, nullptr);
  m_src = src;
  m_fieldName = fieldName;
  if (src) {
    connect(src, &TNDataSource::dataChanged, this, [this] {
      if (!m_writing)
        m_show();
    });
    connect(src, &TNDataSource::updateRequested, this, [this] { write(); });
  }
  m_show();
}

// This is null when there is no source or dataset, or the dataset is closed, so every caller must
// handle null. The field is looked up by name on each call.
TNField* TNFieldLink::field() const {
  if (!m_src || !m_src->DataSet() || !m_src->DataSet()->Active())
    return nullptr;
  return m_src->DataSet()->FindField(m_fieldName);
}

bool TNFieldLink::beginChange() {
  TNField* f = field();
  if (!f || f->ReadOnly())
    return false;
  // Starting the edit redisplays the record; the text being typed must survive it.
  m_writing = true;
  try {
    // The source's Edit result decides, and the flag is cleared on success and on exception alike,
    // so later redisplays are not left suppressed.
    const bool ok = m_src->Edit();
    m_writing = false;
    return ok;
  } catch (...) {
    m_writing = false;
    throw;
  }
}

// A write that makes the source emit dataChanged must not redraw the control while the write is
// under way, and the flag is cleared even when the callback throws.
void TNFieldLink::write() {
  m_writing = true;
  try {
    m_write();
  } catch (...) {
    m_writing = false;
    throw;
  }
  m_writing = false;
}

// "!00.000.000/0000-00;0; " gives pattern "00.000.000/0000-00", saveLiterals false and qtMask
// "00.000.000/0000-00; ". A missing or empty third part uses '_'. An empty mask leaves qtMask
// empty, which clears the box's input mask.
EditMask EditMask::parse(const QString& mask) {
  EditMask m;
  if (mask.isEmpty())
    return m;
  const QStringList parts = mask.split(QLatin1Char(';'));
  m.pattern = parts.at(0);
  if (m.pattern.startsWith(QLatin1Char('!')))
    m.pattern.remove(0, 1);
  m.saveLiterals = parts.size() < 2 || parts.at(1) != QLatin1String("0");
  const QString blank =
      parts.size() > 2 && !parts.at(2).isEmpty() ? parts.at(2).left(1) : QStringLiteral("_");
  m.qtMask = m.pattern + QLatin1Char(';') + blank;
  return m;
}

// Pattern and text are walked in step. A placeholder copies the text character at that position, a
// literal skips its character, and case markers take no position. A backslash and the character
// after it cover one text character. For pattern "00.0" and text "12.3" the result is "123".
QString EditMask::stored(const QString& text) const {
  if (pattern.isEmpty() || saveLiterals)
    return text.trimmed();
  static const QString placeholders = QStringLiteral("AaNnXx9D0dHhBbLlCc#");
  QString r;
  qsizetype t = 0;
  for (qsizetype i = 0; i < pattern.size() && t < text.size(); ++i) {
    const QChar c = pattern.at(i);
    if (c == QLatin1Char('>') || c == QLatin1Char('<') || c == QLatin1Char('!'))
      continue;
    if (c == QLatin1Char('\\')) {
      ++i;
      ++t;
      continue;
    }
    if (placeholders.contains(c))
      r += text.at(t);
    ++t;
  }
  return r.trimmed();
}

TNDBEdit::TNDBEdit(QWidget* parent)
    : QLineEdit(parent),
      m_link(
          this,
          [this] {
            const TNField* f = m_link.field();
            const EditMask m = EditMask::parse(f ? f->EditMask() : QString());
            // The mask is set only when it differs, so it is not reapplied on each redisplay.
            if (inputMask() != m.qtMask)
              setInputMask(m.qtMask);
            // Text stops at the column's size as it is typed.
            setMaxLength(f && f->DataType() == TNFieldType::String && f->Size() > 0 ? f->Size() : 32767);
            setText(f ? f->Text() : QString());
            setReadOnly(!f || f->ReadOnly());
            // A value just loaded from the record is not dirty, so it is not written back.
            m_dirty = false;
          },
          [this] {
            if (!m_dirty)
              return;
            if (TNField* f = m_link.field()) {
              try {
                // The refused text is remembered so that editingFinished does not report it twice,
                // and the exception still reaches the caller.
                f->setText(EditMask::parse(f->EditMask()).stored(text()));
              } catch (...) {
                m_recusado = text();
                throw;
              }
            }
            m_dirty = false;
            m_recusado.reset();
          }) {
  // A keystroke that cannot start an edit (closed set, read-only field) rebinds the same field,
  // which shows the field's text over what was typed.
  connect(this, &QLineEdit::textEdited, this, [this] {
    m_recusado.reset();
    if (m_link.beginChange())
      m_dirty = true;
    else
      m_link.bind(m_link.source(), m_link.field() ? m_link.field()->FieldName() : QString());
  });
  // Leaving the box writes what it holds; a refusal is told here, in the box's window, and
  // the typed text stays for correction.
  connect(this, &QLineEdit::editingFinished, this, [this] {
    // Leaving again with the same refused text does nothing. m_dirty stays set, so a later save
    // still tries the text.
    if (m_dirty && m_recusado == text())
      return;
    try {
      const bool escreveu = m_dirty;
      m_link.write();
      // A rule of the field may keep another text than the one typed (a login in capitals).
      const TNField* f = m_link.field();
      // Only string fields are compared, because a number or date field's text may legitimately
      // differ in format from what was typed.
      if (escreveu && f && f->DataType() == TNFieldType::String && f->Text() != text())
        m_link.show();
    } catch (const EUserException& e) {
      ContextoDe(this).prompter().error(e.message());
    } catch (const EDatabaseError& e) {
      ContextoDe(this).prompter().error(e.message());
    }
  });
}

// Only a printable key with no selection and no input mask, in a box already at a real column
// limit (below 32767), is refused. Editing keys and typing over a selection pass through.
void TNDBEdit::keyPressEvent(QKeyEvent* e) {
  const TNField* f = m_link.field();
  if (f && !isReadOnly() && !e->text().isEmpty() && e->text().at(0).isPrint() && !hasSelectedText() &&
      inputMask().isEmpty() && text().size() >= maxLength() && maxLength() < 32767) {
    ContextoDe(this).prompter().warning(QStringLiteral("O campo '%1' aceita no máximo %2 caracteres.")
                                            .arg(f->DisplayLabel())
                                            .arg(maxLength()));
    return;
  }
  QLineEdit::keyPressEvent(e);
}

TNDBMemo::TNDBMemo(QWidget* parent)
    : QPlainTextEdit(parent), m_link(
                                  this,
                                  [this] {
                                    const TNField* f = m_link.field();
                                    setPlainText(f ? f->AsString() : QString());
                                    m_dirty = false;
                                  },
                                  [this] {
                                    if (!m_dirty)
                                      return;
                                    if (TNField* f = m_link.field())
                                      f->setAsString(toPlainText());
                                    m_dirty = false;
                                  }) {
  connect(this, &QPlainTextEdit::textChanged, this, [this] {
    // The focus check keeps setPlainText from show from starting an edit or marking the memo
    // dirty. writing() skips changes made during a write.
    if (!m_link.writing() && hasFocus() && m_link.beginChange())
      m_dirty = true;
  });
}

TNDBCheckBox::TNDBCheckBox(const QString& text, QWidget* parent)
    : QCheckBox(text, parent), m_link(
                                   this,
                                   [this] {
                                     const TNField* f = m_link.field();
                                     const QSignalBlocker block(this);
                                     // Any value but "T", null included, shows unticked. Blocking
                                     // signals keeps the redraw from counting as the user's
                                     // change.
                                     setChecked(f && f->AsString() == QLatin1String("T"));
                                   },
                                   [] {}) {
  connect(this, &QCheckBox::clicked, this, [this](bool on) {
    // When no edit can start, the tick is turned back. The write callback is empty because a click
    // writes the field at once.
    if (!m_link.beginChange()) {
      const QSignalBlocker block(this);
      setChecked(!on);
      return;
    }
    m_link.field()->setValue(on ? QStringLiteral("T") : QStringLiteral("F"));
  });
}

TNDBComboBox::TNDBComboBox(const QStringList& texts, QWidget* parent)
    : QComboBox(parent), m_link(
                             this,
                             [this] {
                               const TNField* f = m_link.field();
                               const QSignalBlocker block(this);
                               // The field holds the entry's index, and a null field or no field
                               // shows no entry.
                               setCurrentIndex(f && !f->IsNull() ? f->Value().toInt() : -1);
                             },
                             [] {}) {
  addItems(texts);
  connect(this, &QComboBox::activated, this, [this](int i) {
    if (!m_link.beginChange())
      return;
    m_link.field()->setValue(i < 0 ? QVariant() : QVariant(i));
  });
}

void TNDBComboBox::showPopup() {
  if (!m_readOnly)
    QComboBox::showPopup();
}

void TNDBComboBox::keyPressEvent(QKeyEvent* e) {
  // Tab and Backtab still pass while read-only, so focus can move on.
  if (m_readOnly && e->key() != Qt::Key_Tab && e->key() != Qt::Key_Backtab)
    return e->ignore();
  QComboBox::keyPressEvent(e);
}

void TNDBComboBox::wheelEvent(QWheelEvent* e) {
  if (m_readOnly)
    return e->ignore();
  QComboBox::wheelEvent(e);
}

TNDBTextCombo::TNDBTextCombo(const QStringList& texts, QWidget* parent)
    : QComboBox(parent), m_link(
                             this,
                             [this] {
                               const TNField* f = m_link.field();
                               const QSignalBlocker block(this);
                               setEditText(f ? f->Text() : QString());
                               m_dirty = false;
                             },
                             [this] {
                               if (!m_dirty)
                                 return;
                               if (TNField* f = m_link.field())
                                 f->setText(currentText().trimmed());
                               m_dirty = false;
                             }) {
  setEditable(true);
  setInsertPolicy(QComboBox::NoInsert);
  addItems(texts);
  // No entry is preselected, so an unbound box shows empty.
  setCurrentIndex(-1);
  // Choosing from the list and leaving the typed text both write. Only EUserException is reported
  // here; other errors propagate.
  const auto escrever = [this] {
    try {
      m_link.write();
    } catch (const EUserException& e) {
      ContextoDe(this).prompter().error(e.message());
    }
  };
  connect(this, &QComboBox::activated, this, [this, escrever](int) {
    if (!m_link.beginChange())
      return;
    m_dirty = true;
    escrever();
  });
  // Typing only marks the box dirty; the write happens when the line edit is left.
  connect(lineEdit(), &QLineEdit::textEdited, this, [this] {
    if (m_link.beginChange())
      m_dirty = true;
  });
  connect(lineEdit(), &QLineEdit::editingFinished, this, escrever);
}

} // namespace qv
