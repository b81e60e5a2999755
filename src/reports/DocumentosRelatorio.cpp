/*
 * Writes a paginated report in three forms. gravarOdt rebuilds each visual line of each page as
 * one paragraph, with tab stops at the items' positions and a page break before each page after
 * the first. gravarXlsxRelatorio lays the same lines on one sheet, one column per distinct rounded
 * left edge. gravarXlsxPlanilha instead writes the report's data blocks as typed cells, with bold
 * captions and column widths fitted to the text.
 */
#include "reports/DocumentosRelatorio.h"

#include "reports/TextoRelatorio.h"
#include "reports/ValorPlanilha.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentWriter>
#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <xlsxwriter.h>

namespace qv {

namespace {

// The document measures tab stops in pixels of 96 per inch.
constexpr double kPixelsPorMm = 96.0 / 25.4;

// Closes the workbook on any early return; fechar releases it instead so the close result can be
// checked.
struct FecharPasta {
  void operator()(lxw_workbook* w) const { workbook_close(w); }
};
using Pasta = std::unique_ptr<lxw_workbook, FecharPasta>;

// The pointer is released first so the deleter does not close the workbook a second time.
bool fechar(Pasta& p) { return workbook_close(p.release()) == LXW_NO_ERROR; }

} // namespace

bool gravarOdt(const RelatorioPaginado& rel, const QString& caminho) {
  QTextDocument doc;
  QTextCursor cur(&doc);
  const double esquerda = rel.pagina.margins(QPageLayout::Millimeter).left();
  bool primeiro = true;
  for (size_t p = 0; p < rel.paginas.size(); ++p) {
    const std::vector<LinhaVisual> linhas = linhasVisuais(rel.paginas[p]);
    for (size_t k = 0; k < linhas.size(); ++k) {
      const LinhaVisual& l = linhas[k];
      QTextBlockFormat bf;
      QList<QTextOption::Tab> tabs;
      // An indented first text gets a tab stop of its own too.
      const size_t primeiroTab =
          l.front()->ret.left() - esquerda > 1 && (l.size() > 1 || !(l.front()->alinhamento & Qt::AlignRight)) ? 0 : 1;
      for (size_t i = primeiroTab; i < l.size(); ++i) {
        // Right-aligned texts (amounts) end at their right edge.
        const bool direita = l[i]->alinhamento & Qt::AlignRight;
        // x is measured in mm from the left margin; for example 50 mm becomes about 189 px.
        const double x = (direita ? l[i]->ret.right() : l[i]->ret.left()) - esquerda;
        tabs << QTextOption::Tab(x * kPixelsPorMm, direita ? QTextOption::RightTab : QTextOption::LeftTab);
      }
      bf.setTabPositions(tabs);
      // A lone right-aligned or centred text is placed by the paragraph's alignment rather than by
      // a tab stop.
      if (l.size() == 1 && (l.front()->alinhamento & (Qt::AlignRight | Qt::AlignHCenter)))
        bf.setAlignment(l.front()->alinhamento & Qt::AlignHorizontal_Mask);
      if (!primeiro && k == 0)
        bf.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
      // The document starts with one empty block, so the first line reuses it instead of leaving a
      // blank paragraph.
      if (primeiro)
        cur.setBlockFormat(bf);
      else
        cur.insertBlock(bf);
      primeiro = false;
      for (size_t i = 0; i < l.size(); ++i) {
        QTextCharFormat cf;
        cf.setFont(l[i]->fonte);
        cf.setFontFamilies({l[i]->fonte.family()});
        // Each item from primeiroTab on is preceded by a tab, one per stop set above, so each
        // lands on its own stop; simplified collapses runs of whitespace to single spaces.
        cur.insertText((i >= primeiroTab ? QStringLiteral("\t") : QString()) + l[i]->texto.simplified(), cf);
      }
    }
  }
  QTextDocumentWriter w(caminho, "odf");
  return w.write(&doc);
}

bool gravarXlsxRelatorio(const RelatorioPaginado& rel, const QString& caminho) {
  // Left edges are rounded before grouping, so edges within half a unit share a column, and the
  // set gives columns by increasing x. Example: edges 10.2, 10.4 and 55.0 become 10, 10 and 55,
  // which map to columns 0, 0 and 1.
  std::set<long> bordas;
  for (const Pagina& p : rel.paginas)
    for (const LinhaVisual& l : linhasVisuais(p))
      for (const ItemPagina* it : l)
        bordas.insert(std::lround(it->ret.left()));
  std::map<long, lxw_col_t> coluna;
  for (long b : bordas)
    coluna.emplace(b, static_cast<lxw_col_t>(coluna.size()));
  Pasta pasta(workbook_new(caminho.toLocal8Bit().constData()));
  if (!pasta)
    return false;
  lxw_worksheet* ws = workbook_add_worksheet(pasta.get(), nullptr);
  lxw_row_t linha = 0;
  for (const Pagina& p : rel.paginas) {
    for (const LinhaVisual& l : linhasVisuais(p)) {
      for (const ItemPagina* it : l)
        worksheet_write_string(ws, linha, coluna.at(std::lround(it->ret.left())),
                               it->texto.simplified().toUtf8().constData(), nullptr);
      // Pages are not separated; rows run on from one page to the next.
      ++linha;
    }
  }
  return fechar(pasta);
}

bool gravarXlsxPlanilha(const RelatorioPaginado& rel, const QString& caminho) {
  Pasta pasta(workbook_new(caminho.toLocal8Bit().constData()));
  if (!pasta)
    return false;
  lxw_worksheet* ws = workbook_add_worksheet(pasta.get(), nullptr);
  lxw_format* negrito = workbook_add_format(pasta.get());
  format_set_bold(negrito);
  std::map<QString, lxw_format*> formatos;
  // One format object per number-format string, created on first use and reused for every cell
  // with that string.
  const auto formato = [&](const QString& f) {
    auto it = formatos.find(f);
    if (it == formatos.end()) {
      lxw_format* novo = workbook_add_format(pasta.get());
      format_set_num_format(novo, f.toUtf8().constData());
      it = formatos.emplace(f, novo).first;
    }
    return it->second;
  };
  std::vector<qsizetype> larguras;
  // Empty texts leave the cell blank and do not count toward the width; larguras keeps each
  // column's longest text in characters.
  const auto escrever = [&](lxw_row_t linha, int c, const QString& texto, bool titulo) {
    if (texto.isEmpty())
      return;
    const auto col = static_cast<lxw_col_t>(c);
    if (larguras.size() <= static_cast<size_t>(c))
      larguras.resize(static_cast<size_t>(c) + 1, 0);
    larguras[static_cast<size_t>(c)] = std::max(larguras[static_cast<size_t>(c)], texto.size());
    // Captions are always written as text, in bold; other cells go through ValorPlanilha::doTexto,
    // which picks number, date or text.
    const ValorPlanilha v = titulo ? ValorPlanilha{.texto = texto} : ValorPlanilha::doTexto(texto);
    switch (v.tipo) {
    case ValorPlanilha::Tipo::Numero:
      worksheet_write_number(ws, linha, col, v.numero, formato(v.formato));
      break;
    case ValorPlanilha::Tipo::Data: {
      // Dates are written at midnight with the number format ValorPlanilha chose.
      lxw_datetime d{v.data.year(), v.data.month(), v.data.day(), 0, 0, 0};
      worksheet_write_datetime(ws, linha, col, &d, formato(v.formato));
      break;
    }
    case ValorPlanilha::Tipo::Texto:
      worksheet_write_string(ws, linha, col, texto.toUtf8().constData(), titulo ? negrito : nullptr);
    }
  };
  lxw_row_t linha = 0;
  // The report's name goes alone in bold at row 0.
  worksheet_write_string(ws, linha++, 0, rel.nome.toUtf8().constData(), negrito);
  // Each block under its captions, a blank row before it.
  for (const BlocoDados& b : rel.dados) {
    ++linha;
    for (const QStringList& titulos : b.titulos) {
      for (int c = 0; c < titulos.size(); ++c)
        escrever(linha, c, titulos[c], true);
      ++linha;
    }
    for (const QStringList& valores : b.linhas) {
      for (int c = 0; c < valores.size(); ++c)
        escrever(linha, c, valores[c], false);
      ++linha;
    }
  }
  // Widths are capped at 60 characters plus 2 of margin; for example a longest text of 12 gives
  // 14, and one of 90 gives 62.
  constexpr qsizetype kLarguraMaxima = 60;
  for (size_t c = 0; c < larguras.size(); ++c)
    worksheet_set_column(ws, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c),
                         static_cast<double>(std::min(larguras[c], kLarguraMaxima) + 2), nullptr);
  return fechar(pasta);
}

} // namespace qv
