/*
 * An edit box with a popup grid over a lookup dataset whose rows pair a key with a text. When
 * bound to a source dataset's key and text fields, it reads and writes those fields; otherwise it
 * keeps m_key and m_text itself. Typing completes against the grid's text column, and a pick from
 * the popup or by typing becomes a pending choice. UpdateData writes that choice, when the source
 * asks for an update, when the list closes on a bound field, or on focus out. m_showing marks the
 * box's own writes so that the source's dataChanged does not redisplay mid-typing.
 */
#include "framework/NDBLookupComboBox.h"

#include "framework/DicaTextoCortado.h"
#include "framework/NDataSetModel.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace qv {

namespace {

constexpr int kAlturaLista = 300;

} // namespace

// As a Qt::Popup frame it closes on an outside click. Limpar closes the list taking an empty
// choice, and Ok takes the current row.
TNDBGridPopup::TNDBGridPopup(TNDBLookupComboBox& box) : QFrame(&box, Qt::Popup), m_box(box) {
  setObjectName(QStringLiteral("NDBGridPopup"));
  setFrameShape(QFrame::StyledPanel);
  auto* limpar = new QPushButton(QStringLiteral("&Limpar"), this);
  auto* ok = new QPushButton(QStringLiteral("&Ok"), this);
  limpar->setObjectName(QStringLiteral("btnLimpar"));
  ok->setObjectName(QStringLiteral("btnOk"));
  for (QPushButton* b : {limpar, ok}) {
    b->setFixedWidth(75);
    // autoDefault is off so that Enter, handled by the event filter, never presses these buttons.
    b->setAutoDefault(false);
  }
  connect(limpar, &QPushButton::clicked, this, [this] { m_box.FecharLista(true, true); });
  connect(ok, &QPushButton::clicked, this, [this] { m_box.FecharLista(true); });
  m_grid = new QTableView(this);
  m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
  m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  m_grid->verticalHeader()->hide();
  m_grid->setItemDelegate(new TNDelegadoDica(m_grid));
  // Columns fit their entries; the last one takes what the popup has left.
  m_grid->horizontalHeader()->setStretchLastSection(true);
  m_grid->setWordWrap(false);
  m_grid->verticalHeader()->setDefaultSectionSize(m_grid->fontMetrics().height() + 6);
  m_grid->installEventFilter(this);
  connect(m_grid, &QTableView::doubleClicked, this, [this] { m_box.FecharLista(true); });
  auto* bar = new QHBoxLayout;
  bar->setContentsMargins(2, 0, 2, 0);
  bar->addWidget(limpar);
  bar->addSpacing(18);
  bar->addWidget(ok);
  bar->addStretch();
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(1, 1, 1, 1);
  layout->setSpacing(2);
  layout->addLayout(bar);
  layout->addWidget(m_grid, 1);
  resize(320, kAlturaLista);
}

void TNDBGridPopup::setDataSet(TNDataSet* ds) {
  // m_model is a QPointer, so deleting a model that is already gone does nothing.
  delete m_model.data();
  if (!ds)
    return;
  m_model = new TNDataSetModel(*ds, this);
  m_model->setReadOnly(true);
  m_grid->setModel(m_model);
  // Moving the popup's current row moves the lookup dataset's record, and FecharLista reads the
  // choice from that record.
  connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [ds](const QModelIndex& cur) {
            if (cur.isValid() && cur.row() != ds->RecNo())
              ds->MoveTo(cur.row());
          });
}

bool TNDBGridPopup::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_grid && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    // Enter takes the current row, and Esc closes the list without taking anything.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      m_box.FecharLista(true);
      return true;
    }
    if (key == Qt::Key_Escape) {
      m_box.FecharLista(false);
      return true;
    }
  }
  return QFrame::eventFilter(watched, event);
}

