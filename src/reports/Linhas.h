#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

class QSqlQuery;

namespace qv {

// The rows a report runs over: plain values under named columns (names compared
// without regard to case, as the database returns them in upper case).
class Linhas {
public:
  Linhas() = default;
  explicit Linhas(QStringList colunas) : m_colunas(std::move(colunas)) {}

  // Every remaining row of an executed query.
  static Linhas deConsulta(QSqlQuery& q);

  void adicionar(QVariantList linha) { m_linhas.push_back(std::move(linha)); }
  int quantidade() const { return static_cast<int>(m_linhas.size()); }
  const QStringList& colunas() const { return m_colunas; }
  int coluna(const QString& nome) const;
  QVariant valor(int linha, const QString& coluna) const;
  const QVariantList& linha(int i) const { return m_linhas.at(i); }
  // The rows from..to-1 as a table of their own (a group's rows, for a chart).
  Linhas trecho(int de, int ate) const;

private:
  QStringList m_colunas;
  QVector<QVariantList> m_linhas;
};

} // namespace qv
