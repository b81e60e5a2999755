#pragma once

#include "reports/Formato.h"
#include "reports/Linhas.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPageLayout>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class QPainter;

namespace qv {

class Linhas;
struct Relatorio;
struct TabelaCruzada;

// Draws a chart (or any picture) into a rectangle of the device, from the rows of the
// group the band belongs to (every row for a title or summary band).
using DesenhoBanda = std::function<void(QPainter&, const QRectF&, const Linhas&)>;

// A report laid out inside a band from the rows of that band (a solution's raw materials
// under its header); it runs on over the same pages, under the outer page header and footer.
using FabricaSubRelatorio = std::function<std::shared_ptr<const Relatorio>(const Linhas&)>;

// One thing placed on a band; positions in millimetres from the band's top left.
struct Elemento {
  enum class Tipo { Texto, Campo, Soma, Linha, Imagem, Desenho, Tabela, SubRelatorio };
  Tipo tipo = Tipo::Texto;
  QRectF ret;
  QString texto;  // Texto: the caption; "{pagina}", "{paginas}" and "{datahora}" are filled in
  QString coluna; // Campo and Soma: the column shown or added up
  QString titulo; // Campo and Soma: the caption in a spreadsheet of the data; when empty, the
                  // label before it on its line, else the column's name
  Formatador formato;
  QFont fonte = QFont(QStringLiteral("Arial"), 10);
  Qt::Alignment alinhamento = Qt::AlignLeft | Qt::AlignVCenter;
  bool quebra = false; // a long text wraps and the band grows to hold it
  QImage imagem;
  DesenhoBanda desenho;
  std::shared_ptr<const TabelaCruzada> tabela;
  // SubRelatorio: stacked below the band's other elements, in order, ret.top() apart;
  // juntos keeps it on one page when it fits on one.
  FabricaSubRelatorio sub;
  bool juntos = false;

  static Elemento rotulo(QRectF r, QString t, QFont f = QFont(QStringLiteral("Arial"), 10),
                         Qt::Alignment a = Qt::AlignLeft | Qt::AlignVCenter);
  static Elemento campo(QRectF r, QString coluna, QString mascaraNum = {},
                        Qt::Alignment a = Qt::AlignLeft | Qt::AlignVCenter);
  static Elemento soma(QRectF r, QString coluna, QString mascaraNum,
                       Qt::Alignment a = Qt::AlignRight | Qt::AlignVCenter);
  static Elemento linha(QRectF r);
  static Elemento subRelatorio(FabricaSubRelatorio f, bool juntos = true, double espaco = 0);
};

// A horizontal strip of elements; its height grows with wrapping texts and tables.
struct Banda {
  double altura = 0;
  std::vector<Elemento> elementos;
  bool visivel = true;
  bool juntos = false; // with its sub-reports, kept on one page when it fits on one
  bool vazia() const { return elementos.empty() || !visivel; }
};

// Rows that share the value of a column form a group, with a header before and a
// footer after them.
struct Grupo {
  QString coluna;
  Banda cabecalho;
  Banda rodape;
  bool novaPagina = false;      // each group starts on a page of its own
  bool repetirCabecalho = true; // the header is drawn again on a page the group continues on
};

// The description of a report: page, bands and groups, fed by its rows.
struct Relatorio {
  QString nome;
  QPageLayout pagina = QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                   QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
  Banda titulo;          // once, at the top of the first page
  Banda cabecalhoPagina; // at the top of every page
  Banda rodapePagina;    // at the bottom of every page
  std::vector<Grupo> grupos; // outermost first
  Banda detalhe;         // once per row
  Banda resumo;          // once, after the last row
  Linhas linhas;
};

} // namespace qv