TNDBLookupComboBox::TNDBLookupComboBox(QWidget* parent) : TNCustom2BtnEdit(parent) {
  spdBtn()->setArrowType(Qt::DownArrow);
  spdBtn2()->setText(QStringLiteral("+"));
  spdBtn2()->setToolTip(QStringLiteral("Novo"));
  connect(this, &TNCustomBtnEdit::spdBtnClick, this, &TNDBLookupComboBox::AbrirLista);
  m_popup = new TNDBGridPopup(*this);
  // textEdited fires only on the user's edits, not on setText, so the box's own redisplay never
  // starts a completion.
  connect(this, &QLineEdit::textEdited, this, &TNDBLookupComboBox::digitado);
}

void TNDBLookupComboBox::setGridHeight(int h) {
  m_gridHeight = h;
  // AbrirLista starts from this height, but it may shrink it to fit the screen.
  m_popup->resize(m_popup->width(), h);
}

void TNDBLookupComboBox::setGridWidth(int w) {
  m_gridWidth = w;
  // A width of 0 or less leaves the popup as it is; in AbrirLista, m_gridWidth also serves as a
  // lower bound.
  if (w > 0)
    m_popup->resize(w, m_popup->height());
}

void TNDBLookupComboBox::setDataSource(TNDataSource* src, const QString& keyField, const QString& textField) {
  if (m_src)
    disconnect(m_src, nullptr, this, nullptr);
  m_src = src;
  m_keyField = keyField;
  m_textField = textField;
  if (src) {
    connect(src, &TNDataSource::dataChanged, this, [this] {
      // A pending choice or the box's own writes suppress the redisplay, so the text being chosen
      // stays on screen.
      if (!m_choosing && !m_showing)
        mostrar();
    });
    connect(src, &TNDataSource::updateRequested, this, &TNDBLookupComboBox::UpdateData);
  }
  mostrar();
}

void TNDBLookupComboBox::setGridDataSet(TNDataSet* ds, const QString& gridKeyField,
                                        const QString& gridTextField) {
  m_grid = ds;
  m_gridKey = gridKeyField;
  m_gridText = gridTextField;
  m_popup->setDataSet(ds);
}

TNField* TNDBLookupComboBox::campo(const QString& name) const {
  // A null result (no source, an inactive dataset or an empty name) makes KeyValue and TextValue
  // fall back to the box's own values.
  if (!m_src || !m_src->DataSet() || !m_src->DataSet()->Active() || name.isEmpty())
    return nullptr;
  return m_src->DataSet()->FindField(name);
}

QVariant TNDBLookupComboBox::KeyValue() const {
  if (const TNField* f = campo(m_keyField))
    return f->Value();
  return m_key;
}

QString TNDBLookupComboBox::TextValue() const {
  if (const TNField* f = campo(m_textField))
    return f->AsString();
  return m_text;
}

void TNDBLookupComboBox::setKeyValue(const QVariant& key) {
  m_key = key;
  m_text.clear();
  // The text is looked up in the lookup dataset only when it is active and the key is not null.
  // Bound fields are untouched, so this value shows only when no key field is bound and no choice
  // is pending.
  if (!key.isNull() && m_grid && m_grid->Active())
    m_text = m_grid->Lookup(m_gridKey, {key}, m_gridText).toString();
  if (key.isNull())
    m_key = QVariant();
  mostrar();
}

void TNDBLookupComboBox::mostrar() {
  m_showing = true;
  setText(m_choosing ? m_choiceText : TextValue());
  // A long name reads from its start while the box is not being typed in.
  if (!hasFocus())
    setCursorPosition(0);
  m_showing = false;
}

int TNDBLookupComboBox::colunaTexto() const {
  // This is -1 when there is no active lookup dataset. Opening the list and completing both need a
  // valid column.
  return m_grid && m_grid->Active() ? m_grid->fieldIndex(m_gridText) : -1;
}

void TNDBLookupComboBox::escolher(const QVariant& key, const QString& text) {
  m_choosing = true;
  m_choiceKey = key;
  m_choiceText = text;
}

