#pragma once

#include <QWidget>

class QPushButton;

namespace qv {

// The OK/Cancel bar of the parameter dialogs: a line on top, OK to the left and Cancel to
// the right of the centre, each kDistCentro pixels from it.
class Tfm2btnHorz : public QWidget {
  Q_OBJECT
public:
  static constexpr int kDistCentro = 60;

  explicit Tfm2btnHorz(QWidget* parent = nullptr);

  QPushButton* btnOk;
  QPushButton* btnCancel;
};

} // namespace qv
