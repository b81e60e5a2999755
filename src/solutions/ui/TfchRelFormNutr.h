#pragma once

#include "framework/NdlgFicha.h"

#include <QPointer>
#include <QSqlDatabase>
#include <QTableView>
#include <functional>
#include <memory>

namespace qv {

class RelFormNutrSel;

// The grouped tick list of the rule dialogs: the tick in the first column, texts after
// it, heading rows bold italic and neither ticked nor selected, 8-point cells. One click
// on a tick cell (or the space bar) turns it over; a refusal is shown as an error.
class TRelFormSelGrid : public QTableView {
  Q_OBJECT
public:
  // What the list shows, row by row, and how a tick is turned over.
  struct Fonte {
    std::function<int()> linhas;
    std::function<bool(int)> cabecalho;
    std::function<bool(int)> marcado;
    std::function<bool(int)> alternar; // may raise EUserException
    QStringList titulos;               // the text columns
    std::function<QString(int row, int col)> texto;
  };

  TRelFormSelGrid(TNDataSet& ds, Fonte fonte, QWidget* parent = nullptr);

  // Turns the tick of a row over as a click on its tick cell does.
  void alternar(int row);

protected:
  void keyPressEvent(QKeyEvent* e) override;

private:
  QPointer<TNDataSet> m_ds;
  Fonte m_fonte;
};

// "Nutrientes da Formulação": chooses which nutrients the solution carries as
// requirement rows. OK saves the changed ticks; Cancel writes nothing.
class TfchRelFormNutr : public TNdlgFicha {
  Q_OBJECT
public:
  TfchRelFormNutr(QSqlDatabase db, int formId, QWidget* parent = nullptr);
  ~TfchRelFormNutr() override;

  // Shows the chooser for the solution; true only when it was closed with OK.
  static bool Exb(QSqlDatabase db, int formId, QWidget* parent = nullptr);

  RelFormNutrSel& selecao() const { return *m_sel; }
  TRelFormSelGrid* grid;

  // Nothing is asked on leaving: closing without OK drops the ticks.
  bool FormCloseQuery() override { return true; }

private:
  // Writes the ticks; a refusal is shown (through the dictionary) and gives false.
  bool salvar();

  std::unique_ptr<RelFormNutrSel> m_sel;
};

} // namespace qv
