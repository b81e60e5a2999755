/*
 * Keeps the fixed table of ten export formats and derives dialog filters and a format choice from
 * it. formatos builds the table once as a function-local static, so the pointers escolher returns
 * remain valid afterwards. filtro and filtroQtCompleto join every entry in table order, the same
 * order escolher counts from 1.
 */
#include "reports/TRecTipoArq.h"

#include <QFileInfo>
#include <QStringList>

namespace qv {

QString TRecTipoArq::AsFilter() const {
  return texto + QStringLiteral(" (*.") + ext + QStringLiteral(")") + QStringLiteral("|") +
         QStringLiteral("*.") + ext;
}

QString TRecTipoArq::filtroQt() const { return texto + QStringLiteral(" (*.") + ext + QStringLiteral(")"); }

const std::vector<TRecTipoArq>& TRecTipoArq::formatos() {
  using D = Device;
  static const std::vector<TRecTipoArq> t{
      {QStringLiteral("Documento Adobe Acrobat"), QStringLiteral("pdf"), D::PDF},
      {QStringLiteral("Documento do Microsoft Word"), QStringLiteral("doc"), D::DOC},
      {QStringLiteral("Relatório em Microsoft Excel"), QStringLiteral("xls"), D::XLSReport},
      {QStringLiteral("Planilha do Microsoft Excel"), QStringLiteral("xls"), D::XLSData},
      {QStringLiteral("Imagem GIF"), QStringLiteral("gif"), D::GIF},
      {QStringLiteral("Imagem JPEG"), QStringLiteral("jpg"), D::JPEG},
      {QStringLiteral("Imagem PNG"), QStringLiteral("png"), D::PNG},
      {QStringLiteral("Imagem BMP"), QStringLiteral("bmp"), D::BMP},
      {QStringLiteral("Arquivo Texto"), QStringLiteral("txt"), D::TextFile},
      {QStringLiteral("Relatório em Texto"), QStringLiteral("rpt"), D::ReportTextFile},
  };
  return t;
}

QString TRecTipoArq::filtro() {
  QStringList partes;
  for (const TRecTipoArq& f : formatos())
    partes << f.AsFilter();
  return partes.join(u'|');
}

QString TRecTipoArq::filtroQtCompleto() {
  QStringList partes;
  for (const TRecTipoArq& f : formatos())
    partes << f.filtroQt();
  return partes.join(QStringLiteral(";;"));
}

const TRecTipoArq* TRecTipoArq::escolher(int indiceFiltro, const QString& caminho) {
  const auto& t = formatos();
  const QString ext = QFileInfo(caminho).suffix();
  // An index below 1 or above the table size counts as no filter.
  const bool temFiltro = indiceFiltro >= 1 && indiceFiltro <= static_cast<int>(t.size());
  // The filter entry tells the two kinds of ".xls" apart; the extension typed wins.
  if (temFiltro && (ext.isEmpty() || t[static_cast<size_t>(indiceFiltro - 1)].ext.compare(ext, Qt::CaseInsensitive) == 0))
    return &t[static_cast<size_t>(indiceFiltro - 1)];
  for (const TRecTipoArq& f : t)
    if (f.ext.compare(ext, Qt::CaseInsensitive) == 0)
      return &f;
  // Reached when the extension is unknown, or empty without a usable filter, since no entry has an
  // empty extension.
  return nullptr;
}

} // namespace qv
