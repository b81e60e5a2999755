// Result charts: their data for both solution types, saving them as pictures, and the
// editor's two chart buttons; the grouped check lists of the report dialogs.
#include "EditorFixture.h"

#include "solutions/BatchOptimiser.h"
#include "solutions/GraficoSolucao.h"
#include "solutions/SelecaoItensGrupo.h"
#include "solutions/ui/GravarGrafico.h"
#include "solutions/ui/TNFrameSelItemGrupo.h"
#include "solutions/ui/TdlgVisGrp.h"
#include "solutions/ui/TframeGrafico.h"

#include <QChart>
#include <QFile>
#include <QPieSeries>
#include <QPrintPreviewDialog>
#include <QTemporaryDir>

using namespace qv;
using namespace qv::test;

namespace {

// Optimises the first demo solution of a type and gives its key.
int otimizada(EditorFixture& fx, int tipo) {
  // The smallest key of the type is taken, so every run optimises the same demo solution.
  const int id = fx.count("select min(Form_Id) from Form where Form_Tipo = ?", {tipo});
  BatchOptimiser batch(fx.db(), *fx.m_backend, {.cotDolarConfig = 5.2, .dirTemp = fx.m_ambiente.dirTemp});
  const auto itens = batch.executar({id});
  // EXPECT rather than ASSERT: the key is still returned when no optimum was found, so the
  // caller's own checks still run and report what they see.
  EXPECT_TRUE(itens.at(0).otimo) << id;
  return id;
}

// One stored result row as the test expects it: the raw material's name, its share of the blend
// and its cost in reais.
struct Linha {
  QString nome;
  double prop, custoReais;
};

// Reads the stored rows straight from the tables, apart from the chart code, to give the values
// the charts must match. A cost is multiplied by Form_CotDolar only when the row's currency, or
// failing that the product's, is 1. For example, a cost of 10 in currency 1 on a solution with
// Form_CotDolar 5 gives 50. Unused rows (share 0) are left out. The order is by share, largest
// first, and then by name.
std::vector<Linha> linhasGuardadas(EditorFixture& fx, int id) {
  QSqlQuery q(fx.db());
  Sql::execOrThrow(
      q,
      "select P.Prod_Nome, RFP.RelFormProd_Prop, RFP.RelFormProd_CustoTotal * "
      "(case when coalesce(RFP.RelFormProd_Moeda, P.Prod_Moeda) = 1 then F.Form_CotDolar else 1 end) "
      "from RelFormProd RFP join Prod P on P.Prod_Id = RFP.Prod_Id join Form F on F.Form_Id = RFP.Form_Id "
      "where RFP.Form_Id = ? and RFP.RelFormProd_Prop > 0 order by 2 desc, 1",
      {id});
  std::vector<Linha> l;
  while (q.next())
    l.push_back({q.value(0).toString(), q.value(1).toDouble(), q.value(2).toDouble()});
  return l;
}

TEST(Grafico, DataOfBothChartsFollowTheStoredResultOfEachType) {
  EditorFixture fx;
  for (int tipo : {0, 1}) {
    const int id = otimizada(fx, tipo);
    const std::vector<Linha> esperado = linhasGuardadas(fx, id);
    // Two rows at least, so the order check on i > 0 runs at least once.
    ASSERT_GE(esperado.size(), 2u) << id;
    const DadosGrafico prop = DadosDaSolucao(fx.db(), id, TipoGrafico::Prop);
    const DadosGrafico custo = DadosDaSolucao(fx.db(), id, TipoGrafico::Custo);
    ASSERT_EQ(prop.fatias.size(), esperado.size());
    // Both charts take one slice per used row. The cost slices are compared by position with the
    // share-ordered list, so they follow the share order, not their own cost order.
    ASSERT_EQ(custo.fatias.size(), esperado.size());
    for (size_t i = 0; i < esperado.size(); ++i) {
      EXPECT_EQ(prop.fatias[i].rotulo, esperado[i].nome);
      EXPECT_NEAR(prop.fatias[i].valor, esperado[i].prop, 1e-9);
      // Converted costs are checked more loosely than shares, because the currency product brings
      // larger values.
      EXPECT_NEAR(custo.fatias[i].valor, esperado[i].custoReais, 1e-6);
      if (i > 0)
        EXPECT_GE(prop.fatias[i - 1].valor, prop.fatias[i].valor); // largest share first
    }
    // The shares of a solution add up to 100 within 0.01.
    EXPECT_NEAR(prop.total(), 100.0, 0.01);
    // A legend joins the slice's percentage of the total with its name. Here 25 out of 100 gives
    // "25 % Ureia".
    EXPECT_EQ(TextoLegendaGrafico({QStringLiteral("Ureia"), 25}, 100), QStringLiteral("25 % Ureia"));
  }
}

TEST(Grafico, SavesInEachFormatWhateverTheCaseAndRefusesOthers) {
  EditorFixture fx;
  // The cost chart of the first type-0 demo solution, saved below under each name.
  const DadosGrafico dados = DadosDaSolucao(fx.db(), otimizada(fx, 0), TipoGrafico::Custo);
  QTemporaryDir dir;
  struct Caso {
    const char* nome;
    QByteArray inicio;
  };
  // Each case pairs a name, with its extension in lower or mixed case, with the first bytes of
  // that format: an XML declaration for SVG, the PNG signature, and "BM" for a bitmap.
  for (const Caso& c : {Caso{"a.svg", "<?xml"}, Caso{"b.SVG", "<?xml"}, Caso{"c.png", "\x89PNG"},
                        Caso{"d.Png", "\x89PNG"}, Caso{"e.bmp", "BM"}, Caso{"f.BMP", "BM"}}) {
    const QString arq = dir.filePath(c.nome);
    GravarGrafico(dados, arq);
    QFile f(arq);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << c.nome;
    // The format is checked by the file's first bytes, not by its name.
    EXPECT_TRUE(f.readAll().startsWith(c.inicio)) << c.nome;
  }
  // A name without extension gets .svg.
  EXPECT_EQ(ComExtensaoGrafico(dir.filePath("g")), dir.filePath("g.svg"));
  // An unknown extension is told and writes nothing; an earlier file stays as it was.
  for (const char* nome : {"h.emf", "i.wmf", "j.jpg"}) {
    const QString arq = dir.filePath(nome);
    try {
      GravarGrafico(dados, arq);
      // Reached only when no exception was thrown, which records a failure for that name.
      ADD_FAILURE() << nome;
    } catch (const EUserException& e) {
      EXPECT_TRUE(e.message().contains(QStringLiteral("Use .svg, .png ou .bmp"))) << nome;
    }
    // The refused name must leave no file at all, not even an empty one.
    EXPECT_FALSE(QFile::exists(arq)) << nome;
  }
  // A place that cannot be written leaves nothing behind either.
  const QString semPasta = dir.filePath("nao/existe.png");
  EXPECT_THROW(GravarGrafico(dados, semPasta), EUserException);
  // No temporary file or partly written "existe" file is left in the folder above.
  EXPECT_TRUE(QDir(dir.path()).entryList({"*.tmp", "existe*"}, QDir::Files).isEmpty());
  // An empty result still saves an empty pie.
  GravarGrafico(DadosGrafico{TipoGrafico::Prop, {}}, dir.filePath("vazio.png"));
  EXPECT_TRUE(QFile::exists(dir.filePath("vazio.png")));
}

TEST(Grafico, EditorButtonsOpenTheViewerOnTheOpenSolution) {
  EditorFixture fx;
  const int id = otimizada(fx, 1);
  // The number of used rows is the number of slices each chart must show.
  const size_t n = linhasGuardadas(fx, id).size();
  QStringList vistos;
  QString enviado;
  // The send action is replaced by one that only keeps the path, so the test sees what would be
  // sent.
  fx.m_ambiente.enviarArquivo = [&enviado](const QString& a) { enviado = a; };
  fx.editar(id, [&](TfchForm* f) {
    // The results page is shown first, so the buttons are the ones on that page.
    f->pgc->setCurrentWidget(f->tsSol);
    for (QPushButton* b : {f->btnGrpProp, f->btnGrpCusto}) {
      // The handler is set up before each click, because the click opens the viewer as a modal
      // dialog.
      quandoModalDe<TdlgVisGrp>([&](TdlgVisGrp* v) {
        // reject sits outside the protected block, so the dialog closes even when an ASSERT inside
        // ends that block early.
        protegido([&] {
          ASSERT_NE(v->Chart, nullptr);
          // value(0) gives null when the chart has no series, and the cast then gives null too,
          // which the next check catches.
          auto* serie = qobject_cast<QPieSeries*>(v->Chart->series().value(0));
          ASSERT_NE(serie, nullptr);
          EXPECT_EQ(static_cast<size_t>(serie->count()), n);
          // Keeps the group name and the chart title. The expected list below shows that the name
          // is written with a hyphen and the title is not.
          vistos << v->GrpNome + " | " + v->Chart->title();
          v->EnviarPorEmail();
        });
        v->reject();
      });
      b->click();
    }
  });
  // The order follows the buttons: share first, then cost.
  EXPECT_EQ(vistos, (QStringList{"Participação das Matérias-Primas na Solução | "
                                 "Participação das Matérias Primas na Solução",
                                 "Participação em Custo das Matérias-Primas na Solução | "
                                 "Participação em Custo das Matérias Primas na Solução"}));
  EXPECT_TRUE(enviado.endsWith("/quorvane_grp.png"));
  // The picture that was sent is still on disk after the viewer closed.
  EXPECT_TRUE(QFile::exists(enviado));
}

TEST(Grafico, ViewerSavesUnderTheChosenNameAndTellsAnUnknownExtension) {
  EditorFixture fx;
  QTemporaryDir dir;
  // The viewer saves into the temporary folder.
  TdlgVisGrp v(fx.ctx(), dir.path(), {});
  // The frame has the viewer as parent, so Qt deletes it with the viewer.
  auto* frame = new TframeGrafico(DadosDaSolucao(fx.db(), otimizada(fx, 0), TipoGrafico::Prop), &v);
  v.Colocar(frame, NomeGrafico(TipoGrafico::Prop));
  ASSERT_NE(v.Chart, nullptr);
  // The answers are used in order by the three Salvar calls: the proposed name as it stands, a
  // refused extension, and a cancel.
  fx.m_prompter.push(dir.filePath(v.GrpNome)); // accepted as proposed, no extension
  fx.m_prompter.push(dir.filePath("grafico.EMF"));
  fx.m_prompter.push(QVariant()); // cancelled
  v.Salvar();
  v.Salvar();
  v.Salvar();
  bool previa = false;
  quandoModalDe<QPrintPreviewDialog>([&previa](QPrintPreviewDialog* d) {
    previa = true;
    d->reject();
  });
  v.Imprimir();
  EXPECT_TRUE(previa);
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files),
            QStringList{"Participação das Matérias-Primas na Solução.svg"});
  QStringList kinds;
  for (const auto& m : fx.m_prompter.shown())
    kinds << m.kind;
  // Each Salvar asks for a name. The second one then shows an error, and the print preview comes
  // after.
  EXPECT_EQ(kinds, (QStringList{"save", "save", "error", "save"}));
  // The error quotes the file name as it was typed.
  EXPECT_TRUE(fx.m_prompter.shown()[2].text.contains("\"grafico.EMF\""));
}

