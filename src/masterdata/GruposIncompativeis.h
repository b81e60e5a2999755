#pragma once

#include "framework/NSQLUpdate.h"
#include "framework/NSimpleDataSet.h"

#include <QSqlDatabase>
#include <memory>

namespace qv {

// The groups a raw-material group cannot be blended with: every other group is a row,
// ticked (ICP = "T") when a pair joins it to the edited group in either column order.
// Ticking writes one pair (GRPPROD1_ID = the other group, GRPPROD2_ID = the edited one);
// unticking deletes the pair that was read, whichever order it was stored in. Each row is
// written at once, in its own transaction.
class GruposIncompativeis {
public:
  explicit GruposIncompativeis(QSqlDatabase db);
  ~GruposIncompativeis();
  GruposIncompativeis(const GruposIncompativeis&) = delete;
  GruposIncompativeis& operator=(const GruposIncompativeis&) = delete;

  void Abrir(int grpProdId);
  void Fechar();
  TNSimpleDataSet& sdIcp() const { return *m_ds; }
  int linhaGrupo(int grpProdId) const;
  bool incompativel(int row) const;
  void definir(int row, bool incompativel);

private:
  void gravar(const TNDelta& delta, bool& applied);

  QSqlDatabase m_db;
  std::unique_ptr<TNSimpleDataSet> m_ds;
  TNSQLUpdate m_upd;
  int m_grpProdId = 0;
};

} // namespace qv
