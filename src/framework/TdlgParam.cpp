/*
 * Sets up the base parameter dialog: the descendants place their frames in the upper layout, and
 * the lower OK/Cancel bar is wired to accept and reject.
 */
#include "framework/TdlgParam.h"

#include "framework/Tfm2btnHorz.h"
#include "framework/TfmParam.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace qv {

TdlgParam::TdlgParam(const TNContexto& ctx, QWidget* parent) : QDialog(parent), TNComContexto(ctx) {
  setWindowTitle(QStringLiteral("Parametrizador de Relatórios"));
  auto* raiz = new QVBoxLayout(this);
  m_pnlParams = new QVBoxLayout;
  raiz->addLayout(m_pnlParams);
  fm2btnHorz = new Tfm2btnHorz(this);
  raiz->addWidget(fm2btnHorz);
  connect(fm2btnHorz->btnOk, &QPushButton::clicked, this, &QDialog::accept);
  connect(fm2btnHorz->btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// An empty list passes.
bool TdlgParam::Check_fmParams(const QList<TfmParam*>& frames) {
  for (TfmParam* f : frames)
    if (!f->Check())
      return false;
  return true;
}

} // namespace qv
