/*
 * Tracks the first live scheme as the application's and derives each grid cell's background and
 * font from the row's state.
 */
#include "framework/TNConfig.h"

#include <memory>

namespace qv {

namespace {

// Set by the first scheme constructed and cleared when that scheme is destroyed, so a later scheme
// or scheme() can take its place.
TNConfig* g_scheme = nullptr;
std::unique_ptr<TNConfig> g_ownerless;

} // namespace

TNConfig::TNConfig() {
  if (!g_scheme)
    g_scheme = this;
}

TNConfig::~TNConfig() {
  if (g_scheme == this)
    g_scheme = nullptr;
}

TNConfig& TNConfig::scheme() {
  // The new scheme's constructor registers itself, so the reference returned below is to the
  // ownerless one.
  if (!g_scheme)
    g_ownerless = std::make_unique<TNConfig>();
  return *g_scheme;
}

bool TNConfig::registered() {
  return g_scheme != nullptr;
}

QFont TNConfig::defaultFont() {
  return QFont(QStringLiteral("Arial"), 8);
}

TNConfig::CellStyle TNConfig::cellStyle(const Cell& cell) const {
  // The current row takes precedence over read-only and alternation, with the B style when
  // selected and the A style otherwise.
  if (cell.currentRow) {
    if (cell.selectedCell || cell.rowSelect)
      return {bkGridColorB, GridFontB};
    return {bkGridColorA, GridFontA};
  }
  // For example, display row 3 is odd and gets GridFont2 on bkGridColor2, or on the odd read-only
  // grey.
  const bool odd = cell.displayRow % 2 != 0;
  const GridFont& font = odd ? GridFont2 : GridFont1;
  if (cell.readOnly)
    return {QColor::fromRgb(odd ? kReadOnlyOdd : kReadOnlyEven), font};
  return {odd ? bkGridColor2 : bkGridColor1, font};
}

} // namespace qv
