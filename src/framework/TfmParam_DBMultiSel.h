#pragma once

#include "framework/TfmParam.h"
#include "framework/TftArrayInteger.h"

class QPlainTextEdit;
class QPushButton;

namespace qv {

// A parameter made of several records picked from a list: the names shown in a memo,
// the keys kept in vet_Id. The owner opens the list when "..." is pressed.
class TfmParam_DBMultiSel : public TfmParam {
  Q_OBJECT
public:
  explicit TfmParam_DBMultiSel(QWidget* parent = nullptr);

  QLabel* lblParam;
  QPlainTextEdit* memoText;
  QPushButton* btnSel;

  TArrayInteger vet_Id;
  QString Texto;

  // Keeps the picked keys and names and shows the names.
  void Selecionar(const TArrayInteger& ids, const QString& texto);
  TftArrayInteger GetFiltro() const { return {Ativo(), vet_Id}; }

  bool Check() override;

signals:
  void selecionarPedido();
};

} // namespace qv
