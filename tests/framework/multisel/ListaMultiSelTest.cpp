/*
 * Drives the multi-selection list dialog against a fresh demo database. Each test queues its
 * actions with quandoModalDe before calling Exb, which blocks in the modal loop. The queued code
 * ticks rows through the model, clicks a cell, sorts, or uses select-all and clear. The test then
 * checks what Exb gives back: either the joined names and the key list, or the ticked rows copied
 * into a receiving data set. A cancelled run leaves the out arguments untouched.
 */
#include "../recordform/ModalDriver.h"
#include "ContextoTeste.h"
#include "DbFixture.h"

#include "framework/NDBGrid.h"
#include "framework/NSimpleDataSet.h"
#include "framework/TNdlgListaMultiSel.h"
#include "framework/Tfm2btnHorz.h"
#include "framework/TfmGridMultiSel.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace qv;

namespace {

// The statement filters by :Cli_Id and orders by name. Expected answers follow this order, not any
// order the user sorts the grid in.
const QString kSql = "select F.Form_Id, F.Form_Nome, F.Form_OtimizStatus, F.Form_Tipo from Form as F "
                     "where F.Cli_Id = :Cli_Id order by Form_Nome";

// The first demo client's solutions, by name.
const QStringList kNomes = {"00-20-20", "04-14-08", "04-30-10 + 0,5% Zn",
                            "05-25-15", "08-28-16", "Adubação milho safrinha - Talhão 3"};
// Keys matching kNomes position by position; for example "00-20-20" has key 4.
const TArrayInteger kIds = {4, 1, 5, 3, 2, 6};

class ListaMultiSel : public ::testing::Test {
protected:
  void SetUp() override {
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    // Client 1 is the client whose solutions kNomes and kIds list.
    m_params.setValue("Cli_Id", 1);
  }
  // Shows the list for the first client and lets `fn` act on it.
  bool exibir(std::function<void(TNdlgListaMultiSel*)> fn) {
    test::quandoModalDe<TNdlgListaMultiSel>(std::move(fn));
    // The callback must be queued before this call, because Exb runs the dialog modally. Exb
    // returns true only when OK ends the dialog.
    return TNdlgListaMultiSel::Exb(m_contexto.ctx, "Selecione", m_textos, m_ids, "Form_Nome", "Form_Id", kSql,
                                   m_params);
  }
  static bool marcado(TNdlgListaMultiSel* d, int row) {
    // Reads the tick from the selection data set's current values at the tick field's index, not
    // from what the view paints.
    return d->cdsSel->rowAt(row)->cur.at(d->fldSel().Index()).toBool();
  }
  static void marcar(TNdlgListaMultiSel* d, int row) {
    // Ticks the row by writing "T" into the model's first column. The test stops if the model
    // refuses the write.
    ASSERT_TRUE(d->model->setData(d->model->index(row, 0), "T"));
  }

  test::FreshDatabase m_db{true};
  test::ContextoTeste m_contexto{m_db.db()};
  TNParams m_params;
  // Sentinel values that show whether a cancelled dialog wrote anything back.
  QString m_textos = "antes";
  TArrayInteger m_ids = {99};
};

} // namespace

TEST_F(ListaMultiSel, ShowsTheTickFirstAndTheDictionarysTextsWithOnlyTheTickEditable) {
  QStringList titulos, linha;
  QList<bool> editaveis;
  int largura = 0, esperada = 0;
  EXPECT_FALSE(exibir([&](TNdlgListaMultiSel* d) {
    for (int c = 0; c < d->model->columnCount(); ++c) {
      titulos << d->model->headerData(c, Qt::Horizontal).toString();
      editaveis << bool(d->model->flags(d->model->index(0, c)) & Qt::ItemIsEditable);
      linha << d->model->index(0, c).data().toString();
    }
    for (int r = 0; r < d->model->rowCount(); ++r)
      EXPECT_FALSE(marcado(d, r));
    largura = d->width();
    // The dialog's width must equal what LarguraLista computes for the grid plus kLarguraExtra,
    // and be at least 350.
    esperada = LarguraLista(*d->fmGrid->grdSel, TNdlgListaMultiSel::kLarguraExtra);
    d->fm2btnHorz->btnCancel->click();
  }));
  // The key is the dictionary's hidden kind: no column of it.
  EXPECT_EQ(titulos, QStringList({"SEL", "Solução", "Otimização", "Tipo"}));
  EXPECT_EQ(linha, QStringList({"", "00-20-20", "não calculado", "Fórmula"})) << "codes shown as texts";
  EXPECT_EQ(editaveis, QList<bool>({true, false, false, false}));
  EXPECT_EQ(largura, esperada);
  EXPECT_GE(largura, 350);
  EXPECT_EQ(m_textos, "antes") << "cancelled, nothing is given back";
  EXPECT_EQ(m_ids, TArrayInteger{99});
}

