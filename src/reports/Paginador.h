#pragma once

#include "reports/Paginas.h"
#include "reports/Relatorio.h"

#include <QDateTime>
#include <functional>

namespace qv {

// Lays a report out into pages once; every device then draws the same pages.
class Paginador {
public:
  explicit Paginador(QDateTime momento = QDateTime::currentDateTime()) : m_momento(std::move(momento)) {}
  RelatorioPaginado paginar(const Relatorio& rel);

private:
  struct Faixa {
    int de = 0;
    int ate = 0;
  };
  void percorrer(const Relatorio& rel);
  void colocarSub(const Relatorio& sub, bool juntos);
  double medir(const std::function<void()>& colocacao);
  void manterJunto(double altura);
  void novaPagina();
  void fecharPagina();
  void colocar(const Banda& b, Faixa faixa, bool podeQuebrar = true);
  double alturaDe(const Banda& b) const;
  void colocarElemento(const Elemento& e, double topo, Faixa faixa);
  void colocarTabela(const TabelaCruzada& t, QRectF ret);
  QString textoDe(const Elemento& e, Faixa faixa) const;
  void abrirGrupos(int desde, int linha);
  void fecharGrupos(int desde, int linha);
  static QString tituloDe(const Banda& b, const Elemento& e);
  void guardarBanda(const Banda& b, Faixa faixa);
  void guardarDados(std::vector<QStringList> titulos, QStringList linha);
  void preencherPaginas();

  QDateTime m_momento;
  const Relatorio* m_raiz = nullptr; // owns the page header and footer
  const Relatorio* m_rel = nullptr;  // the report whose rows are running (a sub-report's inside a band)
  RelatorioPaginado m_saida;
  QRectF m_area;   // the printable area, mm
  double m_y = 0;  // the next band's top
  double m_limite = 0;
  bool m_paginaSoComCabecalhos = true;
  std::vector<int> m_inicioGrupo; // the first row of each open group
  bool m_repetindo = false;
  bool m_medindo = false; // a dry run that only measures a block's height
};

} // namespace qv
