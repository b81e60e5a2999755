#pragma once

#include "data/NDBDic.h"
#include "data/ScriptedPrompter.h"
#include "frame/Settings.h"
#include "framework/TNContexto.h"

#include <QSqlDatabase>

namespace qv::test {

// The context a window of these fixture tests is given: a connection of the test's own,
// the program's dictionary (built as the data module builds it) and a scripted prompter.
// Tests of the program as users run it build the real application instead.
struct ContextoTeste {
  explicit ContextoTeste(std::function<QSqlDatabase()> conexao) : ctx(std::move(conexao), dic, prompter) {
    InicializarDicionario(dic);
    ctx.chavePlanilha = Settings::kChavePlanilhaPadrao;
  }
  explicit ContextoTeste(const QSqlDatabase& db) : ContextoTeste([db] { return db; }) {}

  TNDBDic dic;
  ScriptedPrompter prompter;
  TNContexto ctx;
};

} // namespace qv::test
