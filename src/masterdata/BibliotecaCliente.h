#pragma once

#include "masterdata/LinhasDetalhe.h"
#include "masterdata/PrecoBibliotecaCliente.h"

#include <optional>

namespace qv {

// A client's library of raw materials with the client's own terms and selling prices:
// one row per raw material under one heading row per group, in group order. A saved row
// is written at once in its own transaction; a change of its cost or currency reprices it
// and marks the client's solutions holding that raw material as not up to date (other
// terms leave them so). Rows are neither added nor removed here: the library's membership
// is the selection's.
class BibliotecaCliente : public LinhasDetalhe {
public:
  static constexpr double kCustoMax = 1e9; // per tonne, as the main library's
  static constexpr double kUsoMax = 100;

  explicit BibliotecaCliente(QSqlDatabase db);

  // Reads the client's library and prices it with the client's terms.
  void Abrir(int cliId, const PrecoBibliotecaCliente& preco);
  // Reprices every raw material with the client's (new) terms; only rows whose price
  // changes are written.
  void Calcular_Precos(const PrecoBibliotecaCliente& preco);

  TNSimpleDataSet& sdRCP() const { return sd(); }
  int cliId() const { return m_cliId; }
  bool cabecalho(int row) const;
  // The row of a raw material; -1 when it is not in the library.
  int linhaProd(int prodId) const;
  // Types a value into a row and saves the row (which writes it).
  void definir(int row, const QString& campo, const QVariant& valor) { alterar(row, campo, valor); }
  // Sets a "T"/"F" column on every raw material, one row at a time.
  void marcarTodos(const QString& campo, bool marcar);
  // Raw materials alone, by name, or (off) under their group headings.
  void ocultarGrupos(bool ocultar);

private:
  void antesDeGravar(TNDataSet& ds);
  void precificar(TNDataSet& ds);
  void gravar(const TNDelta& delta, bool& applied);

  int m_cliId = 0;
  std::optional<PrecoBibliotecaCliente> m_preco;
};

} // namespace qv
