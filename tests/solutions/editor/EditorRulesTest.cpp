// The editor's rules on the demo solutions: requirement tolerance display, the rule
// list's warnings, the exchange-rate limits, names and codes, the mark-all menus, the
// composition panel, and what a new solution receives.
#include "EditorFixture.h"

#include "data/EUserException.h"
#include "solutions/DocRows.h"
#include "solutions/ui/TdlgSelTipForm.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <algorithm>

using namespace qv;
using namespace qv::test;
using rows::cur;

namespace {

constexpr int kForm1 = 1; // "04-14-08", client 1, code "041408", blend

// Returns the message of an EUserException thrown by fn, or an empty string when fn returns
// normally; any other exception passes through.
QString mensagemDe(const std::function<void()>& fn) {
  try {
    fn();
  } catch (const EUserException& e) {
    return e.message();
  }
  return {};
}

// With a tolerance figure of 2, a minimum of 10 and no maximum, the shown maximum is "* 12". The
// tolerance switched off, or no minimum, shows nothing. A maximum that is given (15) is shown as
// it stands.
TEST(EditorRules, ToleranceShowsTheMaximumTheOptimiserWillApply) {
  EditorFixture fx;
  const struct {
    const char* tol;
    const char* min;
    const char* max;
    const char* shown;
  } cases[] = {
      {"T", "10", "", "* 12"},
      {"F", "10", "", ""},
      {"T", "", "", ""},
      {"T", "10", "15", "15"},
  };
  fx.editar(kForm1, [&](TfchForm* f) {
    f->pgc->setCurrentWidget(f->tsNutr);
    TNDataSet& form = f->doc().sdForm();
    TNDataSet& n = f->doc().sdRFN();
    for (const auto& c : cases) {
      // The first case finds the solution in Browse; later ones may find it already in Edit, and
      // Edit is called only when needed.
      if (form.State() == TNDataSetState::Browse)
        form.Edit();
      form.FieldByName("FORM_TOLNUTR").setValue(c.tol);
      form.FieldByName("FORM_TOLNUTR_MINMAX").setValue(2.0);
      const int r = linhaDe(n, "NUTR_ID", 4);
      ASSERT_GE(r, 0);
      // Each case writes both bounds, an empty text clearing one, so a bound left by the previous
      // case does not carry into the next.
      digitarCelula(*f->mdlNutr, r, "RELFORMNUTR_MAX", c.max);
      digitarCelula(*f->mdlNutr, r, "RELFORMNUTR_MIN", c.min);
      EXPECT_EQ(f->TextoMaximo(linhaDe(n, "NUTR_ID", 4)), c.shown) << c.tol << " " << c.min << " " << c.max;
    }
  });
}

TEST(EditorRules, RequirementBoundsAreCheckedBeforeTheRowIsWritten) {
  EditorFixture fx;
  fx.editar(kForm1, [&](TfchForm* f) {
    f->pgc->setCurrentWidget(f->tsNutr);
    TNDataSet& n = f->doc().sdRFN();
    const int r = linhaDe(n, "NUTR_ID", 5);
    // A minimum of 3 is accepted, and a maximum of 2 below it is then refused while the row stays
    // in Edit with the typed values.
    EXPECT_TRUE(digitarCelula(*f->mdlNutr, r, "RELFORMNUTR_MIN", "3"));
    EXPECT_FALSE(digitarCelula(*f->mdlNutr, r, "RELFORMNUTR_MAX", "2"));
    EXPECT_EQ(n.State(), TNDataSetState::Edit); // the typed row stays for correction
    ASSERT_FALSE(fx.m_prompter.shown().isEmpty());
    EXPECT_EQ(fx.m_prompter.shown().back().text,
              "Valor da restrição minima não pode ser superior a restrição máxima.");
    // Esc in the grid drops the typed row; Enter saves a row being edited.
    f->grdNutr->setFocus();
    QTest::keyClick(f->grdNutr, Qt::Key_Escape);
    EXPECT_EQ(n.State(), TNDataSetState::Browse);
    n.Edit();
    n.FieldByName("RELFORMNUTR_MIN").setValue(4);
    // Return posts the row: the dataset is back in Browse and the table already holds the new
    // minimum of 4.
    QTest::keyClick(f->grdNutr, Qt::Key_Return);
    EXPECT_EQ(n.State(), TNDataSetState::Browse);
    EXPECT_EQ(
        fx.scalar("select RelFormNutr_Min from RelFormNutr where Form_Id = 1 and Nutr_Id = 5").toDouble(),
        4.0);
    EXPECT_TRUE(digitarCelula(*f->mdlNutr, r, "RELFORMNUTR_MIN", ""));
    EXPECT_TRUE(digitarCelula(*f->mdlNutr, r, "RELFORMNUTR_MAX", "0"));
  });
  // The editor is closed with Rejected, yet the null minimum and the maximum of 0 posted from the
  // grid stay in the table.
  EXPECT_EQ(fx.scalar("select RelFormNutr_Max from RelFormNutr where Form_Id = 1 and Nutr_Id = 5").toDouble(),
            0.0);
  EXPECT_TRUE(
      fx.scalar("select RelFormNutr_Min from RelFormNutr where Form_Id = 1 and Nutr_Id = 5").isNull());
}

TEST(EditorRules, MinimumAboveMaximumIsRedAndCountedWhenBothAreGiven) {
  EditorFixture fx;
  fx.editar(kForm1, [&](TfchForm* f) {
    f->pgc->setCurrentWidget(f->tsProd);
    TNDataSet& p = f->doc().cdsRFP();
    QList<int> prods;
    // Takes the first two raw-material rows in list order. The test needs both and asserts it
    // found them.
    for (int r = 0; r < p.RecordCount() && prods.size() < 2; ++r)
      if (rows::ehProd(p, r))
        prods << rows::inteiro(p, r, "PROD_ID");
    ASSERT_EQ(prods.size(), 2);
    // Looks each row up by PROD_ID on every call instead of keeping row numbers.
    const auto celula = [&](int prod, const char* field) {
      return f->mdlProd->index(linhaDe(p, "PROD_ID", prod), f->mdlProd->columnOfField(field));
    };
    // The first raw material gets 40 as its maximum and 60 as its minimum. The second gets no
    // maximum and a minimum of 150.
    digitarCelula(*f->mdlProd, linhaDe(p, "PROD_ID", prods[0]), "RELFORMPROD_MAX", "40");
    digitarCelula(*f->mdlProd, linhaDe(p, "PROD_ID", prods[0]), "RELFORMPROD_MIN", "60");
    digitarCelula(*f->mdlProd, linhaDe(p, "PROD_ID", prods[1]), "RELFORMPROD_MAX", "");
    digitarCelula(*f->mdlProd, linhaDe(p, "PROD_ID", prods[1]), "RELFORMPROD_MIN", "150");
    for (int prod : prods)
      for (const char* fld : {"RELFORMPROD_MIN", "RELFORMPROD_MAX"}) {
        const TNConfig::CellStyle s = f->grdProd->cellStyle(celula(prod, fld));
        EXPECT_EQ(s.font.color, QColor(Qt::red)) << prod << fld;
        EXPECT_TRUE(s.font.font.bold());
      }
    // All four cells are red and bold, yet the count is 1: only the first row, with both bounds
    // given and the minimum above the maximum, is counted.
    EXPECT_EQ(f->ContarAvisos(), 1);
    EXPECT_FALSE(f->pnlAviso->isHidden());
    EXPECT_EQ(f->lblAviso->text(), "Restrição de mínimo maior que restrição de máximo (1)");
    // A minimum sets "Restr" and the status goes back to not calculated.
    EXPECT_EQ(
        p.valueAt(linhaDe(p, "PROD_ID", prods[0]), p.fieldIndex("RELFORMPROD_RESTR")).toString().trimmed(),
        "T");
    EXPECT_EQ(f->doc().status(), 0);
    // "Ocultar Grupos" lists the raw materials alone, by name; released, the headings return.
    const int total = p.RecordCount();
    // While checked, the list holds only raw-material rows in case-insensitive name order.
    // Released, it returns to the same row count with a heading in row 0.
    f->btnOcultarGrupos->setChecked(true);
    QStringList nomes;
    for (int r = 0; r < p.RecordCount(); ++r) {
      EXPECT_TRUE(rows::ehProd(p, r));
      nomes << p.valueAt(r, p.fieldIndex("PROD_NOME")).toString();
    }
    QStringList ordenados = nomes;
    std::sort(ordenados.begin(), ordenados.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    EXPECT_EQ(nomes, ordenados);
    f->btnOcultarGrupos->setChecked(false);
    EXPECT_EQ(p.RecordCount(), total);
    EXPECT_FALSE(rows::ehProd(p, 0));
  });
}

TEST(EditorRules, ExchangeRateNameAndCode) {
  EditorFixture fx;
  fx.editar(kForm1, [&](TfchForm* f) {
    TNField& cot = f->doc().sdForm().FieldByName("FORM_COTDOLAR");
    // 10 is accepted and 10,01 refused, so the upper limit falls between them. After the refusal
    // the field still holds 10.
    EXPECT_EQ(mensagemDe([&] { cot.setText("0,0099"); }), "Cotação do dólar não pode ser inferior a 0,01.");
    EXPECT_NO_THROW(cot.setText("10"));
    EXPECT_DOUBLE_EQ(cot.AsFloat(), 10.0);
    EXPECT_ANY_THROW(cot.setText("10,01"));
    EXPECT_DOUBLE_EQ(cot.AsFloat(), 10.0);
    // A name used by another client's solution is refused here.
    TNField& nome = f->doc().sdForm().FieldByName("FORM_NOME");
    // "10-10-10" is held by another client's solution and is refused, while the solution's own
    // name is accepted.
    EXPECT_EQ(mensagemDe([&] { nome.setValue("10-10-10"); }),
              "Formulação com o nome '10-10-10' já cadastrada.");
    EXPECT_NO_THROW(nome.setValue("04-14-08"));
    f->doc().sdForm().Cancel();
  });

  const struct {
    int cli;
    const char* cod;
    bool aceito;
  } cases[] = {{1, "082816", false}, {2, "082816", true}, {1, "", true}, {1, "novo1", true}};
  int k = 0;
  for (const auto& c : cases) {
    // Each case saves under its own name, so counting rows by that name tells whether that case
    // was stored.
    const QString nome = QStringLiteral("Código %1").arg(++k);
    fx.m_prompter.clearShown();
    // Registered before exbInc, so it runs on the new-solution editor opened just below. Ok then
    // tries to save the row.
    noEditor([&](TfchForm* f) {
      f->doc().sdForm().FieldByName("FORM_NOME").setValue(nome);
      f->doc().sdForm().FieldByName("FORM_COD").setText(c.cod);
      f->btnOk->click();
    });
    fx.ficha().exbInc("Cli_Id; Form_Tipo", QVariantList{c.cli, 0}, "Form_Id");
    EXPECT_EQ(fx.count("select count(*) from Form where Form_Nome = ?", {nome}), c.aceito ? 1 : 0) << c.cod;
    if (!c.aceito)
      EXPECT_TRUE(!fx.m_prompter.shown().isEmpty() &&
                  fx.m_prompter.shown().back().text ==
                      "Código de Formulação duplicada para este cliente. Use um código diferente.");
  }
  // Codes are kept in upper case.
  EXPECT_EQ(fx.scalar("select Form_Cod from Form where Form_Nome = 'Código 4'").toString(), "NOVO1");
}

TEST(EditorRules, MarkAllOnOptionalKeepsTheStatusAndOnRestrResetsIt) {
  EditorFixture fx;
  // Starts from status 1 so the test can see which of the two mark-all calls resets it.
  fx.scalar("update Form set Form_OtimizStatus = 1 where Form_Id = 1");
  fx.editar(kForm1, [&](TfchForm* f) {
    f->pgc->setCurrentWidget(f->tsProd);
    f->MarcarTodos("RELFORMPROD_OPC", true);
    EXPECT_EQ(f->doc().status(), 1);
    f->MarcarTodos("RELFORMPROD_RESTR", false);
    EXPECT_EQ(f->doc().status(), 0);
    f->btnOk->click();
  });
  // After Ok, every raw-material row of solution 1 holds Opc 'T' and Restr 'F', and the stored
  // status is 0.
  EXPECT_EQ(fx.count("select count(*) from RelFormProd where Form_Id = 1 and RelFormProd_Opc <> 'T'"), 0);
  EXPECT_EQ(fx.count("select count(*) from RelFormProd where Form_Id = 1 and RelFormProd_Restr <> 'F'"), 0);
  EXPECT_EQ(fx.count("select Form_OtimizStatus from Form where Form_Id = 1"), 0);
}

TEST(EditorRules, CompositionTypedAsZeroRemovesTheRowAndTypingAgainBringsItBack) {
  EditorFixture fx;
  // The first raw material, by Prod_Id, that has a composition row for nutrient 1 in solution 1.
  const int prod = fx.count("select first 1 Prod_Id from RelFormProdNutr where Form_Id = 1 and Nutr_Id = 1 "
                            "order by Prod_Id");
  ASSERT_GT(prod, 0);
  const QString conta =
      "select count(*) from RelFormProdNutr where Form_Id = 1 and Prod_Id = ? and Nutr_Id = 1";
  fx.editar(kForm1, [&](TfchForm* f) {
    f->pgc->setCurrentWidget(f->tsProd);
    TNDataSet& p = f->doc().cdsRFP();
    // The current product row is set to that raw material before the composition panel's rows are
    // read.
    p.MoveTo(linhaDe(p, "PROD_ID", prod));
    TNDataSet& comp = f->views().sdRFPN();
    ASSERT_TRUE(comp.Active());
    const int r = linhaDe(comp, "NUTR_ID", 1);
    ASSERT_GE(r, 0);
    // Typing 0 deletes the composition row from the table at once, and typing 7,5 inserts it again
    // with that content.
    EXPECT_TRUE(digitarCelula(*f->mdlRFPN, r, "RELFORMPRODNUTR_QT", "0"));
    EXPECT_EQ(fx.count(conta, {prod}), 0);
    EXPECT_TRUE(digitarCelula(*f->mdlRFPN, r, "RELFORMPRODNUTR_QT", "7,5"));
    EXPECT_EQ(fx.count(conta, {prod}), 1);
    EXPECT_DOUBLE_EQ(f->doc().conteudo(prod, 1), 7.5);
    // A composition typed here leaves FORM_CLIPRODATUAL at "F".
    EXPECT_EQ(cur(f->doc().sdForm(), "FORM_CLIPRODATUAL").toString().trimmed(), "F");
    // Rows of the panel neither come nor go by hand.
    EXPECT_ANY_THROW(comp.Append());
    // Nor does a raw material hold more of a nutrient than its unit allows: told once, nothing stored.
    comp.Cancel();
    fx.m_prompter.clearShown();
    // 250 is outside the 0 to 100 range for a percentage unit, so it is refused with one message
    // and the content stays 7.5.
    EXPECT_FALSE(digitarCelula(*f->mdlRFPN, r, "RELFORMPRODNUTR_QT", "250"));
    ASSERT_EQ(fx.m_prompter.shown().size(), 1);
    EXPECT_TRUE(fx.m_prompter.shown().back().text.endsWith("Em % o intervalo permitido é de 0 a 100."))
        << fx.m_prompter.shown().back().text.toStdString();
    // Drops the refused edit, so the dataset returns to the stored 7.5.
    comp.Cancel();
    EXPECT_DOUBLE_EQ(f->doc().conteudo(prod, 1), 7.5);
  });
  EXPECT_DOUBLE_EQ(
      fx.scalar("select RelFormProdNutr_Qt from RelFormProdNutr where Form_Id = 1 and Prod_Id = " +
                QString::number(prod) + " and Nutr_Id = 1")
          .toDouble(),
      7.5);
}

TEST(EditorRules, InfeasibleSolutionOnAHiddenEditorIsMarkedWithoutAMessage) {
  EditorFixture fx;
  // A required minimum of 90 for nutrient 1 leaves no feasible blend for solution 1.
  fx.scalar("update RelFormNutr set RelFormNutr_Restr = 'T', RelFormNutr_Min = 90 where Form_Id = 1 and "
            "Nutr_Id = 1");
  // Builds the editor without showing it. The master and detail datasets are then opened by hand
  // in this order before optimising.
  const auto form = fx.ficha().Create();
  auto* f = static_cast<TfchForm*>(form.get());
  f->PrepararDataSet(TDBFormAction::faEdt, "Form_Id", kForm1);
  f->mestre()->Open();
  f->doc().AbrirDetalhes();
  EXPECT_FALSE(f->Otimizar());
  // The infeasible result is stored as status 3, and no prompter message is shown since the editor
  // is hidden.
  EXPECT_EQ(fx.count("select Form_OtimizStatus from Form where Form_Id = 1"), 3);
  EXPECT_TRUE(fx.m_prompter.shown().isEmpty());
}

TEST(EditorRules, NewFertilisationPlanHasNoMaximumsAndNoResultsYet) {
  EditorFixture fx;
  int linhasSol = -1, linhasAnl = -1;
  noEditor([&](TfchForm* f) {
    // A new plan starts uncalculated, with the configured rate of 5.2, the default user and the
    // client's margin of 12.
    EXPECT_EQ(f->lblCusto->text(), "Custo ($)");
    EXPECT_EQ(cur(f->doc().sdForm(), "FORM_OTIMIZSTATUS").toInt(), 0);
    EXPECT_DOUBLE_EQ(cur(f->doc().sdForm(), "FORM_COTDOLAR").toDouble(), 5.2);
    EXPECT_EQ(cur(f->doc().sdForm(), "USR_ID").toInt(),
              fx.count("select Usr_Id from Usr where Usr_Padrao = 'T'"));
    // The client's price terms come with the client.
    EXPECT_DOUBLE_EQ(cur(f->doc().sdForm(), "FORM_PRODS_MARGEM").toDouble(), 12.0);
    // The user list shows name, company and the default mark.
    TNDataSetModel usrModel(*f->lkpUsr->GridDataSet());
    QStringList titulos;
    for (int c = 0; c < usrModel.columnCount(); ++c)
      titulos << usrModel.headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(titulos, QStringList({"Usuário", "Empresa", "Padrão"}));
    const QString padrao = usrModel.data(usrModel.index(0, 2)).toString();
    EXPECT_TRUE(padrao == "Sim" || padrao == "Não") << padrao.toStdString();
    f->doc().sdForm().FieldByName("FORM_NOME").setValue("Plano novo");
    f->pgc->setCurrentWidget(f->tsSol);
    // -1 stands for a grid without a model, so the expected 0 needs a model that has no rows.
    linhasSol = f->grdSolRFP->model() ? f->grdSolRFP->model()->rowCount() : -1;
    f->pgc->setCurrentWidget(f->tsAnl);
    linhasAnl = f->grdAnl->model() ? f->grdAnl->model()->rowCount() : -1;
    f->btnOk->click();
  });
  // Form_Tipo 1 in the given values makes the new solution a plan. After Ok it must have
  // raw-material rows with no maximum, plus requirement rows.
  fx.ficha().exbInc("Cli_Id; Form_Tipo", QVariantList{1, 1}, "Form_Id");
  const int id = fx.count("select Form_Id from Form where Form_Nome = 'Plano novo'");
  ASSERT_GT(id, 0);
  EXPECT_EQ(fx.count("select Form_Tipo from Form where Form_Id = ?", {id}), 1);
  EXPECT_GT(fx.count("select count(*) from RelFormProd where Form_Id = ?", {id}), 0);
  EXPECT_EQ(
      fx.count("select count(*) from RelFormProd where Form_Id = ? and RelFormProd_Max is not null", {id}),
      0);
  EXPECT_GT(fx.count("select count(*) from RelFormNutr where Form_Id = ?", {id}), 0);
  EXPECT_EQ(linhasSol, 0);
  EXPECT_EQ(linhasAnl, 0);
}

TEST(EditorRules, NewSolutionAsksItsTypeUnlessTheCallerGaveIt) {
  const struct {
    QString fields;
    QVariant values;
    QString camposDepois;
    QVariantList valoresDepois;
  } cases[] = {
      {"", QVariant(), "Form_Tipo", {1}},
      {"Cli_Id", 2, "Cli_Id; Form_Tipo", {2, 1}},
      {"Cli_Id; Usr_Id", QVariantList{2, 1}, "Cli_Id; Usr_Id; Form_Tipo", {2, 1, 1}},
  };
  // AcrescentarTipo appends "Form_Tipo" to the field list and the type to the values. A lone value
  // such as 2 becomes the list {2, 1}, and an empty field list becomes just "Form_Tipo".
  for (const auto& c : cases) {
    QString f = c.fields;
    QVariant v = c.values;
    TfchFormClass::AcrescentarTipo(f, v, 1);
    EXPECT_EQ(f, c.camposDepois);
    EXPECT_EQ(v.toList(), c.valoresDepois);
  }

  EditorFixture fx;
  // Cancelling the type dialog creates nothing.
  quandoModalDe<TdlgSelTipForm>([](TdlgSelTipForm* d) { d->reject(); });
  // Only Cli_Id is given, so the type dialog appears. Rejecting it ends with faCon and no
  // solution.
  EXPECT_EQ(fx.ficha().exbInc("Cli_Id", 1, "Form_Id").DBAction, TDBFormAction::faCon);
  // Choosing "Adubação" opens the editor on a plan.
  int tipo = -1;
  quandoModalDe<TdlgSelTipForm>([&](TdlgSelTipForm* d) {
    d->done(TdlgSelTipForm::kResAdubacao);
    // Registered inside the type dialog's handler, so it applies to the editor opened after the
    // "Adubação" choice and records that solution's type.
    noEditor([&](TfchForm* f) { tipo = f->doc().tipo(); });
  });
  fx.ficha().exbInc("Cli_Id", 1, "Form_Id");
  EXPECT_EQ(tipo, 1);
}

} // namespace

namespace {

TEST(EditorRules, ARowThatCannotBeSavedStopsTheOptimisationAndAFailureKeepsThePageOpen) {
  EditorFixture fx;
  fx.editar(kForm1, [&](TfchForm* f) {
    f->pgc->setCurrentWidget(f->tsNutr);
    TNDataSet& n = f->doc().sdRFN();
    n.MoveTo(linhaDe(n, "NUTR_ID", 5));
    n.Edit();
    // A minimum of 3 above a maximum of 2, set directly on the dataset, makes the row unsavable.
    // Otimizar then stops with the bounds message and the status stays 0.
    n.FieldByName("RELFORMNUTR_MIN").setValue(3);
    n.FieldByName("RELFORMNUTR_MAX").setValue(2);
    EXPECT_FALSE(f->Otimizar());
    EXPECT_EQ(fx.m_prompter.shown().back().text,
              "Valor da restrição minima não pode ser superior a restrição máxima.");
    EXPECT_EQ(f->doc().status(), 0);
    n.Cancel();
  });
  // A margin without a price refuses the optimisation; the page shows its rows again.
  {
    // Optimises solution 1 outside the editor so stored results exist, and the results page has
    // rows when the editor opens next.
    SolutionDocument doc(fx.db(), fx.m_prompter);
    doc.setCotDolarConfig(5.2);
    doc.setDirTemp(fx.m_db.folder() + "/temp/");
    doc.Abrir(kForm1);
    ASSERT_TRUE(doc.Otimizar(*fx.m_backend));
  }
  // A margin of 100, set straight in the table, makes Otimizar throw EUserException.
  fx.scalar("update Form set Form_Prods_Margem = 100 where Form_Id = 1");
  fx.editar(kForm1, [&](TfchForm* f) {
    f->pgc->setCurrentWidget(f->tsSol);
    ASSERT_NE(f->grdSolRFP->model(), nullptr);
    const int linhas = f->grdSolRFP->model()->rowCount();
    EXPECT_GT(linhas, 0);
    EXPECT_THROW(f->Otimizar(), EUserException);
    ASSERT_NE(f->grdSolRFP->model(), nullptr);
    // After the failed optimisation the results grid keeps its model and the same row count as
    // before.
    EXPECT_EQ(f->grdSolRFP->model()->rowCount(), linhas);
  });
}

} // namespace
