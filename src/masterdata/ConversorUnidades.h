#pragma once

#include "framework/NDataSet.h"

#include <memory>

namespace qv {

// The unit conversion table: fourteen fixed rows (each conversion and its reverse), in
// memory only. The user types ORIGEM_VALOR in a row and reads DEST_VALOR = value × factor;
// nothing else can be changed, and rows can be neither added nor removed.
class ConversorUnidades {
public:
  ConversorUnidades();
  ~ConversorUnidades();
  ConversorUnidades(const ConversorUnidades&) = delete;
  ConversorUnidades& operator=(const ConversorUnidades&) = delete;

  TNDataSet& cds() const { return *m_ds; }
  int linha(const QString& origem, const QString& destino) const;
  // Types a value into a row (NULL clears it).
  void digitar(int row, const QVariant& valor);
  // The current row's result after a value still being typed is kept; NULL when none.
  QVariant resultadoAtual();

private:
  std::unique_ptr<TNDataSet> m_ds;
  bool m_protegido = false;
};

} // namespace qv
