#pragma once

#include "masterdata/RegistroMestre.h"

namespace qv {

// A nutrient: a new one is neither obligatory nor standard.
class CadastroNutr : public RegistroMestre {
public:
  explicit CadastroNutr(QSqlDatabase db);

protected:
  void aposAbrir(TNDataSet& ds) override;
};

// A nutrient group with its display colour.
class CadastroGrpNutr : public RegistroMestre {
public:
  explicit CadastroGrpNutr(QSqlDatabase db);
};

// A stored colour (blue-green-red bytes, red lowest) as "$" and at least six hex digits:
// an orange of red FF, green 80, blue 00 reads "$0080FF".
QString TextoCor(const QVariant& cor);
// Typed colour text: an integer, hexadecimal after a leading "$"; anything else throws
// EUserException.
QVariant CorDoTexto(const QString& texto);

} // namespace qv
