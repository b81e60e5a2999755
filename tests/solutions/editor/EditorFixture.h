#pragma once

#include "../../framework/recordform/ModalDriver.h"
#include "ContextoTeste.h"
#include "DbFixture.h"
#include "data/EUserException.h"
#include "data/NDBDic.h"
#include "data/ScriptedPrompter.h"
#include "engine/choice/BackendChoice.h"
#include "frame/SqlTrace.h"
#include "solutions/ui/AmbienteSolucoes.h"
#include "solutions/ui/TfchForm.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

namespace qv::test {

// Runs a step inside a dialog: an error there must fail the test, not reach Qt's loop.
inline void protegido(const std::function<void()>& fn) {
  try {
    fn();
  } catch (const EUserException& e) {
    ADD_FAILURE() << "EUserException: " << e.message().toStdString();
  } catch (const EDatabaseError& e) {
    ADD_FAILURE() << "EDatabaseError: " << e.message().toStdString();
  } catch (const std::exception& e) {
    ADD_FAILURE() << e.what();
  }
}

// Runs fn on the next editor shown, failing the test on an error inside it.
inline void noEditor(const std::function<void(TfchForm*)>& fn) {
  quandoModalDe<TfchForm>([fn](TfchForm* f) { protegido([&] { fn(f); }); });
}

// The demo database with a context for the solution windows pointed at it, the chosen
// optimiser and a scripted prompter.
class EditorFixture {
public:
  explicit EditorFixture(const char* backend = "glpk")
      : m_backend(makeBackend(backend)),
        m_ambiente{*m_backend, m_db.folder() + QStringLiteral("/temp/"), [] { return 5.2; }} {
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    m_contexto.ctx.registrar(m_ambiente);
  }

  const TNContexto& ctx() const { return m_contexto.ctx; }
  TfchFormClass ficha() const { return TfchFormClass(m_contexto.ctx); }

  QSqlDatabase db() const { return m_db.db(); }
  QVariant scalar(const QString& sql, const QVariantList& values = {}) const {
    QSqlQuery q(m_db.db());
    Sql::execOrThrow(q, sql, values);
    return q.next() ? q.value(0) : QVariant();
  }
  int count(const QString& sql, const QVariantList& values = {}) const { return scalar(sql, values).toInt(); }

  // Opens the editor on an existing solution for editing and runs fn while it shows.
  TCadRet editar(int formId, const std::function<void(TfchForm*)>& fn) {
    noEditor([fn](TfchForm* f) {
      fn(f);
      if (f->isVisible())
        f->done(QDialog::Rejected);
    });
    return ficha().exbEdt(QStringLiteral("Form_Id"), formId, {}, QVariant(), QStringLiteral("Form_Id"));
  }

  FreshDatabase m_db{true};
  ContextoTeste m_contexto{m_db.db()};
  TNDBDic& m_dic = m_contexto.dic;
  ScriptedPrompter& m_prompter = m_contexto.prompter;
  std::unique_ptr<SolverBackend> m_backend;
  AmbienteSolucoes m_ambiente;
};

// The row of a dataset whose field holds the value.
inline int linhaDe(const TNDataSet& ds, const char* field, const QVariant& value) {
  const int c = ds.fieldIndex(QLatin1String(field));
  for (int r = 0; r < ds.RecordCount(); ++r)
    if (ds.valueAt(r, c) == value)
      return r;
  return -1;
}

// Types a value into a grid cell through its model, as an edit of the cell does.
inline bool digitarCelula(TNDataSetModel& model, int row, const char* field, const QString& text) {
  return model.setData(model.index(row, model.columnOfField(QLatin1String(field))), text, Qt::EditRole);
}

} // namespace qv::test
