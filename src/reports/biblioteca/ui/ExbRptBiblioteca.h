#pragma once

#include "framework/TNContexto.h"

#include <QList>

class QWidget;

namespace qv {

// The library and supplier reports shown in the preview; each returns when it is closed.
// Costs in dollars go through the dollar rate of the settings.
void ExbRptProd(const TNContexto& ctx, const QList<int>& vetAlim, const QList<int>& vetNutr, QWidget* parent);
void ExbRptCliProd(const TNContexto& ctx, int cliId, const QList<int>& vetNutr, QWidget* parent);
// Every supplier (fornId 0) or one, with or without its raw materials.
void ExbRptForn(const TNContexto& ctx, bool prod, int fornId, QWidget* parent);
// The chosen suppliers with their raw materials of the chosen groups.
void ExbRptFornSel(const TNContexto& ctx, const QList<int>& vetForn, const QList<int>& vetGrpProd,
                   QWidget* parent);

} // namespace qv