TEST_F(ListaMultiSel, GivesTheTickedKeysInTheStatementsOrderAndTheirNamesJoined) {
  EXPECT_TRUE(exibir([&](TNdlgListaMultiSel* d) {
    EXPECT_EQ(d->windowTitle(), "Selecione");
    // The user sorted by another column; the answer keeps the statement's order.
    marcar(d, 3);
    marcar(d, 0);
    const QModelIndex celula = d->model->index(1, 0);
    QTest::mouseClick(d->fmGrid->grdSel->viewport(), Qt::LeftButton, {},
                      d->fmGrid->grdSel->visualRect(celula).center());
    EXPECT_TRUE(marcado(d, 1)) << "a click on the box ticks it";
    d->fmGrid->grdSel->OrdenarPorTitulo(2);
    d->fm2btnHorz->btnOk->click();
  }));
  EXPECT_EQ(m_ids, (TArrayInteger{kIds[0], kIds[1], kIds[3]}));
  EXPECT_EQ(m_textos, QStringList({kNomes[0], kNomes[1], kNomes[3]}).join(", "));
}

TEST_F(ListaMultiSel, SelectAllTicksEveryRowAlsoThoseScrolledAway) {
  bool escondida = false;
  QList<bool> depoisLimpar;
  EXPECT_TRUE(exibir([&](TNdlgListaMultiSel* d) {
    TNDBGrid* grade = d->fmGrid->grdSel;
    // The grid is made just tall enough for its header and two rows, so the last row starts
    // outside the viewport. processEvents lets the new height take effect before the visibility
    // check.
    grade->setFixedHeight(grade->horizontalHeader()->height() + 2 * grade->rowHeight(0));
    QApplication::processEvents();
    const QModelIndex ultima = d->model->index(d->model->rowCount() - 1, 1);
    escondida = !grade->viewport()->rect().intersects(grade->visualRect(ultima));
    // Clearing after select-all must untick every row, and the second select-all must reach rows
    // that were never painted.
    d->fmGrid->btnSelTodos->click();
    d->fmGrid->btnLimparSel->click();
    for (int r = 0; r < d->model->rowCount(); ++r)
      depoisLimpar << marcado(d, r);
    d->fmGrid->btnSelTodos->click();
    d->fm2btnHorz->btnOk->click();
  }));
  EXPECT_TRUE(escondida) << "the last row must start outside the grid";
  EXPECT_EQ(depoisLimpar, QList<bool>(kIds.size(), false));
  EXPECT_EQ(m_ids, kIds);
  EXPECT_EQ(m_textos, kNomes.join(", "));
}

TEST_F(ListaMultiSel, SecondFormCopiesTheTickedRowsIntoTheReceivingTable) {
  TNDataSet destino;
  test::quandoModalDe<TNdlgListaMultiSel>([&](TNdlgListaMultiSel* d) {
    marcar(d, 4);
    marcar(d, 2);
    d->fm2btnHorz->btnOk->click();
  });
  // This Exb overload fills destino with the ticked rows instead of returning texts and keys.
  ASSERT_TRUE(TNdlgListaMultiSel::Exb(m_contexto.ctx, "Selecione", &destino, kSql, m_params));
  ASSERT_TRUE(destino.Active());
  ASSERT_EQ(destino.RecordCount(), 2);
  // A count of 0 means the copied rows arrive as plain data, with no pending changes.
  EXPECT_EQ(destino.ChangeCount(), 0);
  QStringList nomes;
  for (destino.First(); !destino.Eof(); destino.Next())
    nomes << destino.FieldByName("Form_Nome").AsString() + "/" + destino.FieldByName("Form_Id").AsString();
  // Row 2 comes before row 4 although they were ticked in the opposite order.
  EXPECT_EQ(nomes, QStringList({kNomes[2] + "/5", kNomes[4] + "/2"}));
}
