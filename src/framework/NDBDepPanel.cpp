/*
 * Extends the grid panel with a bottom bar of data buttons: Insert, Edit and Delete while
 * browsing, replaced by OK and Cancel while the source edits or inserts. Binding a data source
 * passes it to every button and follows its state changes. An event filter re-centres the buttons
 * whenever the bar resizes and turns a double click on the grid into a click on Edit.
 */
#include "framework/NDBDepPanel.h"

#include <QEvent>
#include <QLayout>

namespace qv {

TNDBDepPanel::TNDBDepPanel(QWidget* parent) : TNDBGridPanel(parent), m_barra(new QWidget(this)) {
  m_barra->setObjectName(QStringLiteral("pnlBtn"));
  m_barra->setFixedHeight(kBarra);
  layout()->addWidget(m_barra);
  btnInc = novoBotao(TNDBBtnKind::dbInserir, "btnInc");
  btnEdt = novoBotao(TNDBBtnKind::dbEditar, "btnEdt");
  btnExc = novoBotao(TNDBBtnKind::dbExcluir, "btnExc");
  btnOk = novoBotao(TNDBBtnKind::dbOk, "btnOk");
  btnCcl = novoBotao(TNDBBtnKind::dbCancelar, "btnCcl");
  btnOk->hide();
  btnCcl->hide();
  m_barra->installEventFilter(this);
  Grid()->viewport()->installEventFilter(this);
}

TNDBBitBtn* TNDBDepPanel::novoBotao(TNDBBtnKind kind, const char* name) {
  auto* b = new TNDBBitBtn(kind, m_barra);
  b->setObjectName(QString::fromLatin1(name));
  b->setFixedHeight(23);
  // Only the vertical offset is set here; horizontal places come from posicionar when the bar is
  // resized.
  b->move(b->x(), 2);
  return b;
}

void TNDBDepPanel::dataSourceChanged() {
  for (TNDBBitBtn* b : {btnInc, btnEdt, btnExc, btnOk, btnCcl})
    b->setDataSource(DataSource());
  if (DataSource())
    connect(DataSource(), &TNDataSource::stateChanged, this, &TNDBDepPanel::AtualizarBotoes);
  AtualizarBotoes();
}

void TNDBDepPanel::AtualizarBotoes() {
  const TNDataSetState s = DataSource() ? DataSource()->State() : TNDataSetState::Inactive;
  const bool editando = s == TNDataSetState::Edit || s == TNDataSetState::Insert;
  for (TNDBBitBtn* b : {btnInc, btnEdt, btnExc})
    b->setVisible(!editando);
  btnOk->setVisible(editando);
  btnCcl->setVisible(editando);
}

// Edit in the middle, include and delete 20 pixels either side of it, OK and cancel
// drawn in toward the middle.
void TNDBDepPanel::posicionar() {
  // For a 400-pixel bar and 79-pixel buttons, meio is (400-79)/2 = 160, so Edit sits at 160,
  // Insert ends kEspaco before it and Delete starts kEspaco after 238. OK then takes Insert's
  // place plus 40, and Cancel Delete's minus 40.
  const int meio = (m_barra->width() - btnEdt->width()) / 2;
  btnEdt->move(meio, 2);
  btnInc->move(meio - kEspaco - btnInc->width(), 2);
  btnExc->move(btnEdt->geometry().right() + 1 + kEspaco, 2);
  btnOk->move(btnInc->x() + 40, 2);
  btnCcl->move(btnExc->x() - 40, 2);
}

bool TNDBDepPanel::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_barra && event->type() == QEvent::Resize)
    posicionar();
  // A double click on the grid edits, as the edit button would, instead of a cell editor.
  if (watched == Grid()->viewport() && event->type() == QEvent::MouseButtonDblClick && btnEdt->isVisible() &&
      btnEdt->isEnabled()) {
    // Returning true keeps the grid from also handling the double click. A hidden or disabled Edit
    // button leaves the click to the grid.
    btnEdt->click();
    return true;
  }
  return TNDBGridPanel::eventFilter(watched, event);
}

} // namespace qv
