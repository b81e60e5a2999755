/*
 * Checks TNConfig's grid painting and its shared scheme. cellStyle turns a Cell's display row,
 * current-row, selected-cell, row-select and read-only flags into a background colour, a text
 * colour and an 8-point font. scheme() returns the first TNConfig constructed while that one
 * lives; once all are gone, it creates and keeps its own.
 */
#include "framework/TNConfig.h"

#include <gtest/gtest.h>

using namespace qv;

TEST(TNConfig, CellsArePaintedByRowCurrencyAndReadOnlyRule) {
  const TNConfig scheme;
  const QColor c1(0xB3, 0xDE, 0xF8), c2(0xC5, 0xE6, 0xF9), cA(0xEB, 0xF7, 0xFD), cB(0x00, 0x93, 0xDD);
  const struct {
    TNConfig::Cell cell;
    QColor background;
    QColor text;
  } cases[] = {
      // display row, current row, selected cell, row select, read-only
      {{1, false, false, false, false}, c2, Qt::black},
      {{2, false, false, false, false}, c1, Qt::black},
      {{1, false, false, false, true}, QColor(0xE4, 0xE4, 0xE4), Qt::black},
      {{2, false, false, false, true}, QColor(0xD4, 0xD4, 0xD4), Qt::black},
      {{3, true, true, false, false}, cB, Qt::white},
      {{3, true, false, false, false}, cA, Qt::black},
      {{4, true, false, true, false}, cB, Qt::white},
      // the current row wins over the read-only grey
      {{4, true, false, false, true}, cA, Qt::black},
  };
  // Rows 1 and 2 differ in colour, and read-only rows are grey. On the current row, a selected
  // cell, or row select, gives the darker background with white text.
  for (const auto& k : cases) {
    SCOPED_TRACE(k.cell.displayRow);
    const TNConfig::CellStyle s = scheme.cellStyle(k.cell);
    EXPECT_EQ(s.background, k.background);
    EXPECT_EQ(s.font.color, k.text);
    EXPECT_EQ(s.font.font.pointSize(), 8);
  }
}

TEST(TNConfig, TheFirstSchemeIsTheApplicationsAndAGridWithoutOneGetsItsOwn) {
  {
    TNConfig first;
    TNConfig second;
    // Constructing a second TNConfig does not displace the first as the registered scheme.
    EXPECT_EQ(&TNConfig::scheme(), &first);
  }
  // Both objects were destroyed at the end of the block, so destruction must unregister the
  // scheme.
  EXPECT_FALSE(TNConfig::registered());
  TNConfig& own = TNConfig::scheme();
  EXPECT_TRUE(TNConfig::registered());
  // Later calls return the instance scheme() created, not a new one.
  EXPECT_EQ(&TNConfig::scheme(), &own);
}
