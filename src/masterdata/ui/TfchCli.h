#pragma once

#include "framework/NDBControls.h"
#include "framework/NdlgFicha.h"

#include <memory>

class QPushButton;

namespace qv {

class CadastroCli;
class PaginaBibliotecaCli;
class PaginaDependente;

// A client, which is also the folder of its solutions: its data, contacts, solutions and
// its own library of raw materials with the price terms that turn their costs into prices.
class TfchCli : public TNdlgFichaPags {
  Q_OBJECT
public:
  explicit TfchCli(const TNContexto& ctx);
  ~TfchCli() override;

  TNSimpleDataSet* sdCli;
  TNDBEdit *edtNome, *edtCod, *edtRS;
  PaginaDependente* pgCont;
  PaginaDependente* pgForm;
  PaginaBibliotecaCli* pgProd;
  QPushButton *btnClonarForm, *btnAtualizarTodas, *btnMultiComandos;

  // The commands of the solutions page.
  void ClonarFormulacao();
  void AtualizarTodas();
  void MultiComandos();

private:
  void formatarMestre(TNDataSet& ds);
  // A solution changed under this client: the client list must be read again too.
  void solucoesMudaram();

  std::unique_ptr<CadastroCli> m_cad;
};

class TfchCliClass : public TNFichaClass<TfchCli> {
public:
  using TNFichaClass::TNFichaClass;
  static const QString kSqlLista;
  QString DefaultKeyFields() const override { return QStringLiteral("Cli_Id"); }
  void List() const override;
};

} // namespace qv
