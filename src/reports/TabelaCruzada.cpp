/*
 * Builds a cross table's text grid from its rows. distintas collects the sorted distinct keys of
 * the column and row dimensions; montar indexes each row's value by row key and column key, then
 * writes the heading rows, one row per row key, and a colour for every cell.
 */
#include "reports/TabelaCruzada.h"

#include "framework/OrdemNomes.h"

#include <QMap>
#include <algorithm>

namespace qv {

namespace {

QStringList chave(const Linhas& l, int linha, const QStringList& dims) {
  QStringList k;
  for (const QString& d : dims)
    k << l.valor(linha, d).toString();
  return k;
}

// Distinct keys, sorted part by part as the lists sort names.
std::vector<QStringList> distintas(const Linhas& l, const QStringList& dims, bool vaziosNoFim) {
  std::vector<QStringList> r;
  for (int i = 0; i < l.quantidade(); ++i)
    r.push_back(chave(l, i, dims));
  // With vaziosNoFim an empty part sorts after any other, so "" comes after "A"; otherwise
  // CompararNomes decides.
  std::sort(r.begin(), r.end(), [vaziosNoFim](const QStringList& a, const QStringList& b) {
    for (qsizetype k = 0; k < a.size(); ++k) {
      if (a[k] == b[k])
        continue;
      if (vaziosNoFim && (a[k].isEmpty() || b[k].isEmpty()))
        return b[k].isEmpty();
      return CompararNomes(a[k], b[k]) < 0;
    }
    return false;
  });
  // Equal keys are adjacent after sorting, so unique leaves one of each.
  r.erase(std::unique(r.begin(), r.end()), r.end());
  return r;
}

} // namespace

TabelaCruzada::Grade TabelaCruzada::montar() const {
  const auto cols = distintas(linhas, dimColunas, vaziosNoFim);
  const auto lins = distintas(linhas, dimLinhas, vaziosNoFim);
  QMap<QStringList, QVariant> valores;
  for (int i = 0; i < linhas.quantidade(); ++i)
    valores.insert(chave(linhas, i, dimLinhas) + QStringList{QStringLiteral("\x1f")} + chave(linhas, i, dimColunas),
                   linhas.valor(i, valor));
  Grade g;
  g.linhasCabecalho = static_cast<int>(dimColunas.size());
  const int nLin = static_cast<int>(dimLinhas.size());
  auto texto = [&](int c, int l, const QVariant& v, QString t) {
    return legenda ? legenda(c, l, v.toString(), t) : t;
  };
  for (int h = 0; h < g.linhasCabecalho; ++h) {
    QStringList linha;
    for (int d = 0; d < nLin; ++d) {
      const QString nome = h == g.linhasCabecalho - 1
                               ? (nomeDimensao ? nomeDimensao(dimLinhas.at(d)) : dimLinhas.at(d))
                               : QString();
      // Row-dimension names fill only the last heading row, and only the top-left cell goes
      // through legenda.
      linha << (d == 0 && h == 0 ? texto(0, 0, {}, nome) : nome);
    }
    for (size_t c = 0; c < cols.size(); ++c) {
      const QString v = cols[c].at(h);
      // A heading over several columns is written once, over the first of them.
      const bool repete = c > 0 && cols[c - 1].mid(0, h + 1) == cols[c].mid(0, h + 1);
      linha << (repete ? QString() : texto(nLin + static_cast<int>(c), h, v, v));
    }
    g.celulas.push_back(linha);
  }
  for (size_t r = 0; r < lins.size(); ++r) {
    const int l = g.linhasCabecalho + static_cast<int>(r);
    QStringList linha;
    for (int d = 0; d < nLin; ++d)
      linha << texto(d, l, lins[r].at(d), lins[r].at(d));
    for (size_t c = 0; c < cols.size(); ++c) {
      // A missing combination yields an invalid QVariant, which toString shows as empty when there
      // is no formato.
      const QVariant v = valores.value(lins[r] + QStringList{QStringLiteral("\x1f")} + cols[c]);
      const QString t = formato ? formato(v) : v.toString();
      linha << texto(nLin + static_cast<int>(c), l, v, t);
    }
    g.celulas.push_back(linha);
  }
  for (int l = 0; l < static_cast<int>(g.celulas.size()); ++l)
    for (int c = 0; c < g.colunas(); ++c)
      g.cores.push_back(corCelula ? corCelula(c, l) : QColor());
  return g;
}

} // namespace qv
