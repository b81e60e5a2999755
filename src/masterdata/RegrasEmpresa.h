#pragma once

#include <QSqlDatabase>
#include <QString>

namespace qv {

// The company is the user's own firm: one record only, whose data the reports and the
// main window show.
class RegrasEmpresa {
public:
  static const QString kApenasUma;

  explicit RegrasEmpresa(QSqlDatabase db) : m_db(std::move(db)) {}

  // Whether a company may be included: none is registered yet.
  bool podeIncluir() const;

private:
  QSqlDatabase m_db;
};

} // namespace qv
