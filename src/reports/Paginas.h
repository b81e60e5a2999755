#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPageLayout>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <vector>

class QPainter;

namespace qv {

// One thing drawn on a laid-out page; the rectangle is in millimetres from the
// sheet's top left corner.
struct ItemPagina {
  enum class Tipo { Texto, Linha, Imagem, Desenho };
  Tipo tipo = Tipo::Texto;
  QRectF ret;
  QString texto;
  QFont fonte;
  Qt::Alignment alinhamento = Qt::AlignLeft | Qt::AlignVCenter;
  bool quebra = false;
  QColor fundo;         // a cell's background; invalid for none
  bool moldura = false; // a cell's frame
  QImage imagem;
  std::function<void(QPainter&, const QRectF&)> desenho;
};

struct Pagina {
  std::vector<ItemPagina> itens;
};

// Values of the report that stand under the same captions, in the order they are shown:
// a band's fields (one row each time the band is placed) or a cross table (its heading
// rows, then its rows). The texts are as the report shows them.
struct BlocoDados {
  std::vector<QStringList> titulos;
  std::vector<QStringList> linhas;
};

// A report laid out once: what every device draws, page by page, and every value it
// shows for a spreadsheet of its data.
struct RelatorioPaginado {
  QString nome;
  QPageLayout pagina;
  std::vector<Pagina> paginas;
  std::vector<BlocoDados> dados;

  int quantidade() const { return static_cast<int>(paginas.size()); }
  QSizeF tamanhoMm() const { return pagina.fullRect(QPageLayout::Millimeter).size(); }
};

} // namespace qv
