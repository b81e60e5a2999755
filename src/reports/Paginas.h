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

// A report laid out once: what every device draws, page by page, and the data rows
// for a spreadsheet of its data.
struct RelatorioPaginado {
  QString nome;
  QPageLayout pagina;
  std::vector<Pagina> paginas;
  QStringList titulosDados;
  std::vector<QVariantList> dados;

  int quantidade() const { return static_cast<int>(paginas.size()); }
  QSizeF tamanhoMm() const { return pagina.fullRect(QPageLayout::Millimeter).size(); }
};

} // namespace qv