// The tick of each heading and the keys given back, by group.
QString estado(SelecaoItensGrupo& s) {
  // One letter per heading row (TIPO 1), in list order: "T" ticked, "F" unticked, "?" for a null
  // tick, which means a mixed group.
  TNDataSet& ds = s.cdsSel();
  QStringList out;
  const int sel = ds.fieldIndex("SEL"), tipo = ds.fieldIndex("TIPO");
  for (int r = 0; r < ds.RecordCount(); ++r) {
    if (ds.valueAt(r, tipo).toInt() != 1)
      continue;
    const QVariant v = ds.valueAt(r, sel);
    out << (v.isNull() ? "?" : v.toBool() ? "T" : "F");
  }
  return out.join("");
}

TEST(SelecaoItens, HeadingsFollowTheirItemsAndTickingAllReachesEveryRow) {
  EditorFixture fx;
  // Solution 10 gets no client, so it falls under no heading. SelTudo must still reach it.
  fx.count("update Form set Cli_Id = null where Form_Id = 10"); // a solution without client
  const ListaSelecao lista = ListaSelForm();
  SelecaoItensGrupo s(fx.db(), lista.sql);
  s.Open("TIPO", lista.grupo, "SEL", lista.item);
  TNDataSet& ds = s.cdsSel();
  // count(distinct) skips the null client, so this is the number of headings.
  const int nClientes = fx.count("select count(distinct Cli_Id) from Form");
  EXPECT_EQ(estado(s), QString(nClientes, 'F'));
  for (int r = 0; r < ds.RecordCount(); ++r) // items load unticked, not empty
    EXPECT_TRUE(ds.valueAt(r, ds.fieldIndex("TIPO")).toInt() == 1 ||
                !ds.valueAt(r, ds.fieldIndex("SEL")).isNull());
  // The first client's items: tick one (mixed), then all (ticked), then untick one.
  ASSERT_TRUE(ds.Locate("TIPO;CLI_ID", {1, 1}));
  const int cab = ds.RecNo();
  const int itens = fx.count("select count(*) from Form where Cli_Id = 1");
  // Two items at least, so a mixed state can occur between none and all.
  ASSERT_GE(itens, 2);
  ds.MoveTo(cab + 1);
  s.Marcar(true);
  EXPECT_EQ(estado(s)[0], '?');
  for (int i = 2; i <= itens; ++i) {
    ds.MoveTo(cab + i);
    s.Marcar(true);
  }
  EXPECT_EQ(estado(s)[0], 'T');
  ds.MoveTo(cab + 1);
  s.Marcar(false);
  EXPECT_EQ(estado(s)[0], '?');
  // Ticking the heading ticks its items; unticking unticks them.
  ds.MoveTo(cab);
  s.Marcar(true);
  // Selecionados gives the keys of the ticked items only, never of headings.
  EXPECT_EQ(s.Selecionados().size(), itens);
  ds.MoveTo(cab);
  s.Marcar(false);
  EXPECT_TRUE(s.Selecionados().isEmpty());
  // Every item, the one without client too, whatever the position of the list.
  ds.First();
  s.SelTudo();
  // SelTudo leaves the current row where it was.
  EXPECT_EQ(ds.RecNo(), 0);
  // Every solution is selected, counting the one without a client.
  EXPECT_EQ(s.Selecionados().size(), fx.count("select count(*) from Form"));
  EXPECT_TRUE(s.Selecionados().contains(10));
  EXPECT_EQ(estado(s), QString(nClientes, 'T'));
  // With everything ticked, inverting leaves nothing selected.
  s.InvSel();
  EXPECT_TRUE(s.Selecionados().isEmpty());
  s.LimparSel();
  EXPECT_EQ(estado(s), QString(nClientes, 'F'));
  // Rows cannot be added or removed.
  EXPECT_ANY_THROW(ds.Insert());
}

