#pragma once

#include "data/NDBDic.h"
#include "framework/TNContexto.h"
#include "framework/NDBGrid.h"
#include "framework/NDataSetModel.h"
#include "framework/NDataSource.h"
#include "framework/NSimpleDataSet.h"
#include "framework/NdlgBaseFicha.h"

#include <QDialog>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QTimer;
class QVBoxLayout;

namespace qv {

using TNdlgListaProcDet = std::function<void(TNDataSet&)>;

// One extra button of a list: its caption, what it does with the list's rows, its picture.
struct TNdlgListaBtnDet {
  QString Caption;
  TNdlgListaProcDet proc;
  QString ResName;
};

// The base list window: the rows of one statement in a read-only grid, a filter box that
// applies half a second after the last key, a row counter, a navigator and extra buttons.
class TNdlgBaseLista : public QDialog, public TNComContexto {
  Q_OBJECT
public:
  static constexpr int kFiltroMs = 500;

  explicit TNdlgBaseLista(const TNContexto& ctx, QWidget* parent = nullptr);
  ~TNdlgBaseLista() override;

  TNSimpleDataSet* cdsMestre;
  TNDataSource* dtsMestre;
  TNDataSetModel* model;
  TNDBGrid* grdMestre;
  QLineEdit* edtFiltro;
  QLabel* lblRecs;
  QTimer* timerFiltro;
  QWidget* pnlDBBtn;
  QPushButton* btnFch;

  QString FKeyFieldNames;
  QString FSQL;
  QString Filtro;
  QString FiltroLetraNum;
  TNDBDic* Dic = nullptr;
  bool cdsMestreReopenFilter = false;
  // Off for a list that keeps its own order: a title click sorts nothing.
  bool OrdenarPeloTitulo = true;
  // Rows the search filter never hides (a list's heading rows).
  std::function<bool(const TNRecord&)> SempreNoFiltro;

  // Opens the rows (hourglass while reading), applying the dictionary and the filter.
  void Abrir();
  void CriarBotoesDet(const QList<TNdlgListaBtnDet>& botoes);
  virtual void AtualizarBotoes();
  void RedimWindow();
  // Runs the filter now (the timer's work).
  void AplicarFiltro();
  QList<QPushButton*> botoesDet() const;

  // Reopens a dataset after a record form and puts the cursor on the record concerned,
  // keeping its order; false when nothing was done (cancelled or failed form).
  static bool ReabrirLocalizar(TNDataSet& ds, const TCadRet& ret);

protected:
  void adicionarBotao(QPushButton* btn, int bottomMargin = 0);
  bool TemRegistros() const;
  bool navegando() const;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void changeEvent(QEvent* e) override;

private:
  void cdsMestreAfterOpen();
  void cdsMestreAfterClose();
  void cdsMestreAfterScroll();
  void MontarBusca();
  bool FilterRecord(const TNRecord& rec) const;
  QString textoBusca(int field, const TNRecord& rec) const;
  void ordenarPorColuna(int column);
  void sincronizarGrade();
  void ajustarColunas();
  int larguraTextos(int column) const;

  QVBoxLayout* m_btnLayout;
  QList<QPair<QPushButton*, TNdlgListaProcDet>> m_btnDet;
  QList<int> m_buscaDatas;
  QList<int> m_buscaOutros;
  QStringList m_colunas;
};

} // namespace qv
