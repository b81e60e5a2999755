/*
 * Looks up the services registered by type, and finds a widget's context by walking up its parent
 * chain.
 */
#include "framework/TNContexto.h"

#include "framework/NdlgBaseFicha.h"

#include <QWidget>

namespace qv {

TNContexto::TNContexto(std::function<QSqlDatabase()> conexao, TNDBDic& dic, Prompter& prompter)
    : m_conexao(std::move(conexao)), m_dic(dic), m_prompter(prompter) {}

void* TNContexto::buscar(std::type_index tipo) const {
  const auto it = m_servicos.find(tipo);
  // An unregistered type throws and names the type, so the missing start-up registration can be
  // seen.
  if (it == m_servicos.end())
    throw EInvalidOperation(QStringLiteral("Serviço não registrado no início do programa: %1")
                                .arg(QString::fromLatin1(tipo.name())));
  return it->second;
}

const TNContexto& ContextoDe(const QWidget* widget) {
  // The first window up the chain that carries a context wins, so a dialog with its own context
  // hides its parent's.
  for (const QWidget* w = widget; w; w = w->parentWidget())
    if (const auto* c = dynamic_cast<const TNComContexto*>(w))
      return c->contexto();
  throw EInvalidOperation(QStringLiteral("Janela sem contexto do programa."));
}

} // namespace qv
