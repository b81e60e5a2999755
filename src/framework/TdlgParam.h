#pragma once

#include "framework/TNContexto.h"

#include <QDialog>
#include <QList>

class QVBoxLayout;

namespace qv {

class TfmParam;
class Tfm2btnHorz;

// The base of the parameter dialogs: the parameter frames above an OK/Cancel bar.
class TdlgParam : public QDialog, public TNComContexto {
  Q_OBJECT
public:
  explicit TdlgParam(const TNContexto& ctx, QWidget* parent = nullptr);

  Tfm2btnHorz* fm2btnHorz;

  // Checks the frames in order and stops at the first that fails (which told the user).
  static bool Check_fmParams(const QList<TfmParam*>& frames);

protected:
  // Where the descendants place their frames, above the bar.
  QVBoxLayout* pnlParams() const { return m_pnlParams; }

private:
  QVBoxLayout* m_pnlParams;
};

} // namespace qv