TEST(SelecaoItens, ListsOpenInTheirOrder) {
  EditorFixture fx;
  // Groups of equal order still keep their nutrients together.
  fx.count("update GrpNutr set GrpNutr_Ordem = 1");
  for (const ListaSelecao& l : {ListaSelProd(), ListaSelNutr(), ListaSelForm()}) {
    SelecaoItensGrupo s(fx.db(), l.sql);
    s.Open("TIPO", l.grupo, "SEL", l.item);
    TNDataSet& ds = s.cdsSel();
    ASSERT_GT(ds.RecordCount(), 2) << l.item.toStdString();
    // Each heading comes before the items of its group.
    const int tipo = ds.fieldIndex("TIPO"), grupo = ds.fieldIndex(l.grupo);
    QVariant atual;
    for (int r = 0; r < ds.RecordCount(); ++r) {
      if (ds.valueAt(r, tipo).toInt() == 1)
        atual = ds.valueAt(r, grupo);
      else if (!ds.valueAt(r, grupo).isNull())
        EXPECT_EQ(ds.valueAt(r, grupo), atual) << l.item.toStdString() << ' ' << r;
    }
    s.SelTudo();
    // The expected count for each list. Nutrients without a group are not in their list.
    EXPECT_EQ(s.Selecionados().size(),
              fx.count(l.item == "NUTR_ID"   ? "select count(*) from Nutr where GrpNutr_Id is not null"
                       : l.item == "PROD_ID" ? "select count(*) from Prod"
                                             : "select count(*) from Form"));
  }
}

} // namespace

