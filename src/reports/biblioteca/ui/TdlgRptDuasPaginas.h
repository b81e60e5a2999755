#pragma once

#include "framework/TNContexto.h"

#include <QDialog>
#include <functional>

class QHBoxLayout;
class QPushButton;
class QTabWidget;

namespace qv {

// The two-page choice of a library or supplier report: page 1 with "Cancelar" and
// "Próximo >>", page 2 with "<< Anterior" and OK, each page with its own "Selecionar Tudo",
// "Limpar Seleção" and "Inverter Seleção". OK runs the close check, which may keep the
// dialog open on the page of the missing choice.
class TdlgRptDuasPaginas : public QDialog {
  Q_OBJECT
public:
  // The selection buttons of a page act on it through these.
  struct Selecao {
    std::function<void()> tudo, limpar, inverter;
  };

  TdlgRptDuasPaginas(const TNContexto& ctx, const QString& caption, QWidget* parent = nullptr);

  void accept() override;

  QTabWidget* pgc;
  QPushButton *btnCancelar, *btnProximo, *btnAnterior, *btnOk;

protected:
  // Fills a page: its content, its tab caption and, when given, the selection buttons.
  void montarPagina(int pagina, QWidget* conteudo, const QString& titulo, const Selecao& sel);
  // The close check on OK: false when a choice is missing (told, its page shown).
  virtual bool conferir() = 0;
  // Warns of a missing choice and shows its page.
  bool faltando(const QString& mensagem, int pagina);
  const TNContexto& m_ctx;

private:
  QWidget* m_paginas[2];
};

} // namespace qv
