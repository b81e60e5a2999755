#pragma once

#include "masterdata/RegistroMestre.h"

namespace qv {

// A client (or group of solutions): a unique code when it has one, price terms whose
// margin leaves a price, and a delete that takes its contacts along. A client with
// solutions or library rows is refused by the database; removing those too is the
// list's own question.
class CadastroCli : public RegistroMestre {
public:
  static constexpr const char* kMsgCodigoDuplicado =
      "Código de Cliente / Grupo de Soluções duplicado. Use um código diferente.";

  explicit CadastroCli(QSqlDatabase db);

  // What a client's deletion takes along besides its contacts.
  struct Dependentes {
    int formulacoes = 0;
    int produtos = 0; // rows of its library
    bool algum() const { return formulacoes > 0 || produtos > 0; }
  };
  static Dependentes dependentes(QSqlDatabase db, int cliId);
  // Why a client cannot be cloned under this name (empty when it can): an empty name or
  // one a client already has.
  static QString problemaNomeClone(QSqlDatabase db, const QString& nome);

protected:
  void antesDeGravar(TNDataSet& ds) override;
};

// A contact of a client.
class CadastroCliCont : public RegistroMestre {
public:
  explicit CadastroCliCont(QSqlDatabase db);
};

} // namespace qv