namespace {
// Leaves pictures of both charts for a look when QV_SCREENSHOT_DIR is set.
TEST(Grafico, Pictures) {
  const QString destino = qEnvironmentVariable("QV_SCREENSHOT_DIR");
  if (destino.isEmpty())
    GTEST_SKIP() << "QV_SCREENSHOT_DIR não definido";
  EditorFixture fx;
  const int id = otimizada(fx, 1);
  // One chart is saved as PNG and one as SVG, to look at both outputs.
  GravarGrafico(DadosDaSolucao(fx.db(), id, TipoGrafico::Prop), destino + "/grafico_prop.png");
  GravarGrafico(DadosDaSolucao(fx.db(), id, TipoGrafico::Custo), destino + "/grafico_custo.svg");
  TframeSelForm f(fx.ctx());
  f.resize(420, 360);
  f.Open();
  TNDataSet& ds = f.selecao().cdsSel();
  ASSERT_TRUE(ds.Locate("TIPO;CLI_ID", {1, 1}));
  // Ticks the first item of client 1 so that the picture shows a mixed heading.
  ds.MoveTo(ds.RecNo() + 1);
  f.selecao().Marcar(true);
  f.show();
  f.grab().save(destino + "/selecao_form.png");
}
} // namespace

namespace {
// In the frame: a click on a heading's box ticks its group; the raw materials' source
// columns show as boxes.
TEST(SelecaoItens, FrameTicksAGroupFromItsHeadingBox) {
  EditorFixture fx;
  TframeSelForm f(fx.ctx());
  f.Open();
  TNDataSet& ds = f.selecao().cdsSel();
  // The heading of client 2.
  ASSERT_TRUE(ds.Locate("TIPO;CLI_ID", {1, 2}));
  // Column 0 of a heading row is its tick box.
  const QModelIndex caixa = f.model()->index(ds.RecNo(), 0);
  EXPECT_TRUE(f.model()->flags(caixa) & Qt::ItemIsEditable);
  // Setting the box through the model ticks every solution of that client.
  ASSERT_TRUE(f.model()->setData(caixa, true, Qt::EditRole));
  EXPECT_EQ(f.Selecionados().size(), fx.count("select count(*) from Form where Cli_Id = 2"));
  // The other columns of a heading cannot be edited.
  EXPECT_FALSE(f.model()->flags(f.model()->index(ds.RecNo(), 1)) & Qt::ItemIsEditable);
  TframeSelProd p(fx.ctx());
  p.Open();
  // The source column of the raw-materials list is treated as a yes/no box.
  EXPECT_TRUE(ColunaSimNao(p.selecao().cdsSel().FieldByName("PROD_MACRONUTR")));
}
} // namespace
