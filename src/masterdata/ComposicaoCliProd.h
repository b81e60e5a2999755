#pragma once

#include "masterdata/ComposicaoProd.h"

namespace qv {

// A client's own composition of a raw material of its library, kept as the main
// library's is, except that a zero is never stored (typing 0 removes the row) and every
// write marks the client's solutions holding the raw material as not up to date.
class ComposicaoCliProd : public ComposicaoProd {
public:
  explicit ComposicaoCliProd(QSqlDatabase db);

  void Abrir(int cliId, int prodId);
  int cliId() const { return m_cliId; }

protected:
  void antesDeGravar(TNDataSet& ds) override;
  void aposGravar() override;

private:
  int m_cliId = 0;
};

} // namespace qv
