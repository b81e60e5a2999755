#pragma once

#include "solutions/SelecaoItensGrupo.h"

#include <QWidget>
#include <memory>

namespace qv {

class TNDBGrid;
class TNDataSetModel;

// The grouped check list a report dialog embeds: headings and items with a tick column.
class TNFrameSelItemGrupo : public QWidget {
  Q_OBJECT
public:
  TNFrameSelItemGrupo(QSqlDatabase db, ListaSelecao lista, QStringList colunas, QWidget* parent = nullptr);
  ~TNFrameSelItemGrupo() override;

  void Open();
  void Close();
  void SelTudo() { m_sel.SelTudo(); }
  void LimparSel() { m_sel.LimparSel(); }
  void InvSel() { m_sel.InvSel(); }
  QList<int> Selecionados() const { return m_sel.Selecionados(); }

  SelecaoItensGrupo& selecao() { return m_sel; }
  TNDBGrid* grdSel;

private:
  ListaSelecao m_lista;
  QStringList m_colunas;
  SelecaoItensGrupo m_sel;
  std::unique_ptr<TNDataSetModel> m_model;
};

// Raw materials by raw-material group.
class TframeSelProd : public TNFrameSelItemGrupo {
  Q_OBJECT
public:
  explicit TframeSelProd(QSqlDatabase db, QWidget* parent = nullptr)
      : TNFrameSelItemGrupo(db, ListaSelProd(),
                            {"SEL", "PROD_NOME", "PROD_MACRONUTR", "PROD_MICRONUTR", "PROD_CUSTO"}, parent) {}
};

// Nutrients by nutrient group.
class TframeSelNutr : public TNFrameSelItemGrupo {
  Q_OBJECT
public:
  explicit TframeSelNutr(QSqlDatabase db, QWidget* parent = nullptr)
      : TNFrameSelItemGrupo(db, ListaSelNutr(), {"SEL", "NUTR_NOME"}, parent) {}
};

// Solutions by client.
class TframeSelForm : public TNFrameSelItemGrupo {
  Q_OBJECT
public:
  explicit TframeSelForm(QSqlDatabase db, QWidget* parent = nullptr)
      : TNFrameSelItemGrupo(db, ListaSelForm(), {"SEL", "FORM_NOME"}, parent) {}
};

} // namespace qv
