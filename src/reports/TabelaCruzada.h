#pragma once

#include "reports/Formato.h"
#include "reports/Linhas.h"

#include <QColor>
#include <QFont>
#include <QStringList>
#include <functional>
#include <vector>

namespace qv {

// A cross table: values of one column spread over the distinct values of row
// dimensions (down the side) and column dimensions (across the top). Dimension values
// are sorted as the lists sort names: accents and case aside. Cells are numbered by column and row from the top left corner,
// heading rows included.
struct TabelaCruzada {
  Linhas linhas;
  QStringList dimColunas;
  QStringList dimLinhas;
  QString valor;
  Formatador formato;
  QFont fonte = QFont(QStringLiteral("Arial"), 8);
  double alturaLinha = 4.5;
  bool larguraTotal = true; // stretched to the band's width
  bool vaziosNoFim = false;  // an empty dimension value comes after the others (an empty group heading last)
  // Hooks: a cell's background, a caption's text, a row dimension's heading.
  std::function<QColor(int coluna, int linha)> corCelula;
  std::function<QString(int coluna, int linha, const QString& valor, const QString& texto)> legenda;
  std::function<QString(const QString& dimensao)> nomeDimensao;

  // The table's texts, heading rows first; every row has the same number of cells.
  struct Grade {
    int linhasCabecalho = 0;
    std::vector<QStringList> celulas;
    std::vector<QColor> cores; // per cell, row by row; invalid for none
    int colunas() const { return celulas.empty() ? 0 : static_cast<int>(celulas.front().size()); }
    QColor cor(int c, int l) const { return cores.at(static_cast<size_t>(l * colunas() + c)); }
  };
  Grade montar() const;
};

} // namespace qv
