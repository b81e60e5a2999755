#pragma once

// Opening one client's record form from the client list, as a user does.
#include "ProgramFixture.h"

#include "masterdata/ui/TfchCli.h"
#include "masterdata/ui/TlstCli.h"

namespace qv::test {

// Opens the client list, the client named and runs `agir` on its form, then closes all.
inline void naFichaDoCliente(Programa& p, const QString& nome, std::function<void(TfchCli*)> agir) {
  aoMostrar<TlstCli>([&p, nome, agir](TlstCli* l) {
    EXPECT_EQ(l->windowTitle(), "Cadastro de Clientes / Grupos de Soluções");
    EXPECT_TRUE(l->cdsMestre->Locate("CLI_NOME", {nome}));
    aoMostrar<TfchCli>([agir](TfchCli* f) {
      agir(f);
      if (f->isVisible())
        f->done(QDialog::Rejected);
    });
    l->btnEdt->click();
    l->reject();
  });
  p.comando("actCli");
}

} // namespace qv::test
