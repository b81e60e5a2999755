/*
 * Turns the error text of a refused delete into the names of the rows that still reference the
 * record. achar takes the constraint name and the quoted key values from the message, then looks
 * up the referencing table and its key columns in the system tables. It picks a naming column in
 * that table, or else joins through the first other foreign key, in name order, whose target table
 * has one. A single query then reads at most kLimite + 1 distinct names, and descrever folds them
 * into one sentence. Any lookup that fails gives an empty result, not an error.
 */
#include "frame/RegistrosRelacionados.h"

#include "data/NDBDic.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <QVariant>

namespace qv {

namespace {

// A constraint that is not found leaves tabela empty, and callers treat that as "no key".
struct Chave {
  QString tabela;
  QStringList colunas;
};

// The first column of a system-table read with one parameter (a failed read gives none).
QStringList ler(const QSqlDatabase& db, const char* sql, const QString& valor) {
  QSqlQuery q(db);
  q.prepare(QLatin1String(sql));
  q.addBindValue(valor);
  QStringList r;
  if (q.exec())
    while (q.next())
      r << q.value(0).toString();
  return r;
}

QStringList colunasDoIndice(const QSqlDatabase& db, const QString& indice) {
  return ler(db,
             "select trim(RDB$FIELD_NAME) from RDB$INDEX_SEGMENTS where RDB$INDEX_NAME = ? "
             "order by RDB$FIELD_POSITION",
             indice);
}

// The table and columns of a constraint (a foreign key's own, or the key it refers to).
Chave chaveDe(const QSqlDatabase& db, const QString& restricao) {
  QSqlQuery q(db);
  q.prepare(
      QStringLiteral("select trim(RDB$RELATION_NAME), trim(RDB$INDEX_NAME) from RDB$RELATION_CONSTRAINTS "
                     "where RDB$CONSTRAINT_NAME = ?"));
  q.addBindValue(restricao);
  if (!q.exec() || !q.next())
    return {};
  // The constraint's index lists its columns in key order, so the two keys of a foreign key pair
  // up by position.
  return {q.value(0).toString(), colunasDoIndice(db, q.value(1).toString())};
}

// The other foreign keys of a table: its columns and the key (table, columns) they refer to.
QList<QPair<Chave, Chave>> chavesEstrangeiras(const QSqlDatabase& db, const QString& tabela) {
  QSqlQuery q(db);
  q.prepare(QStringLiteral(
      "select trim(RC.RDB$CONSTRAINT_NAME), trim(R.RDB$CONST_NAME_UQ) from RDB$RELATION_CONSTRAINTS RC "
      "join RDB$REF_CONSTRAINTS R on R.RDB$CONSTRAINT_NAME = RC.RDB$CONSTRAINT_NAME "
      "where RC.RDB$RELATION_NAME = ? and RC.RDB$CONSTRAINT_TYPE = 'FOREIGN KEY' order by 1"));
  q.addBindValue(tabela);
  QList<QPair<QString, QString>> nomes;
  if (q.exec())
    while (q.next())
      nomes.append({q.value(0).toString(), q.value(1).toString()});
  QList<QPair<Chave, Chave>> r;
  // Each pair holds the foreign key's own table and columns, and the unique or primary key it
  // refers to.
  for (const auto& [fk, uq] : nomes)
    r.append({chaveDe(db, fk), chaveDe(db, uq)});
  return r;
}

QString colunaNome(const QSqlDatabase& db, const QString& tabela) {
  const QStringList colunas = ler(db,
                                  "select trim(RDB$FIELD_NAME) from RDB$RELATION_FIELDS where "
                                  "RDB$RELATION_NAME = ? order by RDB$FIELD_POSITION",
                                  tabela);
  const int i = ColunaQueNomeia(colunas);
  return i < 0 ? QString() : colunas[i];
}

QString id(const QString& nome) {
  // Quotes an identifier and doubles any quote inside it, so A"B becomes "A""B".
  return QLatin1Char('"') + QString(nome).replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
}

// ("PROD_ID" = 5) or ("CLI_ID" = 2, "NOME" = 'A, B'): the values in their order.
QVariantList valoresDaChave(const QString& mensagem) {
  // For "Problematic key value is ("CLI_ID" = 2, "NOME" = 'A, B')", the quoted alternative takes
  // 'A, B' whole, so its comma does not split it. The result is {"2", "A, B"}, and the numbers
  // stay text.
  static const QRegularExpression linha(QStringLiteral("Problematic key value is \\((.*)\\)"));
  static const QRegularExpression par(QStringLiteral("\"[^\"]+\" = ('(?:[^']|'')*'|[^,]+)"));
  const QRegularExpressionMatch m = linha.match(mensagem);
  if (!m.hasMatch())
    return {};
  QVariantList r;
  auto it = par.globalMatch(m.captured(1));
  while (it.hasNext()) {
    QString v = it.next().captured(1).trimmed();
    if (v.startsWith(QLatin1Char('\'')))
      r << v.mid(1, v.size() - 2).replace(QLatin1String("''"), QLatin1String("'"));
    else
      r << v;
  }
  return r;
}

QString restricaoNaMensagem(const QString& mensagem) {
  static const QRegularExpression fk(QStringLiteral("FOREIGN KEY constraint \"([^\"]+)\""),
                                     QRegularExpression::CaseInsensitiveOption);
  // Gives an empty text when the message names no foreign key.
  return fk.match(mensagem).captured(1);
}

} // namespace

int ColunaQueNomeia(const QStringList& colunas) {
  // Every column is checked for _NOME before any is checked for _RS, so {CLI_RS, CLI_NOME} gives
  // 1, not 0.
  for (const char* fim : {"_NOME", "_RS"})
    for (int i = 0; i < colunas.size(); ++i)
      if (colunas[i].endsWith(QLatin1String(fim), Qt::CaseInsensitive))
        return i;
  return -1;
}

RegistrosRelacionados::RegistrosRelacionados(QSqlDatabase db, const TNDBDic* dic)
    : m_db(std::move(db)), m_dic(dic) {}

RegistrosRelacionados::Achados RegistrosRelacionados::achar(const QString& mensagemErro) const {
  const QString fk = restricaoNaMensagem(mensagemErro);
  const QVariantList valores = valoresDaChave(mensagemErro);
  // Without a constraint name, key values or an open connection, there is nothing to query.
  if (fk.isEmpty() || valores.isEmpty() || !m_db.isOpen())
    return {};
  const Chave dono = chaveDe(m_db, fk);
  // The quoted values must match the key's columns one to one, because they are bound by position
  // into the filter below.
  if (dono.tabela.isEmpty() || dono.colunas.size() != valores.size())
    return {};
  QStringList filtro;
  // One placeholder per key column. The referencing table is aliased T.
  for (const QString& c : dono.colunas)
    filtro << QStringLiteral("T.%1 = ?").arg(id(c));
  // The referencing rows name themselves, or are named by another table they tie to.
  QString tabelaNome = dono.tabela;
  QString coluna = colunaNome(m_db, dono.tabela);
  QString juncao;
  if (coluna.isEmpty()) {
    for (const auto& [propria, referida] : chavesEstrangeiras(m_db, dono.tabela)) {
      // Skips the foreign key over the same columns as the refused one, and any key whose column
      // counts differ, which the join could not pair.
      if (propria.colunas == dono.colunas || propria.colunas.size() != referida.colunas.size())
        continue;
      const QString nome = colunaNome(m_db, referida.tabela);
      if (nome.isEmpty())
        continue;
      QStringList on;
      for (int i = 0; i < propria.colunas.size(); ++i)
        on << QStringLiteral("R.%1 = T.%2").arg(id(referida.colunas[i]), id(propria.colunas[i]));
      // Only the first usable foreign key is joined. The names then come from R, and the entity is
      // that table's.
      juncao = QStringLiteral(" join %1 R on (%2)").arg(id(referida.tabela), on.join(QLatin1String(" and ")));
      tabelaNome = referida.tabela;
      coluna = nome;
      break;
    }
    if (juncao.isEmpty())
      return {};
  }
  const QString alvo = (juncao.isEmpty() ? QStringLiteral("T.") : QStringLiteral("R.")) + id(coluna);
  QSqlQuery q(m_db);
  // Asks for kLimite + 1 rows (11) so that descrever can tell there are more than it shows.
  // DISTINCT stops several referencing rows under one name from repeating it.
  q.prepare(QStringLiteral("select first %1 distinct %2 from %3 T%4 where %5 order by 1")
                .arg(kLimite + 1)
                .arg(alvo, id(dono.tabela), juncao, filtro.join(QLatin1String(" and "))));
  for (const QVariant& v : valores)
    q.addBindValue(v);
  Achados r;
  // A failed query gives empty Achados, so descrever returns an empty line.
  if (!q.exec())
    return {};
  while (q.next())
    r.nomes << q.value(0).toString().trimmed();
  // Uses the dictionary's plural name of the table the names came from, or the raw table name when
  // there is no dictionary or no entry.
  const TNDBDicTable* t = m_dic ? m_dic->FindTable(tabelaNome) : nullptr;
  r.entidade = t ? t->GetEntityPl() : tabelaNome;
  return r;
}

QString RegistrosRelacionados::descrever(const QString& mensagemErro) const {
  Achados a = achar(mensagemErro);
  if (a.nomes.isEmpty())
    return {};
  // With 11 names, the 11th is dropped and " e outros" is appended. With 10 or fewer, all of them
  // are listed.
  const bool mais = a.nomes.size() > kLimite;
  if (mais)
    a.nomes.removeLast();
  QString lista = a.nomes.join(QLatin1String(", "));
  if (mais)
    lista += QStringLiteral(" e outros");
  return QStringLiteral("%1 que usam este registro: %2.").arg(a.entidade, lista);
}

} // namespace qv