void TNDBLookupComboBox::digitado(const QString& typed) {
  const int col = colunaTexto();
  if (col < 0)
    return;
  // On a bound field the record must enter edit first. If Edit fails, the typing is ignored, and
  // m_showing keeps Edit's dataChanged from overwriting the typed text.
  if (m_src && campo(m_keyField)) {
    // Typing starts the record's edit; the text being typed survives the redisplay.
    m_showing = true;
    const bool ok = m_src->Edit();
    m_showing = false;
    if (!ok)
      return;
  }
  if (typed.isEmpty()) {
    escolher(QVariant(), QString());
    return;
  }
  const int keyCol = m_grid->fieldIndex(m_gridKey);
  // Rows are scanned in order, and the first text that starts with the typed characters (in any
  // case) wins. Typing "ma" over "Maria" shows "Maria" with "ria" selected, so the next key
  // replaces the tail.
  for (int r = 0; r < m_grid->RecordCount(); ++r) {
    const QString text = m_grid->valueAt(r, col).toString();
    if (text.startsWith(typed, Qt::CaseInsensitive)) {
      m_grid->MoveTo(r);
      escolher(m_grid->valueAt(r, keyCol), text);
      m_showing = true;
      setText(text);
      setSelection(static_cast<int>(typed.size()), static_cast<int>(text.size() - typed.size()));
      m_showing = false;
      return;
    }
  }
  // Nothing starts so: the text stays as typed and the choice has no key.
  escolher(QVariant(), QString());
}

void TNDBLookupComboBox::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Down && (e->modifiers() & Qt::AltModifier)) {
    AbrirLista();
    return;
  }
  // Esc drops the pending choice and shows the stored value again.
  if (e->key() == Qt::Key_Escape && m_choosing) {
    m_choosing = false;
    mostrar();
    return;
  }
  if (e->key() == Qt::Key_Backspace && hasSelectedText() && selectionStart() > 0) {
    // Over a completed tail: remove the tail and one more character.
    const QString typed = text().left(selectionStart() - 1);
    setText(typed);
    digitado(typed);
    return;
  }
  // A key that types replaces from the caret to the end, so a completed tail never
  // survives what is typed before it.
  if (!e->text().isEmpty() && e->text().at(0).isPrint() && cursorPosition() < text().size())
    setSelection(cursorPosition(), static_cast<int>(text().size()) - cursorPosition());
  QLineEdit::keyPressEvent(e);
}

void TNDBLookupComboBox::AbrirLista() {
  // There is no text column to show, so the list cannot open and an EUserException is thrown.
  if (colunaTexto() < 0)
    throw EUserException(
        QStringLiteral("GridDataSet fechado ou GridTextField não encontrado no %1 \"%2\".")
            .arg(QString::fromLatin1(metaObject()->className()).section("::", -1), objectName()));
  // The lookup record is placed on the pending or stored key, so the list opens on it.
  const QVariant alvo = m_choosing ? m_choiceKey : KeyValue();
  if (!alvo.isNull())
    m_grid->Locate(m_gridKey, {alvo});
  QTableView* grid = m_popup->grid();
  const int col =
      m_popup->grid()->model() ? static_cast<TNDataSetModel*>(grid->model())->columnOfField(m_gridText) : -1;
  // The text column is moved to the first visual position unless it is already column 0.
  if (col > 0)
    grid->horizontalHeader()->moveSection(grid->horizontalHeader()->visualIndex(col), 0);
  const int largura = mostrarColunas();
  if (!m_grid->IsEmpty())
    grid->setCurrentIndex(grid->model()->index(m_grid->RecNo(), std::max(col, 0)));
  // Below the box when it fits, else above, else where there is more room.
  const QRect tela = (screen() ? screen() : QGuiApplication::primaryScreen())->availableGeometry();
  const QPoint abaixo = mapToGlobal(QPoint(0, height()));
  const QPoint acima = mapToGlobal(QPoint(0, 0));
  int h = m_popup->height();
  int y = abaixo.y();
  // With the screen bottom at 1000, the box's lower edge at 900 and a height of 300, the list does
  // not fit below. If at least 300 pixels free lie above the box, it opens above; otherwise it
  // shrinks to whichever side has more room.
  if (abaixo.y() + h > tela.bottom()) {
    if (acima.y() - tela.top() >= h)
      y = acima.y() - h;
    else if (tela.bottom() - abaixo.y() > acima.y() - tela.top())
      h = tela.bottom() - abaixo.y();
    else {
      y = tela.top();
      h = acima.y() - tela.top();
    }
  }
  // As wide as its longest entry needs (never narrower than asked), up to the screen.
  const int w = std::min(std::max({largura, m_gridWidth, width()}), tela.width());
  int x = abaixo.x();
  // A list overflowing on the right is aligned to the box's right edge instead, then clamped
  // inside the screen.
  if (x + w > tela.right())
    x = mapToGlobal(QPoint(width(), 0)).x() - w;
  x = std::clamp(x, tela.left(), std::max(tela.left(), tela.right() - w));
  m_popup->setGeometry(x, y, w, h);
  m_popup->show();
  grid->setFocus();
}

