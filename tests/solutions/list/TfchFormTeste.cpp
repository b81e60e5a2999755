/*
 * Builds a minimal record form for the list tests: a dataset reading one solution's id and name by
 * key, updated by key only, and one edit bound to the name.
 */
#include "TfchFormTeste.h"

#include <QVBoxLayout>

using namespace qv;

TfchFormTeste::TfchFormTeste(const TNContexto& ctx) : TNdlgFicha(ctx) {
  setWindowTitle("Solução");
  sdForm = new TNSimpleDataSet(ctx.conexao(), this);
  sdForm->setCommandText("select Form_Id, Form_Nome from Form where Form_Id = :Form_Id");
  sdForm->DataSetProvider().UpdateMode = TNUpdateMode::WhereKeyOnly;
  BindMestre(*sdForm);
  edtNome = new TNDBEdit(this);
  corpo->addWidget(edtNome);
  edtNome->bind(dtsMestre, "FORM_NOME");
}
