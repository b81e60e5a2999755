// Prices, margins, the recalculation without optimising and the exchange-rate check.
#include "solutions/SolutionDocument.h"

#include "data/Prompter.h"
#include "frame/SqlTrace.h"
#include "solutions/DocRows.h"
#include "solutions/PedidoCotacao.h"
#include "solutions/PriceMath.h"
#include "solutions/UnitConv.h"

#include "framework/NDelta.h"

#include <QLocale>
#include <QScopeGuard>
#include <algorithm>
#include <cmath>

namespace qv {

using namespace rows;

// Prices the current row of m_cdsRFP, which the caller must already have in Edit. The cost is
// converted with the form's FORM_COTDOLAR, but the surcharge is converted with the configured
// m_cotConfig. precoVenda then applies the form's margin, and the result is rounded to the field's
// decimals. Calcular_Precos and gravarResultados both wrap each call in Edit/Post.
void SolutionDocument::Calcular_Preco() {
  const TNDataSet& f = *m_sdForm;
  TNDataSet& p = *m_cdsRFP;
  const double custo =
      preco::custoReais(cur(p, "RELFORMPROD_CUSTO").toDouble(), cur(p, "RELFORMPROD_MOEDA").toInt(),
                        cur(f, "FORM_COTDOLAR").toDouble());
  const double acresc = preco::acrescReais(cur(f, "FORM_PRODS_ACRESC").toDouble(),
                                           cur(f, "FORM_PRODS_MOEDA").toInt(), m_cotConfig);
  const double v = preco::precoVenda(custo, acresc, cur(f, "FORM_PRODS_MARGEM").toDouble());
  Gravavel g(p, "RELFORMPROD_PRECO");
  set(p, "RELFORMPROD_PRECO", decimalDe("RELFORMPROD_PRECO", v));
}

// Reprices every product row and then refreshes the form total. When the rule list is not open, it
// returns and changes nothing. The margin is validated before any row is edited, so a bad margin
// throws with no row touched.
void SolutionDocument::Calcular_Precos() {
  TNDataSet& p = *m_cdsRFP;
  if (!p.Active())
    return;
  preco::validarMargem(cur(*m_sdForm, "FORM_PRODS_MARGEM").toDouble());
  {
    Ligado calc(m_calculando);
    TNFreezeDisplays freeze(p);
    // The record position is saved and restored so that the row the user had selected is still
    // selected after the loop has moved through every row.
    const int pos = p.RecNo();
    for (int r = 0; r < p.RecordCount(); ++r) {
      if (!ehProd(p, r))
        continue;
      p.MoveTo(r);
      p.Edit();
      Calcular_Preco();
      p.Post();
    }
    p.MoveTo(pos);
  }
  Calcular_Preco_Total();
}

void SolutionDocument::Calcular_Preco_Total() {
  const TNDataSet& p = *m_cdsRFP;
  double total = 0;
  {
    Ligado calc(m_calculando);
    for (int r = 0; r < p.RecordCount(); ++r)
      if (ehProd(p, r))
        total += num(p, r, "RELFORMPROD_PRECO") * num(p, r, "RELFORMPROD_PROP") * 0.01;
  }
  const QVariant atual = cur(*m_sdForm, "FORM_PRECO");
  // FORM_PRECO is written only when it is null or differs from the total rounded to 4 places, so
  // an unchanged total is not written again.
  if (atual.isNull() || atual.toDouble() != Sql::roundTo(total, 4))
    setFormValue("FORM_PRECO", decimalDe("FORM_PRECO", total));
}

// Recomputes the rows from their current quantities without the solver. Shadow and marginal costs
// are zeroed because no solve backs them, and the status becomes stNaoAtualizado. The caller
// provides the transaction and the Salvar.
void SolutionDocument::recalcularInterno() {
  Ligado calc(m_calculando);
  TNDataSet& p = *m_cdsRFP;
  TNDataSet& n = *m_sdRFN;
  TNFreezeDisplays freezeP(p);
  TNFreezeDisplays freezeN(n);
  const int tp = tipo();
  const double cot = cur(*m_sdForm, "FORM_COTDOLAR").toDouble();

  double somaQt = 0;
  // The cost is accumulated as an integer in the units custoDezMilesimos returns and divided by
  // 10000 only at the end. This keeps the row sums free of floating-point drift.
  std::int64_t acc = 0;
  for (int r = 0; r < p.RecordCount(); ++r) {
    if (!ehProd(p, r))
      continue;
    somaQt += num(p, r, "RELFORMPROD_QT");
    p.MoveTo(r);
    p.Edit();
    set(p, "RELFORMPROD_CUSTOTOTAL",
        decimalDe("RELFORMPROD_CUSTOTOTAL", cur(p, "RELFORMPROD_CUSTO").toDouble() * cur(p, "RELFORMPROD_QT").toDouble() / 1000.0));
    acc += preco::custoDezMilesimos(cur(p, "RELFORMPROD_CUSTOTOTAL").toDouble(),
                                    cur(p, "RELFORMPROD_MOEDA").toInt(), cot);
    set(p, "RELFORMPROD_CUSTOSOMBRA", 0.0);
    set(p, "RELFORMPROD_CUSTOMARG", 0.0);
    p.Post();
  }
  // For type 0 the form quantity is fixed at 100, because its rows are proportions. For type 1 it
  // is the sum of the product quantities read before each row was edited.
  setFormValue("FORM_QT", tp == 0 ? 100.0 : somaQt);
  setFormValue("FORM_CUSTO", static_cast<double>(acc) / 10000.0);
  const double formQt = cur(*m_sdForm, "FORM_QT").toDouble();

  for (int k = 0; k < n.RecordCount(); ++k) {
    const int nutrId = inteiro(n, k, "NUTR_ID");
    const int u = inteiro(n, k, "NUTR_UNID");
    const int ub = inteiro(n, k, "NUTR_UNIDADUB");
    double q = 0;
    for (int r = 0; r < p.RecordCount(); ++r) {
      if (!ehProd(p, r))
        continue;
      const double c = conteudo(inteiro(p, r, "PROD_ID"), nutrId);
      // For type 0, 50 % of a product with content 20 plus 50 % of one with 10 gives 10 + 5 = 15.
      // Type 1 multiplies each quantity by the content converted to the nutrient's units.
      if (tp == 0)
        q += num(p, r, "RELFORMPROD_PROP") * c / 100.0;
      else
        q += num(p, r, "RELFORMPROD_QT") * ConvUnidAdub(0, ub, ConvUnidNutr(u, 2, c));
    }
    double quant = 0;
    double prop = 0;
    if (tp == 0) {
      prop = q;
      quant = ConvUnidAdub(0, ub, ConvUnidNutr(u, 2, q)) * 1000.0;
    } else {
      quant = q;
      // The proportion is 0 when the form quantity is 0, so an empty type 1 solution never divides
      // by zero.
      prop = formQt > 0 ? ConvUnidNutr(0, u, ConvUnidAdub(ub, 0, q) / formQt * 100.0) : 0.0;
    }
    n.MoveTo(k);
    n.Edit();
    set(n, "RELFORMNUTR_QT", decimalDe("RELFORMNUTR_QT", quant));
    set(n, "RELFORMNUTR_PROP", decimalDe("RELFORMNUTR_PROP", prop));
    n.Post();
  }
  setStatus(stNaoAtualizado);
}

// The message is shown only after the transaction returns, so it never appears when the
// recalculation or the save throws.
void SolutionDocument::Recalcular_Solucao() {
  emTransacao([this] {
    recalcularInterno();
    Salvar();
  });
  if (m_visible)
    m_prompter.information(QStringLiteral("Cálculo da Solução atualizado."));
}

// Returns true only when the form's rate was replaced by the configured rate and saved. It returns
// false when there is no solution, when the configured rate is unset or invalid, when the rates
// already match, or when the user declines.
bool SolutionDocument::VerificarCotacao() {
  // An unusable configured rate (reported when the settings were read) is never taken, nor
  // the default of a rate the user never set.
  if (m_sdForm->IsEmpty() || !m_cotConfigDefinida || !preco::cotacaoValida(m_cotConfig))
    return false;
  if (preco::cotacoesIguais(cur(*m_sdForm, "FORM_COTDOLAR").toDouble(), m_cotConfig))
    return false;
  if (m_visible && !m_prompter.warnYesNo(
                       QStringLiteral("A cotação do dólar da solução está desatualizada. Deseja atualizar?")))
    return false;
  emTransacao([this] {
    setFormValue("FORM_COTDOLAR", m_cotConfig);
    // With a deferred recalculation pending, the rows are recalculated and their changes are moved
    // into m_adiadas and cancelled, so that only the form row is saved now. The guard clears
    // m_semGravarLinhas even if the recalculation throws.
    if (m_recalculoAdiado) {
      m_semGravarLinhas = true;
      const auto gravar = qScopeGuard([this] { m_semGravarLinhas = false; });
      recalcularInterno();
      adiarLinhasRecalculadas();
    } else {
      recalcularInterno();
      // The selling price follows the cost to the new rate.
      Calcular_Precos();
    }
    Salvar();
  });
  if (m_visible)
    m_prompter.information(QStringLiteral("Cálculo da Solução atualizado."));
  return true;
}

// Stops at the first product row priced in kMoedaDolar.
bool SolutionDocument::usaDolar() const {
  const TNDataSet& p = *m_cdsRFP;
  for (int r = 0; r < p.RecordCount(); ++r)
    if (ehProd(p, r) && inteiro(p, r, "RELFORMPROD_MOEDA") == preco::kMoedaDolar)
      return true;
  return false;
}

std::optional<double> SolutionDocument::PedirCotacao() {
  // The solution's own rate is offered, unless it is the unset default it was created with.
  const double daSolucao = cur(*m_sdForm, "FORM_COTDOLAR").toDouble();
  // An empty default is passed when the solution's rate is invalid or equals the configured one;
  // otherwise the rate is offered with 4 decimals.
  const bool oferecer = preco::cotacaoValida(daSolucao) && !preco::cotacoesIguais(daSolucao, m_cotConfig);
  return PedirCotacaoDolar(
      m_prompter,
      QStringLiteral("a solução '%1' tem matérias-primas em dólar").arg(cur(*m_sdForm, "FORM_NOME").toString()),
      oferecer ? QLocale().toString(daSolucao, 'f', 4) : QString());
}

// In both detail sets, each Modified row is captured as its key (PROD_ID or NUTR_ID) plus the Data
// fields whose current value differs from the original. The set's pending updates are then
// cancelled, and gravarRecalculoAdiado replays the captured values later.
void SolutionDocument::adiarLinhasRecalculadas() {
  m_adiadas.clear();
  const std::pair<TNSimpleDataSet*, const char*> detalhes[] = {{m_cdsRFP.get(), "PROD_ID"},
                                                              {m_sdRFN.get(), "NUTR_ID"}};
  for (const auto& [ds, chave] : detalhes) {
    const int k = ds->fieldIndex(QLatin1String(chave));
    for (int r = 0; r < ds->RecordCount(); ++r) {
      const auto row = ds->rowAt(r);
      if (row->status != TNUpdateStatus::Modified)
        continue;
      LinhaAdiada linha{ds, chave, row->cur.value(k), {}};
      for (int i = 0; i < ds->FieldCount(); ++i)
        if (ds->Fields(i).FieldKind() == TNFieldKind::Data && !SameValue(row->cur.value(i), row->orig.value(i)))
          linha.valores.emplace_back(ds->Fields(i).FieldName(), row->cur.value(i));
      m_adiadas.push_back(std::move(linha));
    }
    ds->CancelUpdates();
  }
}

void SolutionDocument::gravarRecalculoAdiado() {
  Ligado calc(m_calculando);
  // std::exchange empties m_adiadas before the replay, so each captured row is applied at most
  // once. A row whose key is no longer found is skipped.
  for (const LinhaAdiada& l : std::exchange(m_adiadas, {})) {
    if (!l.ds->Locate(QLatin1String(l.chave), {l.id}))
      continue;
    l.ds->Edit();
    for (const auto& [campo, valor] : l.valores)
      l.ds->FieldByName(campo).setValue(valor);
    l.ds->Post();
  }
}

} // namespace qv
