// The supplier, user and company registers as users open them from the ribbon, with the
// real message boxes answered as a user answers them.
#include "ProgramFixture.h"

#include "../solutions/common/StoredSolution.h"

#include "framework/NDBControls.h"
#include "masterdata/RegrasEmpresa.h"
#include "masterdata/RegrasUsuario.h"
#include "masterdata/ui/TfchEmp.h"
#include "masterdata/ui/TfchForn.h"
#include "masterdata/ui/TfchUsr.h"
#include "solutions/ui/TfchForm.h"

#include <QPushButton>
#include <QTabWidget>
#include <QTest>

using namespace qv;
using namespace qv::test;

namespace {

class CadastrosNoPrograma : public ::testing::TestWithParam<const char*> {};

// Types into a box and leaves it. QTest types ASCII keys only: accented names arrive as
// the box's own edit signal, as typing sends it.
void digitar(QLineEdit* e, const QString& texto) {
  // setText alone does not emit textEdited, so both signals are sent by hand, as typing and
  // leaving the box would send them.
  e->setFocus();
  e->setText(texto);
  emit e->textEdited(e->text());
  emit e->editingFinished();
}

// Each page of a window at the window's minimum size, for a person to look at
// (QV_SCREENSHOT_DIR).
void fotografar(QDialog* w, const QString& nome) {
  // Without QV_SCREENSHOT_DIR nothing is resized or saved, so the tests behave the same with or
  // without it.
  const QString dir = qEnvironmentVariable("QV_SCREENSHOT_DIR");
  if (dir.isEmpty())
    return;
  w->resize(w->minimumSize());
  auto* fichaPags = qobject_cast<TNdlgFichaPags*>(w);
  // A window without pages is photographed once, as page 0.
  const int paginas = fichaPags ? fichaPags->pgc->count() : 1;
  for (int i = 0; i < paginas; ++i) {
    if (fichaPags)
      fichaPags->pgc->setCurrentIndex(i);
    // Processing events lets the resize and the page switch repaint before the grab.
    QApplication::processEvents();
    // Files are named name-index.png, e.g. fornecedor-0.png for the first page.
    w->grab().save(QStringLiteral("%1/%2-%3.png").arg(dir, nome).arg(i));
  }
  if (fichaPags)
    fichaPags->pgc->setCurrentIndex(0);
}

TEST_P(CadastrosNoPrograma, SuppliersIncludesASupplierWithQuotesAndAccents) {
  Programa p(GetParam());
  QString titulo, atual;
  aoMostrar<TlstForn>([&](TlstForn* l) {
    titulo = l->windowTitle();
    fotografar(l, "lista-fornecedores");
    aoMostrar<TfchForn>([&](TfchForn* f) {
      // The first data edit of the master page takes the name. The list's current row and the
      // table must then both hold it; the SQL doubles the quote.
      digitar(f->pgMestre->findChildren<TNDBEdit*>().value(0), "Açaí D'Ávila Insumos");
      fotografar(f, "fornecedor");
      f->btnOk->click();
    });
    // The TfchForn handler is queued before this click, since Inc opens the editor modally.
    l->btnInc->click();
    atual = l->cdsMestre->FieldByName(QStringLiteral("FORN_RS")).AsString();
    l->reject();
  });
  p.comando("actForn");
  EXPECT_EQ(titulo, "Cadastro de Fornecedores");
  EXPECT_EQ(atual, "Açaí D'Ávila Insumos");
  EXPECT_EQ(p.valor("select count(*) from Forn where Forn_RS = 'Açaí D''Ávila Insumos'").toInt(), 1);
}

TEST_P(CadastrosNoPrograma, UsersIncludesAUserAfterTheConfirmationMessage) {
  Programa p(GetParam());
  QString titulo;
  bool listaComSenha = true;
  Mensagem aviso;
  aoMostrar<TNdlgLista>([&](TNdlgLista* l) {
    titulo = l->windowTitle();
    // The user list must not carry the password column.
    listaComSenha = l->cdsMestre->FindField(QStringLiteral("USR_SENHA")) != nullptr;
    fotografar(l, "lista-usuarios");
    aoMostrar<TfchUsr>([&](TfchUsr* f) {
      digitar(f->edtNome, "Ana D'Ávila");
      // The login is typed with a space and in lower case; the final query expects it stored as
      // ABC1.
      digitar(f->edtLogin, "ab c1");
      digitar(f->lkpEmp, "Horiz");
      f->lkpEmp->UpdateData();
      digitar(f->edtSenha, "s1");
      // The passwords differ: the first OK shows the warning and the editor stays open. After the
      // confirmation is retyped, the second OK saves.
      digitar(f->edtConfSenha, "s2");
      responder(aviso, QMessageBox::Ok);
      f->btnOk->click();
      digitar(f->edtConfSenha, "s1");
      fotografar(f, "usuario");
      f->btnOk->click();
    });
    l->btnInc->click();
    l->reject();
  });
  p.comando("actUsr");
  EXPECT_EQ(titulo, "Cadastro de Usuários");
  EXPECT_FALSE(listaComSenha);
  EXPECT_EQ(aviso.texto, RegrasUsuario::kSenhasDiferentes);
  EXPECT_EQ(p.valor("select Usr_Login from Usr where Usr_Nome = 'Ana D''Ávila' and Emp_Id = 1").toString(),
            "ABC1");
}

TEST_P(CadastrosNoPrograma, CompanyRefusesASecondOneAndTheStatusBarFollowsItsChange) {
  Programa p(GetParam());
  QApplication::processEvents();
  Mensagem aviso;
  aoMostrar<TlstEmp>([&](TlstEmp* l) {
    fotografar(l, "lista-empresas");
    // The warning is queued before Inc, since the list refuses a second company straight away;
    // Edit then opens the only one.
    responder(aviso, QMessageBox::Ok);
    l->btnInc->click();
    aoMostrar<TfchEmp>([&](TfchEmp* f) {
      fotografar(f, "empresa");
      // The second data edit of the master page holds the name that must then lead the company
      // line of the main window.
      digitar(f->pgMestre->findChildren<TNDBEdit*>().value(1), "Adubos Nova Razão Ltda.");
      f->btnOk->click();
    });
    l->btnEdt->click();
    l->reject();
  });
  p.comando("actEmp");
  EXPECT_EQ(aviso.texto, RegrasEmpresa::kApenasUma);
  EXPECT_EQ(aviso.icone, QMessageBox::Warning);
  EXPECT_EQ(p.valor("select count(*) from Emp").toInt(), 1);
  EXPECT_EQ(p.menu().empresa(), "Adubos Nova Razão Ltda. - Rio Verde - GO");
}

// The solution editor's user lookup opens the user list through its second button.
TEST_P(CadastrosNoPrograma, TheSolutionEditorsUserLookupOpensTheUserList) {
  Programa p(GetParam());
  QString lista;
  aoMostrar<TNdlgLista>([&](TNdlgLista* l) {
    aoMostrar<TfchForm>([&](TfchForm* f) {
      // The lookup must offer its second button before it is used.
      EXPECT_TRUE(f->lkpUsr->spdBtn2Visible());
      aoMostrar<TNdlgLista>([&](TNdlgLista* u) {
        lista = u->windowTitle();
        u->reject();
      });
      // The signal is emitted directly, as a click on the lookup's second button would emit it.
      emit f->lkpUsr->OnSpdBtn2Click();
      f->btnCcl->click();
    });
    l->btnEdt->click();
    l->reject();
  });
  p.comando("actForm");
  EXPECT_EQ(lista, "Cadastro de Usuários");
}

// The client lookup's extra button opens the client list; a client added there is offered.
TEST_P(CadastrosNoPrograma, TheSolutionEditorsClientLookupOpensTheClientList) {
  Programa p(GetParam());
  QString lista;
  bool oferecido = false;
  aoMostrar<TNdlgLista>([&](TNdlgLista* l) {
    aoMostrar<TfchForm>([&](TfchForm* f) {
      EXPECT_TRUE(f->lkpCli->spdBtn2Visible());
      aoMostrar<TNdlgLista>([&](TNdlgLista* c) {
        lista = c->windowTitle();
        // A client is inserted while the client list is open; once the list closes, the lookup's
        // rows must contain it.
        run(p.db(), "insert into Cli (Cli_Id, Cli_Nome, Cli_RS) values (77, 'Novo Cliente', 'Novo Cliente Ltda.')");
        c->reject();
      });
      emit f->lkpCli->OnSpdBtn2Click();
      oferecido = f->lkpCli->GridDataSet()->Locate(QStringLiteral("CLI_ID"), {77});
      f->btnCcl->click();
    });
    l->btnEdt->click();
    l->reject();
  });
  p.comando("actForm");
  EXPECT_EQ(lista, "Cadastro de Clientes / Grupos de Soluções");
  EXPECT_TRUE(oferecido);
}

INSTANTIATE_TEST_SUITE_P(Programas, CadastrosNoPrograma, ::testing::Values("mosek", "glpk"));

} // namespace
