#pragma once

#include "framework/Misc.h"
#include "framework/NProvider.h"
#include "framework/TNContexto.h"

#include <QDialog>

namespace qv {

class TNDataSet;
class TNDataSetModel;
class TNField;
class TNSimpleDataSet;
class TfmGridMultiSel;
class Tfm2btnHorz;

// "Lista de Seleção": the rows of a statement with a tick column "SEL" first, formatted
// by the dictionary and read-only but for the tick; gives back the ticked rows.
class TNdlgListaMultiSel : public QDialog, public TNComContexto {
  Q_OBJECT
public:
  static constexpr int kLarguraExtra = 57;

  // `sql` may name parameters (":Cli_Id") whose values come in `params`.
  TNdlgListaMultiSel(const TNContexto& ctx, const QString& caption, const QString& sql,
                     const TNParams& params = {}, QWidget* parent = nullptr);
  ~TNdlgListaMultiSel() override;

  TNSimpleDataSet* cdsSel;
  TNDataSetModel* model;
  TfmGridMultiSel* fmGrid;
  Tfm2btnHorz* fm2btnHorz;

  TNField& fldSel() const;
  // Runs the statement; every row starts unticked.
  void Abrir();
  // The ticked rows in the statement's order: their keys, and their names joined by ", ".
  void Selecionados(const QString& nameField, const QString& keyField, QString& texts,
                    TArrayInteger& keys) const;
  // Replaces the rows of an in-memory table (its columns made like this list's when it
  // has none) with the ticked rows.
  void CopiarSelecionados(TNDataSet& destino) const;

  // Shows the list; on OK gives the ticked rows' names and keys. False when cancelled.
  static bool Exb(const TNContexto& ctx, const QString& caption, QString& texts, TArrayInteger& keys,
                  const QString& nameField, const QString& keyField, const QString& sql,
                  const TNParams& params = {}, QWidget* parent = nullptr);
  // Shows the list; on OK copies the ticked rows into `destino` (when given).
  static bool Exb(const TNContexto& ctx, const QString& caption, TNDataSet* destino, const QString& sql,
                  const TNParams& params = {}, QWidget* parent = nullptr);

protected:
  void showEvent(QShowEvent* e) override;
};

} // namespace qv
