/*
 * Wires one TNSimpleDataSet to a register's definition. After the row opens, the fields are split
 * into the table's own columns and joined ones. Before a post, the form's check runs and a key is
 * drawn if needed. The provider's update hook sends every write through gravar, which deletes the
 * child rows and applies the delta inside one transaction.
 */
#include "masterdata/RegistroMestre.h"

#include "frame/DataServices.h"
#include "frame/SqlTrace.h"
#include "frame/Transaction.h"
#include "framework/NDelta.h"
#include "framework/NSQLUpdate.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace qv {

RegistroMestre::RegistroMestre(QSqlDatabase db, Definicao def)
    : m_db(std::move(db)), m_def(std::move(def)), m_ds(std::make_unique<TNSimpleDataSet>(m_db)) {
  m_ds->setCommandText(m_def.sql);
  m_ds->DataSetProvider().UpdateMode = TNUpdateMode::WhereKeyOnly;
  m_ds->DataSetProvider().UpdateTableName = m_def.tabela;
  m_ds->events.AfterOpen = [this](TNDataSet& ds) {
    // Joined names are shown, never written.
    const QSqlRecord colunas = m_db.record(m_def.tabela);
    m_colunas.clear();
    for (int i = 0; i < ds.FieldCount(); ++i) {
      TNField& f = ds.Fields(i);
      if (f.def().kind != TNFieldKind::Data)
        continue;
      // Fields not found among the table's columns lose their provider flags, and m_colunas keeps
      // only the names gravar writes.
      if (colunas.contains(f.FieldName()))
        m_colunas << f.FieldName();
      else
        f.setProviderFlags(0);
    }
    for (const QString& nome : m_def.obrigatorios)
      ds.FieldByName(nome).setRequired(true);
    aposAbrir(ds);
    if (m_def.aposAbrir)
      m_def.aposAbrir(ds);
  };
  m_ds->events.BeforePost = [this](TNDataSet& ds) {
    if (m_def.conferir)
      m_def.conferir(ds);
    TNField& id = ds.FieldByName(m_def.chave);
    // The key is drawn only after conferir has run, so a refused row uses no generator value.
    if (id.IsNull())
      id.setValue(DataServices(m_db).Get_Id(m_def.gerador));
    antesDeGravar(ds);
  };
  m_ds->DataSetProvider().BeforeUpdateRecord = [this](TNDataSet&, const TNDelta& delta, UpdateKind kind,
                                                      bool& applied) { gravar(delta, kind, applied); };
}

RegistroMestre::~RegistroMestre() = default;

QVariant RegistroMestre::chave() const {
  return m_ds->Active() && !m_ds->IsEmpty() ? m_ds->FieldByName(m_def.chave).Value() : QVariant();
}

void RegistroMestre::gravar(const TNDelta& delta, UpdateKind kind, bool& applied) {
  applied = true;
  Transaction t(m_db);
  // Child rows go first: for example, a filho "RelCliProd.Cli_Id" runs "delete from RelCliProd
  // where Cli_Id = ?" with the deleted row's key. t.commit() is reached only when every statement
  // returned without throwing.
  if (kind == UpdateKind::Delete) {
    const QVariant id = ValorAtual(delta.FieldByName(m_def.chave));
    for (const QString& filho : m_def.filhos) {
      QSqlQuery q(m_db);
      // Table and column names come from the program, the key is bound.
      Sql::execOrThrow(
          q,
          QStringLiteral("delete from %1 where %2 = ?").arg(filho.section('.', 0, 0), filho.section('.', 1)),
          {id});
    }
  }
  TNSQLUpdate upd;
  upd.SetSimpleDataSet(m_ds.get());
  upd.TableName = m_def.tabela;
  upd.setFieldNames(m_colunas.join(QLatin1Char(';')));
  AplicarNSQLUpdate(kind, delta, upd, true);
  t.commit();
}

} // namespace qv
