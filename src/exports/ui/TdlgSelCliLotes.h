#pragma once

#include "exports/SelecaoCliLotes.h"
#include "framework/TNdlgListaMultiSel.h"

class QCheckBox;

namespace qv {

class TNDBLookupComboBox;
class TNDataSource;

// "Seleção de Cliente e Soluções": a client from its lookup and some of its solutions
// ticked in the list below it, which follows every change of the client.
class TdlgSelCliLotes : public TNdlgListaMultiSel {
  Q_OBJECT
public:
  TdlgSelCliLotes(const TNContexto& ctx, const QString& caption, QWidget* parent = nullptr);

  TNDBLookupComboBox* lkpCli;
  QCheckBox* chkAtualizadas;
  TNSimpleDataSet* cdsCli;

  // The list's rows that show, in the statement's order.
  QList<SelecaoCliLotes::Linha> linhas() const;
  SelecaoCliLotes::Resultado resultado() const;

  void accept() override;

  // Shows the choice; on OK gives it back. False when cancelled.
  static bool Exb(const TNContexto& ctx, const QString& caption, SelecaoCliLotes::Resultado& r,
                  QWidget* parent = nullptr);

private:
  void carregarSolucoes();
  void filtrar();

  TNDataSet* m_escolha;
  TNDataSource* m_srcEscolha;
};

} // namespace qv
