// The analytic report and the two listings of stored solutions, written to PDF and read
// back as text.
#include "SolucoesFixture.h"

#include "reports/solucoes/TdtmRptForm.h"
#include "reports/solucoes/TdtmRptLstForm.h"

#include <QRegularExpression>

using namespace qv;
using namespace qv::teste;

namespace {

class RelatoriosSolucoes : public SolucoesFixture {
protected:
  // The raw materials of a solution as stored: used ones largest share first, and the ones
  // left at a share of 0.
  QStringList usadas(int form) { return nomes(form, "RFP.RelFormProd_Prop > 0 order by RFP.RelFormProd_Prop desc, 1"); }
  // `coalesce` makes a NULL share count as 0, so a row never given a share is listed as left out.
  QStringList deixadas(int form) { return nomes(form, "coalesce(RFP.RelFormProd_Prop, 0) = 0 order by 1"); }

  // `condicao` is pasted into the SQL as it stands, and its "order by 1" sorts by the name in
  // column 1, which also breaks ties between equal shares in `usadas`.
  QStringList nomes(int form, const char* condicao) {
    QSqlQuery q(db());
    EXPECT_TRUE(q.exec(QStringLiteral("select P.Prod_Nome from RelFormProd RFP join Prod P on P.Prod_Id = RFP.Prod_Id "
                                      "where RFP.Form_Id = %1 and %2")
                           .arg(form)
                           .arg(QLatin1String(condicao))));
    QStringList r;
    while (q.next())
      r << q.value(0).toString();
    return r;
  }

  // The name is escaped so its punctuation matches literally, and it must be bordered by
  // whitespace or a line's start or end. A name that only appears inside a longer word therefore
  // does not count.
  static bool temPalavra(const QString& texto, const QString& nome) {
    return texto.contains(QRegularExpression(QStringLiteral("(^|\\s)") + QRegularExpression::escape(nome) +
                                             QStringLiteral("(\\s|$)"),
                                             QRegularExpression::MultilineOption));
  }

