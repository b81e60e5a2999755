/*
 * Implements the framework push buttons: a hover effect that bolds the caption, and data-aware
 * buttons whose kind picks a caption, an enabling rule and a click action. A bound button listens
 * to its source's state and data signals and recomputes its enabled state in atualizar. A click
 * goes through clicar, which builds save and discard actions (hooks first, dataset calls
 * otherwise) and hands them to executar, turning user and database errors into messages instead of
 * letting them escape the event handler.
 */
#include "framework/NDBBitBtn.h"

#include "framework/NdlgBaseFicha.h"

#include <QDialog>

namespace qv {

// The font is copied, changed and set back whole; leaving restores the regular weight the same
// way.
void TNBitBtn::enterEvent(QEnterEvent* e) {
  QFont f = font();
  f.setBold(true);
  setFont(f);
  QPushButton::enterEvent(e);
}

void TNBitBtn::leaveEvent(QEvent* e) {
  QFont f = font();
  f.setBold(false);
  setFont(f);
  QPushButton::leaveEvent(e);
}

namespace {
// dbNada falls to the default and gets an empty caption.
QString caption(TNDBBtnKind k) {
  switch (k) {
  case TNDBBtnKind::dbOk:
  case TNDBBtnKind::dbOkFechar:
    return QStringLiteral("&Ok");
  case TNDBBtnKind::dbCancelar:
  case TNDBBtnKind::dbCancelarFechar:
    return QStringLiteral("&Cancelar");
  case TNDBBtnKind::dbInserir:
    return QStringLiteral("&Incluir");
  case TNDBBtnKind::dbExcluir:
    return QStringLiteral("E&xcluir");
  case TNDBBtnKind::dbEditar:
    return QStringLiteral("&Editar");
  case TNDBBtnKind::dbDet:
    return QStringLiteral("&Detalhes");
  case TNDBBtnKind::dbAplicar:
    return QStringLiteral("&Aplicar");
  default:
    return {};
  }
}
} // namespace

TNDBBitBtn::TNDBBitBtn(TNDBBtnKind kind, QWidget* parent) : TNBitBtn(caption(kind), parent), m_kind(kind) {
  setFixedSize(79, 27);
  connect(this, &QPushButton::clicked, this, &TNDBBitBtn::clicar);
  atualizar();
}

// The old source's connections to this button are dropped first, so a rebound button never reacts
// to two sources.
void TNDBBitBtn::setDataSource(TNDataSource* src) {
  if (m_src)
    disconnect(m_src, nullptr, this, nullptr);
  m_src = src;
  if (src) {
    connect(src, &TNDataSource::stateChanged, this, &TNDBBitBtn::atualizar);
    connect(src, &TNDataSource::dataChanged, this, &TNDBBitBtn::atualizar);
  }
  atualizar();
}

// With no source or no dataset, every kind is disabled. Details stays enabled during Edit but not
// during Insert, and the closing kinds are always enabled.
void TNDBBitBtn::atualizar() {
  if (!m_src || !m_src->DataSet()) {
    setEnabled(false);
    return;
  }
  const auto s = m_src->State();
  const bool editing = s == TNDataSetState::Edit || s == TNDataSetState::Insert;
  const bool browsing = s == TNDataSetState::Browse;
  const bool empty = m_src->DataSet()->IsEmpty();
  switch (m_kind) {
  case TNDBBtnKind::dbOk:
  case TNDBBtnKind::dbCancelar:
  case TNDBBtnKind::dbAplicar:
    setEnabled(editing);
    break;
  case TNDBBtnKind::dbInserir:
    setEnabled(browsing);
    break;
  case TNDBBtnKind::dbExcluir:
  case TNDBBtnKind::dbEditar:
    setEnabled(browsing && !empty);
    break;
  case TNDBBtnKind::dbDet:
    setEnabled((browsing || s == TNDataSetState::Edit) && !empty);
    break;
  case TNDBBtnKind::dbOkFechar:
  case TNDBBtnKind::dbCancelarFechar:
    setEnabled(true);
    break;
  default:
    break;
  }
}

// With neither a dataset nor an OnAction hook, nothing runs. Whether the set is editing is read
// once, before any action, so the closing kinds know whether to save or discard.
void TNDBBitBtn::clicar() {
  TNDataSet* ds = m_src ? m_src->DataSet() : nullptr;
  if (!ds && !OnAction)
    return;
  const bool editing = ds && (ds->State() == TNDataSetState::Edit || ds->State() == TNDataSetState::Insert);
  auto save = [this, ds] {
    if (OnSave)
      OnSave();
    else {
      // Without an OnSave hook, UpdateRecord first pushes any text still held in the bound
      // controls into the fields, so the post does not miss a value still being typed.
      m_src->UpdateRecord();
      PostarSeAlterado(*ds);
    }
  };
  auto discard = [this, ds] {
    if (OnDiscard)
      OnDiscard();
    else
      ds->Cancel();
  };
  // EAbort is swallowed silently. A save or discard that throws in a closing kind fails before
  // done(), so its dialog stays open.
  try {
    if (OnAction)
      OnAction();
    else
      executar(ds, editing, save, discard);
  } catch (const EAbort&) {
  } catch (const EUserException& e) {
    ContextoDe(this).prompter().error(e.message());
  } catch (const EDatabaseError& e) {
    ContextoDe(this).prompter().error(e.message());
  }
}

// executar only runs when OnAction is empty, and clicar has already returned by then if ds was
// null, so ds is non-null here.
void TNDBBitBtn::executar(TNDataSet* ds, bool editing, const std::function<void()>& save,
                          const std::function<void()>& discard) {
  switch (m_kind) {
  case TNDBBtnKind::dbOk:
  case TNDBBtnKind::dbAplicar:
    save();
    break;
  case TNDBBtnKind::dbCancelar:
    discard();
    break;
  case TNDBBtnKind::dbInserir:
    ds->Insert();
    break;
  case TNDBBtnKind::dbExcluir:
    ds->Delete();
    break;
  case TNDBBtnKind::dbEditar:
    ds->Edit();
    break;
  case TNDBBtnKind::dbOkFechar:
    if (editing)
      save();
    // The window closes only when the button's top-level window is a dialog; elsewhere the closing
    // kinds just save or discard.
    if (auto* d = qobject_cast<QDialog*>(window()))
      d->done(QDialog::Accepted);
    break;
  case TNDBBtnKind::dbCancelarFechar:
    if (editing)
      discard();
    if (auto* d = qobject_cast<QDialog*>(window()))
      d->done(QDialog::Rejected);
    break;
  default:
    break;
  }
}

} // namespace qv
