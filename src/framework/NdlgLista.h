#pragma once

#include "framework/NdlgBaseLista.h"

#include <QSqlDatabase>

class QToolButton;

namespace qv {

class TNdlgLista;
// A list button's own handling; set Applied when it did the work itself.
using TdlgListaButtonEvent = std::function<void(TNdlgLista& dlgLista, TNDataSet& DataSet, bool& Applied)>;

// The list window with Incluir, Editar and Excluir through the rows' record form; after
// each it reopens the rows and stays on the record concerned, keeping filter and order.
class TNdlgLista : public TNdlgBaseLista {
  Q_OBJECT
public:
  explicit TNdlgLista(const TNContexto& ctx, QWidget* parent = nullptr);

  QPushButton* btnInc;
  QPushButton* btnEdt;
  QPushButton* btnExc;
  TdlgListaButtonEvent evtBtnInc, evtBtnEdt, evtBtnExc;

  // Fills the window for one showing; the caller shows it.
  void Preparar(const QString& caption, const QString& sql, const TNdlgFichaClass* ficha,
                TNDBDic* dic, const QString& keyFieldNames, const QList<TNdlgListaBtnDet>& botoes = {});
  // The full list: prepared, opened, shown modally, closed.
  static void exbModal(const TNContexto& ctx, const QString& caption, const QString& sql,
                       const TNdlgFichaClass* ficha, TNDBDic* dic, const QString& keyFieldNames,
                       const TdlgListaButtonEvent& inc = {}, const TdlgListaButtonEvent& edt = {},
                       const TdlgListaButtonEvent& exc = {}, const QList<TNdlgListaBtnDet>& botoes = {});

  // An entity list that brings its own rows, statement and columns (no dictionary):
  // opened, sized to its columns, shown modally, released.
  template <class Lista> static void exbModal(const TNdlgFichaClass* ficha, const QString& keyFieldNames) {
    Lista dlg(ficha->contexto());
    dlg.SetFicha(ficha);
    dlg.AbrirProprio(keyFieldNames);
    dlg.exec();
    dlg.cdsMestre->Close();
  }

  void SetFicha(const TNdlgFichaClass* ficha);
  void AtualizarBotoes() override;

  void Incluir();
  void Editar();
  void Excluir();

  // The hidden spreadsheet button: shown after Ctrl+Alt+F7 and the access code, when the
  // program has a spreadsheet export. The code is known only by its SHA-256 (hex), from
  // the program's settings.
  QToolButton* spdExpExcel;
  bool CodigoPlanilhaConfere(const QString& codigo) const;
  void PedirCodigoPlanilha();

protected:
  // Opens the list's own rows for exbModal with its class.
  void AbrirProprio(const QString& keyFieldNames);

private:
  void executar(TDBFormAction acao, const TdlgListaButtonEvent& evento);
  QVariant chaveAtual() const;

  const TNdlgFichaClass* m_ficha = nullptr;
};

} // namespace qv
