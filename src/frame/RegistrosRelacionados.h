#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace qv {

class TNDBDic;

// Which of a row's columns names it, as the user knows the record: the first "…_NOME", else
// the first "…_RS" (a supplier's company name); -1 when none does.
int ColunaQueNomeia(const QStringList& colunas);

// Who holds a record the database refused to delete: from the engine's refusal (the
// foreign key it names and the key value it quotes), the names of the referencing rows,
// or of what they tie the record to ("Cliente x Produto" rows name their clients).
class RegistrosRelacionados {
public:
  static constexpr int kLimite = 10;

  RegistrosRelacionados(QSqlDatabase db, const TNDBDic* dic);

  // One line for the user ("Matérias-Primas que usam este registro: A, B e outros."), or empty when the
  // refusal names no foreign key this finds a name for. Reads only; never throws.
  QString descrever(const QString& mensagemErro) const;

  // The names behind the line, sorted, at most kLimite + 1 (one more tells there are more).
  struct Achados {
    QString entidade; // plural, as the dictionary names the table
    QStringList nomes;
  };
  Achados achar(const QString& mensagemErro) const;

private:
  QSqlDatabase m_db;
  const TNDBDic* m_dic;
};

} // namespace qv