// Keys are the program's, not the user's: the list shows every other column, each as wide
// as its longest entry. Gives the width the popup needs to show them whole.
int TNDBLookupComboBox::mostrarColunas() {
  QTableView* grid = m_popup->grid();
  const auto* model = qobject_cast<const TNDataSetModel*>(grid->model());
  if (!model)
    return m_popup->width();
  int soma = 0;
  for (int c = 0; c < model->columnCount(); ++c) {
    const TNField* f = model->fieldOfColumn(c);
    const QString nome = f->FieldName();
    // A column is hidden when it is the lookup key field or ends in _ID, unless it is the text
    // field itself.
    const bool chave = nome.compare(m_gridText, Qt::CaseInsensitive) != 0 &&
                       (nome.compare(m_gridKey, Qt::CaseInsensitive) == 0 ||
                        nome.endsWith(QLatin1String("_ID"), Qt::CaseInsensitive));
    grid->setColumnHidden(c, chave);
    if (chave)
      continue;
    grid->resizeColumnToContents(c);
    soma += grid->columnWidth(c);
  }
  const int moldura = 2 * m_popup->frameWidth() + 2 * grid->frameWidth() + 4;
  // The sum adds both frames, 4 spare pixels and a scroll bar's width, so the visible columns fit
  // without a horizontal scroll bar.
  return soma + moldura + grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
}

void TNDBLookupComboBox::FecharLista(bool take, bool clear) {
  m_popup->hide();
  if (take) {
    // On a bound field the record must enter edit; if Edit fails, nothing is taken and focus
    // simply returns to the box.
    if (m_src && campo(m_keyField) && !m_src->Edit()) {
      setFocus();
      return;
    }
    // Clear, no lookup dataset or an empty one all give an empty choice. Otherwise the choice is
    // read from the lookup dataset's current record.
    if (clear || !m_grid || m_grid->IsEmpty())
      escolher(QVariant(), QString());
    else
      escolher(m_grid->FieldByName(m_gridKey).Value(), m_grid->FieldByName(m_gridText).AsString());
    mostrar();
    // A bound choice is written at once. An unbound one stays pending until UpdateData runs, for
    // instance on focus out.
    if (m_src && campo(m_keyField))
      UpdateData();
  }
  setFocus();
}

void TNDBLookupComboBox::UpdateData() {
  // With no pending choice nothing is written and changed is not emitted.
  if (!m_choosing)
    return;
  // The choice is cleared before writing, so a throwing write leaves no pending choice behind.
  m_choosing = false;
  if (TNField* key = campo(m_keyField)) {
    m_showing = true;
    try {
      key->setValue(m_choiceKey);
      if (TNField* text = campo(m_textField))
        text->setValue(m_choiceKey.isNull() ? QVariant() : QVariant(m_choiceText));
    } catch (...) {
      m_showing = false;
      throw;
    }
    m_showing = false;
  } else {
    m_key = m_choiceKey;
    m_text = m_choiceText;
  }
  emit changed();
}

void TNDBLookupComboBox::focusOutEvent(QFocusEvent* e) {
  QLineEdit::focusOutEvent(e);
  // Focus moving into the open popup must not write the choice.
  if (m_popup->isVisible())
    return;
  try {
    UpdateData();
  } catch (const std::exception&) {
    selectAll();
    setFocus();
    throw;
  }
}

} // namespace qv
