#pragma once

#include <QColor>
#include <QFont>

namespace qv {

// Colours and fonts with which data grids paint their rows. The first scheme created is
// the application's (normally the main window's); a grid that finds none gets its own.
class TNConfig {
public:
  struct GridFont {
    QFont font;
    QColor color;
  };
  // What one cell is painted with.
  struct CellStyle {
    QColor background;
    GridFont font;
  };
  // Where a cell stands; display rows count from 0 at the title row.
  struct Cell {
    int displayRow = 1;
    bool currentRow = false;
    bool selectedCell = false;
    bool rowSelect = false;
    bool readOnly = false;
  };

  TNConfig();
  ~TNConfig();
  TNConfig(const TNConfig&) = delete;
  TNConfig& operator=(const TNConfig&) = delete;

  // The registered scheme, created (ownerless, freed at the end) when there is none.
  static TNConfig& scheme();
  static bool registered();

  CellStyle cellStyle(const Cell& cell) const;

  QColor bkGridColor1{0xB3, 0xDE, 0xF8};
  QColor bkGridColor2{0xC5, 0xE6, 0xF9};
  QColor bkGridColorA{0xEB, 0xF7, 0xFD};
  QColor bkGridColorB{0x00, 0x93, 0xDD};
  GridFont GridFont1{defaultFont(), Qt::black};
  GridFont GridFont2{defaultFont(), Qt::black};
  GridFont GridFontA{defaultFont(), Qt::black};
  GridFont GridFontB{defaultFont(), Qt::white};

  static constexpr QRgb kReadOnlyOdd = 0xE4E4E4;
  static constexpr QRgb kReadOnlyEven = 0xD4D4D4;

private:
  static QFont defaultFont();
};

} // namespace qv
