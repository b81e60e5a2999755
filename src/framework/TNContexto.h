#pragma once

#include <QByteArray>
#include <QSqlDatabase>
#include <functional>
#include <map>
#include <typeindex>

class QWidget;

namespace qv {

class Prompter;
class TNDBDic;
class TNdlgLista;

// What every window of one running program reaches: the data module's connection, its
// dictionary and the one prompter, and the services the subsystems above the framework
// register (the solution windows' optimiser and folders, ...). The start-up composes it
// once; each form, list and dialog is given it when it is made, so none can be built
// without the program's prompter and dictionary.
class TNContexto {
public:
  TNContexto(std::function<QSqlDatabase()> conexao, TNDBDic& dic, Prompter& prompter);
  TNContexto(const TNContexto&) = delete;
  TNContexto& operator=(const TNContexto&) = delete;

  QSqlDatabase conexao() const { return m_conexao(); }
  TNDBDic& dic() const { return m_dic; }
  Prompter& prompter() const { return m_prompter; }

  // SHA-256 (hex) of the list form's spreadsheet access code.
  QByteArray chavePlanilha;
  // The export the list's hidden spreadsheet button runs; without it the button stays hidden.
  std::function<void(TNdlgLista&)> exportarPlanilha;

  // A subsystem's service, one per type; the caller keeps it alive while the context is used.
  template <class T> void registrar(T& servico) { m_servicos[std::type_index(typeid(T))] = &servico; }
  // Throws EInvalidOperation when the start-up registered none: a window that needs it
  // must not open half-wired.
  template <class T> T& servico() const { return *static_cast<T*>(buscar(std::type_index(typeid(T)))); }

private:
  void* buscar(std::type_index tipo) const;

  std::function<QSqlDatabase()> m_conexao;
  TNDBDic& m_dic;
  Prompter& m_prompter;
  std::map<std::type_index, void*> m_servicos;
};

// The context of the window a widget sits in (its own, or its nearest enclosing form,
// list or dialog's); throws EInvalidOperation when the widget is in none.
const TNContexto& ContextoDe(const QWidget* widget);

// Windows that carry a context; ContextoDe finds them among a widget's parents.
class TNComContexto {
public:
  explicit TNComContexto(const TNContexto& ctx) : m_ctx(ctx) {}
  virtual ~TNComContexto() = default;
  const TNContexto& contexto() const { return m_ctx; }

private:
  const TNContexto& m_ctx;
};

} // namespace qv
