/*
 * Fills a row table from a query and looks values up by column name without regard to case. An
 * unknown column or a row outside the table gives an invalid value instead of failing.
 */
#include "reports/Linhas.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace qv {

Linhas Linhas::deConsulta(QSqlQuery& q) {
  const QSqlRecord rec = q.record();
  QStringList nomes;
  for (int i = 0; i < rec.count(); ++i)
    nomes << rec.fieldName(i);
  Linhas r(nomes);
  while (q.next()) {
    QVariantList linha;
    linha.reserve(rec.count());
    for (int i = 0; i < rec.count(); ++i)
      linha << q.value(i);
    r.adicionar(std::move(linha));
  }
  return r;
}

int Linhas::coluna(const QString& nome) const {
  for (int i = 0; i < m_colunas.size(); ++i)
    if (m_colunas.at(i).compare(nome, Qt::CaseInsensitive) == 0)
      return i;
  return -1;
}

QVariant Linhas::valor(int linha, const QString& coluna) const {
  const int c = this->coluna(coluna);
  if (c < 0 || linha < 0 || linha >= quantidade())
    return {};
  return m_linhas.at(linha).value(c);
}

Linhas Linhas::trecho(int de, int ate) const {
  Linhas r(m_colunas);
  // ate is clamped to the row count, so a range past the end gives only the rows that exist. When
  // de >= ate the result is an empty table with the same columns.
  for (int i = de; i < ate && i < quantidade(); ++i)
    r.adicionar(m_linhas.at(i));
  return r;
}

} // namespace qv
