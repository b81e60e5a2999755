#pragma once

#include "masterdata/LinhasDetalhe.h"

namespace qv {

// The groups a raw-material group cannot be blended with: every other group is a row,
// ticked (ICP = "T") when a pair joins it to the edited group in either column order.
// Ticking writes one pair (GRPPROD1_ID = the other group, GRPPROD2_ID = the edited one);
// unticking deletes the pair that was read, whichever order it was stored in. Each row is
// written at once, in its own transaction.
class GruposIncompativeis : public LinhasDetalhe {
public:
  explicit GruposIncompativeis(QSqlDatabase db);

  void Abrir(int grpProdId);
  TNSimpleDataSet& sdIcp() const { return sd(); }
  int linhaGrupo(int grpProdId) const { return linhaDe(QStringLiteral("GRPPROD_ID"), grpProdId); }
  bool incompativel(int row) const;
  void definir(int row, bool incompativel);

private:
  void gravar(const TNDelta& delta, bool& applied);

  int m_grpProdId = 0;
};

} // namespace qv
