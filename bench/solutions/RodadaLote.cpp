/*
 * Reduces a batch run's items to one total and prints it per solution. somar adds each item's
 * end-to-end time and stage times; imprimir divides them by the count it is given and sets the
 * result against the floor.
 */
#include "RodadaLote.h"

#include <cstdio>

namespace bench {

Soma somar(const std::vector<qv::BatchItem>& itens) {
  Soma s;
  for (const qv::BatchItem& i : itens) {
    // Every failure is counted, but only the first is printed.
    if (!i.ok && s.erros++ == 0)
      std::fprintf(stderr, "solução %d: %s\n", i.formId, qPrintable(i.erro));
    if (i.ok)
      (i.otimo ? s.otimas : s.inviaveis)++;
    // End-to-end time is summed for every item, failed ones included, while the optimal and
    // infeasible counts cover successful items only.
    s.ponta += i.ms;
    s.t.leitura += i.tempos.leitura;
    s.t.montagem += i.tempos.montagem;
    s.t.solver += i.tempos.solver;
    s.t.arquivos += i.tempos.arquivos;
    s.t.gravacao += i.tempos.gravacao;
  }
  return s;
}

double imprimir(const Soma& s, int total, double minima, const char* rodada, const char* comando,
                const char* passos) {
  const double n = total;
  std::printf("\n%s: %d ótimas, %d inviáveis, %d com erro\n", rodada, s.otimas, s.inviaveis, s.erros);
  std::printf("  %-24s %8.3f ms/solução\n", comando, s.ponta / n);
  std::printf("    leitura (abertura)     %8.3f ms\n", s.t.leitura / n);
  // This line is the end-to-end time that t.total() doesn't account for.
  std::printf("    %-23s%8.3f ms\n", passos, (s.ponta - s.t.total()) / n);
  std::printf("    montagem               %8.3f ms\n", s.t.montagem / n);
  std::printf("    solver                 %8.3f ms\n", s.t.solver / n);
  std::printf("    arquivos               %8.3f ms\n", s.t.arquivos / n);
  std::printf("    gravação dos resultados %7.3f ms\n", s.t.gravacao / n);
  const double piso = s.t.solver / n + minima;
  // For 12 ms per solution, 3 ms of solver and a 2 ms minimal transaction, the floor is 5 and the
  // ratio 2.4; a floor of 0 or less yields 0.
  const double razao = piso > 0 ? s.ponta / n / piso : 0.0;
  std::printf("  piso: solver + transação mínima dos resultados (%.3f ms) = %.3f ms\n", minima, piso);
  std::printf("  %s / piso = %.2f\n", comando, razao);
  return razao;
}

} // namespace bench
