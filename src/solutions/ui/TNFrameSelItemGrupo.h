/*
 * Declares the grouped selection frame and three subclasses with fixed lists. The frame keeps a
 * SelecaoItensGrupo that does the selecting and a grid that shows it; the selection operations
 * only forward to it. The model exists only between Open and Close. The subclasses differ only in
 * the list and the columns they pass.
 */
#pragma once

#include "framework/TNContexto.h"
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
  // lista supplies the query plus the group and item arguments for Open; colunas is the grid's
  // column order.
  TNFrameSelItemGrupo(const TNContexto& ctx, ListaSelecao lista, QStringList colunas,
                      QWidget* parent = nullptr);
  ~TNFrameSelItemGrupo() override;

  void Open();
  void Close();
  void SelTudo() { m_sel.SelTudo(); }
  void LimparSel() { m_sel.LimparSel(); }
  void InvSel() { m_sel.InvSel(); }
  QList<int> Selecionados() const { return m_sel.Selecionados(); }

  SelecaoItensGrupo& selecao() { return m_sel; }
  TNDBGrid* grdSel;
  // Null before Open and after Close.
  TNDataSetModel* model() const { return m_model.get(); }

private:
  // Held by reference, so the context must outlive the frame.
  const TNContexto& m_ctx;
  ListaSelecao m_lista;
  QStringList m_colunas;
  // Built from m_lista.sql, so m_lista must stay declared above it, because members are
  // initialised in declaration order.
  SelecaoItensGrupo m_sel;
  std::unique_ptr<TNDataSetModel> m_model;
};

// Raw materials by raw-material group.
class TframeSelProd : public TNFrameSelItemGrupo {
  Q_OBJECT
public:
  // SEL comes first in each list, so the tick column leads.
  explicit TframeSelProd(const TNContexto& ctx, QWidget* parent = nullptr)
      : TNFrameSelItemGrupo(ctx, ListaSelProd(),
                            {"SEL", "PROD_NOME", "PROD_MACRONUTR", "PROD_MICRONUTR", "PROD_CUSTO"}, parent) {}
};

// Nutrients by nutrient group.
class TframeSelNutr : public TNFrameSelItemGrupo {
  Q_OBJECT
public:
  explicit TframeSelNutr(const TNContexto& ctx, QWidget* parent = nullptr)
      : TNFrameSelItemGrupo(ctx, ListaSelNutr(), {"SEL", "NUTR_NOME"}, parent) {}
};

// Solutions by client.
class TframeSelForm : public TNFrameSelItemGrupo {
  Q_OBJECT
public:
  explicit TframeSelForm(const TNContexto& ctx, QWidget* parent = nullptr)
      : TNFrameSelItemGrupo(ctx, ListaSelForm(), {"SEL", "FORM_NOME"}, parent) {}
};

} // namespace qv
