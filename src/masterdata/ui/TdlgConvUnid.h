#pragma once

#include "framework/NDBGrid.h"
#include "framework/TNContexto.h"
#include "masterdata/ConversorUnidades.h"

#include <QDialog>

class QPushButton;

namespace qv {

// "Conversor de Unidades": the conversion table in a grid; the user types a value in a
// row and reads the result in the same row. With "Copiar resultado" the caller receives
// the current row's result.
class TdlgConvUnid : public QDialog, public TNComContexto {
  Q_OBJECT
public:
  TdlgConvUnid(const TNContexto& ctx, bool btnCopiar, QWidget* parent = nullptr);
  ~TdlgConvUnid() override;

  // Shows the dialog; the current row's result when closed through "Copiar resultado",
  // else NULL.
  static QVariant Exb(const TNContexto& ctx, bool btnCopiar, QWidget* parent = nullptr);

  ConversorUnidades& conversor() { return *m_conv; }
  TNDBGrid* grdConv;
  QPushButton *btnCopiar, *btnFechar;

private:
  void Copiar();

  std::unique_ptr<ConversorUnidades> m_conv;
  TNDataSetModel* m_model;
  QVariant m_resultado;
};

} // namespace qv
