#pragma once

#include "reports/biblioteca/ui/TdlgRptDuasPaginas.h"

#include <QList>

class QComboBox;

namespace qv {

class TframeSelNutr;
class TframeSelProd;

// "Listagem de Matérias-Primas da Biblioteca": raw materials, then nutrients.
class TdlgRptProd : public TdlgRptDuasPaginas {
  Q_OBJECT
public:
  explicit TdlgRptProd(const TNContexto& ctx, QWidget* parent = nullptr);
  static void Exb(const TNContexto& ctx, QWidget* parent = nullptr);

  TframeSelProd* frameProd;
  TframeSelNutr* frameNutr;
  QList<int> vetSelAlim, vetSelNutr;

protected:
  void showEvent(QShowEvent* e) override;
  bool conferir() override;

private:
  bool m_aberto = false;
};

// "Listagem de Matérias-Primas do Cliente": a client (unless given), then nutrients.
class TdlgRptCliProd : public TdlgRptDuasPaginas {
  Q_OBJECT
public:
  explicit TdlgRptCliProd(const TNContexto& ctx, QWidget* parent = nullptr);
  // cliId 0: the client is chosen on the first page; else only the nutrients are asked.
  static void Exb(const TNContexto& ctx, int cliId, QWidget* parent = nullptr);
  void escolherCliente(int cliId);

  QComboBox* lkpCli;
  TframeSelNutr* frameNutr;
  int Cli_Id = 0;
  QList<int> vetSelNutr;

protected:
  bool conferir() override;
};

} // namespace qv