  // The names appear in this order in the text.
  static void emOrdem(const QString& texto, const QStringList& nomes) {
    // Each search starts just past the previous hit. For the text "A B" and the names {"B", "A"},
    // "B" is found at 2 and "A" is then searched from 3, giving -1, which fails the check. A name
    // that is missing also gives -1, so it fails whatever came before it.
    qsizetype antes = -1;
    for (const QString& n : nomes) {
      const qsizetype pos = texto.indexOf(n, antes + 1);
      EXPECT_GT(pos, antes) << n.toStdString();
      antes = pos;
    }
  }
};

TEST_F(RelatoriosSolucoes, AnaliticoPutsEachSolutionOnItsOwnPageWithItsBlocks) {
  otimizar({1, 6});
  executar("update Form set Form_Qt = 2500 where Form_Id = 6"); // a plan of 2,500 kg
  // Solution 3 was never optimised.
  const QStringList paginas = emPdf(TdtmRptForm(db(), {1, 6, 3}).relatorio(), "analitico");
  // Each solution starts a page of its own, in the order the database gives them.
  QStringList solucoes;
  // A page without "Solução:" is a continuation, so it is appended to the solution before it.
  // Pages ahead of the first solution would be dropped, which is why page 0 is checked separately.
  for (const QString& p : paginas)
    if (p.contains(QStringLiteral("Solução:")))
      solucoes << p;
    else if (!solucoes.isEmpty())
      solucoes.last() += p;
  ASSERT_EQ(solucoes.size(), 3) << paginas.join("\n=====\n").toStdString();
  EXPECT_TRUE(paginas.at(0).contains("Solução:"));
  // Finds the text of the solution whose page names it; when none does, the test fails and an
  // empty string is returned.
  const auto de = [&](const char* nome) {
    for (const QString& s : solucoes)
      if (s.contains(QString::fromUtf8(nome)))
        return s;
    ADD_FAILURE() << nome;
    return QString();
  };
  const QString formula = de("04-14-08"), plano = de("Adubação milho safrinha - Talhão 3"), vazia = de("05-25-15");

  EXPECT_TRUE(formula.contains("Relatório de Soluções Analítico"));
  EXPECT_TRUE(formula.contains("Quorvane"));
  // The page footer must give the total number of pages in the whole PDF, not per solution.
  for (const char* t : {"Solução:", "Tipo:", "Cadastro:", "Cliente:", "Razão Social:", "Status:", "Custo:",
                        "Quantidade:", "Dolar:", "Observações:", "Composição Nutricional da Solução",
                        "Composição de Matérias-Primas da Solução", "(por níveis de", "(por custo)",
                        "Composição Nutricional das Matérias-Primas da Solução", "Matéria-Prima:",
                        qPrintable(QStringLiteral("Página 1 de %1").arg(paginas.size()))})
    EXPECT_TRUE(formula.contains(QString::fromUtf8(t))) << t;
  EXPECT_TRUE(formula.contains("04-14-08"));
  EXPECT_TRUE(formula.contains("Cooperativa Vale do Rio Claro"));
  EXPECT_TRUE(formula.contains("03/02/2025"));
  EXPECT_TRUE(formula.contains("100,00 %"));
  EXPECT_TRUE(formula.contains("$ 5,2000"));
  EXPECT_TRUE(formula.contains("Mínimo de 20 % de superfosfato"));
  // The grouped nutrient headers stay hidden.
  EXPECT_FALSE(formula.contains("Grupo de Nutrientes:"));

  EXPECT_TRUE(plano.contains("2,50 t")) << plano.toStdString();

  for (const auto& [form, pagina] : {std::pair{1, formula}, std::pair{6, plano}}) {
    const QStringList u = usadas(form);
    ASSERT_GE(u.size(), 2) << form;
    // The raw-material block lists them largest share first, before the charts.
    const QString bloco = pagina.section(QStringLiteral("Composição de Matérias-Primas da Solução"), 1, 1);
    emOrdem(bloco, u);
    // Each chart's legend names them too.
    EXPECT_TRUE(pagina.contains(QStringLiteral("% ") + u.first())) << form;
    // A raw material left at share 0 must not show as a whole word. Names contained in a used name
    // are skipped, because they would match inside that name.
    for (const QString& d : deixadas(form)) {
      bool parte = false;
      for (const QString& n : u)
        parte = parte || n.contains(d);
      if (!parte)
        EXPECT_FALSE(temPalavra(pagina, d)) << form << " " << d.toStdString();
    }
  }

  // A solution never optimised: its header and empty blocks.
  EXPECT_TRUE(vazia.contains("Composição de Matérias-Primas da Solução"));
  // Never optimised, the solution has no raw-material rows and no quantities in kilograms.
  EXPECT_FALSE(vazia.contains("Matéria-Prima:"));
  EXPECT_FALSE(vazia.contains(" Kg"));
}

TEST_F(RelatoriosSolucoes, ListagensOrderByClientThenNameAndShowTheStoredQuantity) {
  otimizar({1, 2, 6, 7});
  executar("update Form set Form_Qt = 2500 where Form_Id = 6");
  // The ids go in as 7, 6, 2, 1, but the listing orders them itself by client, then by name.
  const QStringList prod = emPdf(TdtmRptLstForm_Prod(db(), {7, 6, 2, 1}).relatorio(), "lst_prod");
  const QString p = prod.join(QString());
  EXPECT_TRUE(p.contains("Listagem de Soluções e Matérias-Primas"));
  for (const char* t : {"Solução:", "Custo:", "Tipo:", "Quant:", "Cliente:", "Matéria-Prima", "Quantidade",
                        "Proporção", "2500,00", "Página 1 de"})
    EXPECT_TRUE(p.contains(QString::fromUtf8(t))) << t;
  // The listing shows the stored quantity as it is, 2500,00, not converted to tonnes as in the
  // analytic report.
  EXPECT_FALSE(p.contains("2,50 t"));
  // "Cooperativa…" before "Fazenda…"; within a client by name.
  emOrdem(p, {"04-14-08", "08-28-16", "Adubação milho safrinha", "10-10-10"});
  for (int form : {1, 6})
    emOrdem(p.section(form == 1 ? "04-14-08" : "Adubação milho safrinha", 1, 1), usadas(form));
  // Takes the stored quantity of solution 6's largest-share row, formatted with the mask "0.00" as
  // the listing formats it.
  const QString kg = aplicarMascara(QStringLiteral("0.00"), valor("select RelFormProd_Qt from RelFormProd where "
                                                                  "Form_Id = 6 order by RelFormProd_Prop desc rows 1"));
  EXPECT_TRUE(p.contains(kg + " Kg")) << kg.toStdString();

  const QString n = emPdf(TdtmRptLstForm_Nutr(db(), {1, 6}).relatorio(), "lst_nutr").join(QString());
  EXPECT_TRUE(n.contains("Listagem de Soluções e Composição Nutricional"));
  EXPECT_TRUE(n.contains("Nutriente"));
  EXPECT_TRUE(n.contains("2500,00"));
  // Any nutrient with a positive share in solution 1 must appear in the nutrient listing.
  const QString nutr = valor("select N.Nutr_Nome from RelFormNutr RFN join Nutr N on N.Nutr_Id = RFN.Nutr_Id "
                             "where RFN.Form_Id = 1 and RFN.RelFormNutr_Prop > 0 rows 1")
                           .toString();
  EXPECT_TRUE(n.contains(nutr)) << nutr.toStdString();
  EXPECT_TRUE(n.contains(" %")) << "content texts carry their unit";
}

} // namespace
