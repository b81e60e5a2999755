/*
 * Lays a report out into pages in millimetres. percorrer walks the title, groups, detail rows and
 * summary, and colocar places each band at the running position m_y, opening a new page when the
 * band would pass m_limite. Sub-reports and cross tables are placed recursively with the same
 * state. medir runs a placement with m_medindo set and no limit, to learn its height, then
 * restores the position. Band and table values are also gathered into data blocks, and page and
 * date placeholders are filled in after the last page.
 */
#include "reports/Paginador.h"

#include "reports/TabelaCruzada.h"

#include <QFontMetricsF>
#include <QImage>
#include <algorithm>
#include <limits>

namespace qv {

namespace {

constexpr double kMmPorPol = 25.4;
constexpr int kDpiMedida = 1200;

// Text is measured on a fine raster so the layout is the same on every device.
const QImage& superficieMedida() {
  static const QImage img = [] {
    QImage i(1, 1, QImage::Format_RGB32);
    i.setDotsPerMeterX(qRound(kDpiMedida / 0.0254));
    i.setDotsPerMeterY(qRound(kDpiMedida / 0.0254));
    return i;
  }();
  return img;
}

double alturaTexto(const QFont& f, double larguraMm, const QString& texto) {
  const QFontMetricsF fm(f, &superficieMedida());
  // The width goes from mm to raster pixels and the height comes back to mm; for example, 50 mm is
  // about 2362 px. The 1e9 height lets wrapped text grow without being cut.
  const double px = larguraMm / kMmPorPol * kDpiMedida;
  const QRectF r = fm.boundingRect(QRectF(0, 0, px, 1e9), Qt::TextWordWrap, texto);
  return r.height() / kDpiMedida * kMmPorPol;
}

double larguraTexto(const QFont& f, const QString& texto) {
  const QFontMetricsF fm(f, &superficieMedida());
  return fm.horizontalAdvance(texto) / kDpiMedida * kMmPorPol;
}

} // namespace

RelatorioPaginado Paginador::paginar(const Relatorio& rel) {
  m_raiz = &rel;
  m_rel = &rel;
  m_saida = RelatorioPaginado{};
  m_saida.nome = rel.nome;
  m_saida.pagina = rel.pagina;
  m_area = rel.pagina.paintRect(QPageLayout::Millimeter);
  m_inicioGrupo.clear();
  novaPagina();
  percorrer(rel);
  fecharPagina();
  preencherPaginas();
  return std::move(m_saida);
}

void Paginador::percorrer(const Relatorio& rel) {
  colocar(rel.titulo, {0, rel.linhas.quantidade()});
  const int n = rel.linhas.quantidade();
  const int nGrupos = static_cast<int>(rel.grupos.size());
  for (int i = 0; i < n; ++i) {
    // mudou is the outermost group whose column changed from the previous row; nGrupos means none
    // changed, and the first row opens every group. With groups [state, city] and rows (SP, A),
    // (SP, B), row 1 gives mudou 1. The city footer then closes over rows 0..1, and a city header
    // opens at row 1.
    int mudou = i == 0 ? 0 : nGrupos;
    for (int g = 0; g < nGrupos && i > 0; ++g)
      if (rel.linhas.valor(i, rel.grupos[g].coluna) != rel.linhas.valor(i - 1, rel.grupos[g].coluna)) {
        mudou = g;
        break;
      }
    if (i > 0)
      fecharGrupos(mudou, i);
    abrirGrupos(mudou, i);
    colocar(rel.detalhe, {i, i + 1});
  }
  if (n > 0)
    fecharGrupos(0, n);
  colocar(rel.resumo, {0, n});
}

// A block that fits on a page but not in what is left of this one starts a new page.
void Paginador::manterJunto(double altura) {
  const double cabecalho = m_raiz->cabecalhoPagina.vazia() ? 0 : alturaDe(m_raiz->cabecalhoPagina);
  const double util = m_limite - m_area.top() - cabecalho;
  // The 1e-6 absorbs rounding. A block taller than a page's useful height, or one on a page
  // holding only headers so far, breaks where it falls, since a new page would not help.
  if (m_y + altura > m_limite + 1e-6 && altura <= util && !m_paginaSoComCabecalhos) {
    fecharPagina();
    novaPagina();
  }
}

void Paginador::colocarSub(const Relatorio& sub, bool juntos) {
  if (juntos && !m_medindo && !m_paginaSoComCabecalhos)
    manterJunto(medir([&] { colocarSub(sub, false); }));
  const Relatorio* externo = m_rel;
  // The sub-report's groups index m_inicioGrupo from zero. The outer starts are therefore set
  // aside, then restored together with m_rel once the sub-report is done.
  std::vector<int> gruposExternos = std::move(m_inicioGrupo);
  m_inicioGrupo.clear();
  m_rel = &sub;
  percorrer(sub);
  m_rel = externo;
  m_inicioGrupo = std::move(gruposExternos);
}

double Paginador::medir(const std::function<void()>& colocacao) {
  const double y = m_y;
  const double limite = m_limite;
  const bool soCabecalhos = m_paginaSoComCabecalhos;
  const bool medindo = m_medindo;
  m_medindo = true;
  // With the limit at the maximum, no page break can happen while measuring. m_medindo keeps
  // elements and data from being recorded, so only m_y moves, and it is put back afterwards.
  m_limite = std::numeric_limits<double>::max();
  colocacao();
  const double h = m_y - y;
  m_medindo = medindo;
  m_y = y;
  m_limite = limite;
  m_paginaSoComCabecalhos = soCabecalhos;
  return h;
}

void Paginador::abrirGrupos(int desde, int linha) {
  for (int g = desde; g < static_cast<int>(m_rel->grupos.size()); ++g) {
    const Grupo& gr = m_rel->grupos[g];
    m_inicioGrupo.resize(static_cast<size_t>(g));
    // The first group opens on the first page, after the title.
    if (gr.novaPagina && linha > 0 && !m_paginaSoComCabecalhos && !m_medindo) {
      fecharPagina();
      novaPagina();
    }
    m_inicioGrupo.push_back(linha);
    colocar(gr.cabecalho, {linha, linha + 1});
  }
}

void Paginador::fecharGrupos(int desde, int linha) {
  for (int g = static_cast<int>(m_rel->grupos.size()) - 1; g >= desde; --g)
    colocar(m_rel->grupos[g].rodape, {m_inicioGrupo.at(static_cast<size_t>(g)), linha});
  m_inicioGrupo.resize(static_cast<size_t>(desde));
}

// The caption a field stands under: its own, else the label before it on its line ("Cliente:"),
// else its column's name.
QString Paginador::tituloDe(const Banda& b, const Elemento& e) {
  if (!e.titulo.isEmpty())
    return e.titulo;
  const Elemento* rotulo = nullptr;
  // The label is the non-blank text nearest to the field's left that overlaps it vertically, and
  // it may reach up to 1 mm past the field's left edge.
  for (const Elemento& o : b.elementos)
    if (o.tipo == Elemento::Tipo::Texto && !o.texto.trimmed().isEmpty() && o.ret.right() <= e.ret.left() + 1 &&
        o.ret.top() < e.ret.bottom() && e.ret.top() < o.ret.bottom() &&
        (!rotulo || o.ret.right() > rotulo->ret.right()))
      rotulo = &o;
  if (!rotulo)
    return e.coluna;
  QString t = rotulo->texto.trimmed();
  if (t.endsWith(u':'))
    t.chop(1);
  return t.trimmed();
}

void Paginador::guardarDados(std::vector<QStringList> titulos, QStringList linha) {
  // Consecutive bands with the same captions share one block, so a list's detail rows form one
  // table. A different set of captions starts a new block.
  if (m_saida.dados.empty() || m_saida.dados.back().titulos != titulos)
    m_saida.dados.push_back(BlocoDados{std::move(titulos), {}});
  m_saida.dados.back().linhas.push_back(std::move(linha));
}

void Paginador::guardarBanda(const Banda& b, Faixa faixa) {
  QStringList titulos, valores;
  for (const Elemento& e : b.elementos)
    if (e.tipo == Elemento::Tipo::Campo || e.tipo == Elemento::Tipo::Soma) {
      titulos << tituloDe(b, e);
      valores << textoDe(e, faixa).simplified();
    }
  if (!titulos.isEmpty())
    guardarDados({titulos}, valores);
}

void Paginador::novaPagina() {
  m_saida.paginas.emplace_back();
  m_y = m_area.top();
  // The page footer's height is reserved at the bottom, so bands stop above it and fecharPagina
  // draws it in that space.
  m_limite = m_area.bottom() - (m_raiz->rodapePagina.vazia() ? 0 : alturaDe(m_raiz->rodapePagina));
  colocar(m_raiz->cabecalhoPagina, {0, 0}, false);
  // A group that goes on over the page break shows its header again.
  if (!m_repetindo) {
    m_repetindo = true;
    for (size_t g = 0; g < m_inicioGrupo.size(); ++g)
      if (m_rel->grupos[g].repetirCabecalho)
        colocar(m_rel->grupos[g].cabecalho, {m_inicioGrupo[g], m_inicioGrupo[g] + 1}, false);
    m_repetindo = false;
  }
  // Marking the page as holding only headers stops the next band from breaking again onto another
  // empty page.
  m_paginaSoComCabecalhos = true;
}

void Paginador::fecharPagina() {
  if (m_raiz->rodapePagina.vazia())
    return;
  m_y = m_limite;
  colocar(m_raiz->rodapePagina, {0, 0}, false);
}

double Paginador::alturaDe(const Banda& b) const {
  double h = b.altura;
  for (const Elemento& e : b.elementos)
    if (e.quebra && (e.tipo == Elemento::Tipo::Texto || e.tipo == Elemento::Tipo::Campo))
      h = std::max(h, e.ret.top() + std::max(e.ret.height(), alturaTexto(e.fonte, e.ret.width(), e.texto)));
  return h;
}

void Paginador::colocar(const Banda& b, Faixa faixa, bool podeQuebrar) {
  if (b.vazia())
    return;
  const Elemento* tabela = nullptr;
  double h = b.altura;
  // A wrapping element extends the band to its top plus its wrapped height. For example, a 10 mm
  // band with an element at 2 mm whose text wraps to 12 mm becomes 14 mm tall.
  for (const Elemento& e : b.elementos) {
    if (e.tipo == Elemento::Tipo::Tabela)
      tabela = &e;
    else if (e.quebra)
      h = std::max(h, e.ret.top() + std::max(e.ret.height(),
                                             alturaTexto(e.fonte, e.ret.width(), textoDe(e, faixa))));
  }
  if (podeQuebrar && b.juntos && !m_medindo && !m_paginaSoComCabecalhos)
    manterJunto(medir([&] { colocar(b, faixa, false); }));
  if (podeQuebrar && m_y + h > m_limite + 1e-6 && !m_paginaSoComCabecalhos) {
    fecharPagina();
    novaPagina();
  }
  const double topo = m_y;
  for (const Elemento& e : b.elementos)
    if (&e != tabela && e.tipo != Elemento::Tipo::SubRelatorio)
      colocarElemento(e, topo, faixa);
  // Page headers and footers and a group's header drawn again hold no values of their own.
  if (!m_medindo && !m_repetindo && &b != &m_raiz->cabecalhoPagina && &b != &m_raiz->rodapePagina)
    guardarBanda(b, faixa);
  m_y = topo + h;
  if (podeQuebrar)
    m_paginaSoComCabecalhos = false;
  // The table starts at its element's offset within the band. The band then ends at whichever is
  // lower, the end of the table or the band's own height.
  if (tabela && tabela->tabela) {
    m_y = topo + tabela->ret.top();
    colocarTabela(*tabela->tabela, tabela->ret);
    m_y = std::max(m_y, topo + h);
  }
  for (const Elemento& e : b.elementos)
    if (e.tipo == Elemento::Tipo::SubRelatorio && e.sub)
      if (const std::shared_ptr<const Relatorio> sub = e.sub(m_rel->linhas.trecho(faixa.de, faixa.ate))) {
        m_y += e.ret.top();
        colocarSub(*sub, e.juntos);
      }
}

QString Paginador::textoDe(const Elemento& e, Faixa faixa) const {
  const Linhas& l = m_rel->linhas;
  switch (e.tipo) {
  case Elemento::Tipo::Campo: {
    const QVariant v = l.valor(faixa.de, e.coluna);
    return e.formato ? e.formato(v) : v.toString();
  }
  case Elemento::Tipo::Soma: {
    // Values that are not numbers add 0, and the total reaches the format as a double.
    double s = 0;
    for (int i = faixa.de; i < faixa.ate; ++i)
      s += l.valor(i, e.coluna).toDouble();
    return e.formato ? e.formato(s) : QString::number(s);
  }
  default:
    return e.texto;
  }
}

void Paginador::colocarElemento(const Elemento& e, double topo, Faixa faixa) {
  if (m_medindo)
    return;
  ItemPagina it;
  it.ret = e.ret.translated(m_area.left(), topo);
  it.fonte = e.fonte;
  it.alinhamento = e.alinhamento;
  it.quebra = e.quebra;
  switch (e.tipo) {
  case Elemento::Tipo::Linha:
    it.tipo = ItemPagina::Tipo::Linha;
    break;
  case Elemento::Tipo::Imagem:
    it.tipo = ItemPagina::Tipo::Imagem;
    it.imagem = e.imagem;
    break;
  case Elemento::Tipo::Desenho: {
    it.tipo = ItemPagina::Tipo::Desenho;
    const Linhas dados = m_rel->linhas.trecho(faixa.de, faixa.ate);
    const DesenhoBanda d = e.desenho;
    // The drawing keeps its own copy of the band's rows, so it can still be painted later, when
    // the page is drawn.
    it.desenho = [d, dados](QPainter& p, const QRectF& r) {
      if (d)
        d(p, r, dados);
    };
    break;
  }
  default:
    it.texto = textoDe(e, faixa);
    if (e.quebra)
      it.ret.setHeight(std::max(e.ret.height(), alturaTexto(e.fonte, e.ret.width(), it.texto)));
  }
  m_saida.paginas.back().itens.push_back(std::move(it));
}

void Paginador::colocarTabela(const TabelaCruzada& t, QRectF ret) {
  const TabelaCruzada::Grade g = t.montar();
  const int nc = g.colunas();
  if (nc == 0)
    return;
  const int nDim = static_cast<int>(t.dimLinhas.size());
  if (!m_medindo) {
    const auto inicio = g.celulas.begin() + g.linhasCabecalho;
    m_saida.dados.push_back(BlocoDados{std::vector<QStringList>(g.celulas.begin(), inicio), {}});
    for (auto l = inicio; l != g.celulas.end(); ++l)
      m_saida.dados.back().linhas.push_back(*l);
  }
  // A heading of an upper row (a nutrient group) stands over the columns it heads.
  const auto vao = [&](int l, int c) {
    int n = 1;
    // A non-empty heading in an upper heading row spans the empty cells after it. With one name
    // column and the row ["", "A", "", "", "B"], "A" covers columns 1 to 3 and "B" covers column
    // 4.
    if (l < g.linhasCabecalho - 1 && c >= nDim && !g.celulas[l].at(c).isEmpty())
      while (c + n < nc && g.celulas[l].at(c + n).isEmpty())
        ++n;
    return n;
  };
  std::vector<double> larg(static_cast<size_t>(nc), 0);
  // Spanning headings do not widen columns. Every other cell asks for its text width plus 2 mm.
  for (int l = 0; l < static_cast<int>(g.celulas.size()); ++l)
    for (int c = 0; c < nc; ++c)
      if (vao(l, c) == 1)
        larg[c] = std::max(larg[c], larguraTexto(t.fonte, g.celulas[l].at(c)) + 2);
  double total = 0;
  for (double w : larg)
    total += w;
  const double disponivel = m_area.width() - ret.left();
  if (total > disponivel) {
    // Too wide: the name columns give way first, so every value keeps its width.
    constexpr double kMinimoNome = 12;
    double folga = 0;
    for (int c = 0; c < nDim; ++c)
      folga += std::max(0.0, larg[c] - kMinimoNome);
    // Example: with 150 mm available and 180 needed, name columns of 40 and 20 mm exceed the 12 mm
    // minimum by 28 and 8. The 30 mm cut comes off in proportion to those amounts, leaving about
    // 16.7 and 13.3 mm.
    const double corte = std::min(total - disponivel, folga);
    for (int c = 0; c < nDim && folga > 0; ++c)
      larg[c] -= std::max(0.0, larg[c] - kMinimoNome) * corte / folga;
    total -= corte;
  }
  // If trimming the name columns was not enough, or the table is set to full width, every column
  // is scaled so the total equals the available width.
  if (total > disponivel || t.larguraTotal)
    for (double& w : larg)
      w *= disponivel / total;
  auto celulas = [&](int l) {
    if (m_medindo) {
      m_y += t.alturaLinha;
      return;
    }
    double x = m_area.left() + ret.left();
    for (int c = 0; c < nc;) {
      const int n = vao(l, c);
      double largura = 0;
      for (int k = c; k < c + n; ++k)
        largura += larg[k];
      ItemPagina it;
      it.ret = QRectF(x, m_y, largura, t.alturaLinha);
      it.texto = g.celulas[l].at(c);
      it.fonte = t.fonte;
      it.fundo = g.cor(c, l);
      it.moldura = true;
      if (l >= g.linhasCabecalho && c >= nDim)
        it.alinhamento = Qt::AlignRight | Qt::AlignVCenter;
      else if (n > 1)
        it.alinhamento = Qt::AlignHCenter | Qt::AlignVCenter;
      m_saida.paginas.back().itens.push_back(std::move(it));
      x += largura;
      c += n;
    }
    m_y += t.alturaLinha;
  };
  auto linhaTabela = [&](int l) {
    // A row that does not fit opens a new page. The heading rows are redrawn above it only when
    // the row itself is a body row.
    if (m_y + t.alturaLinha > m_limite + 1e-6 && !m_paginaSoComCabecalhos) {
      fecharPagina();
      novaPagina();
      // The headings go on every page the table runs over.
      for (int h = 0; h < g.linhasCabecalho && l >= g.linhasCabecalho; ++h)
        celulas(h);
    }
    celulas(l);
    m_paginaSoComCabecalhos = false;
  };
  for (int l = 0; l < static_cast<int>(g.celulas.size()); ++l)
    linhaTabela(l);
}

void Paginador::preencherPaginas() {
  const QString total = QString::number(m_saida.quantidade());
  const QString quando = m_momento.toString(QStringLiteral("dd/MM/yyyy HH:mm"));
  // Placeholders are replaced only in items containing "{". "Página {pagina} de {paginas}" on the
  // second of five pages becomes "Página 2 de 5". "{pagina}" cannot match inside "{paginas}",
  // because it needs its closing brace right after the "a".
  for (int p = 0; p < m_saida.quantidade(); ++p)
    for (ItemPagina& it : m_saida.paginas[p].itens)
      if (it.texto.contains(u'{'))
        it.texto = QString(it.texto)
                       .replace(QStringLiteral("{pagina}"), QString::number(p + 1))
                       .replace(QStringLiteral("{paginas}"), total)
                       .replace(QStringLiteral("{datahora}"), quando);
}

} // namespace qv
