// Otimizar: builds the solution's model, solves it and stores the results in one transaction.
#include "solutions/SolutionDocument.h"

#include "data/EUserException.h"
#include "data/Prompter.h"
#include "engine/SolverBackend.h"
#include "solutions/DocRows.h"
#include "solutions/ModelBuilder.h"
#include "solutions/ModelListings.h"
#include "solutions/PriceMath.h"
#include "solutions/UnitConv.h"

#include <QDir>
#include <QElapsedTimer>

namespace qv {

using namespace rows;

namespace {

double ms(QElapsedTimer& t) {
  const double v = static_cast<double>(t.nsecsElapsed()) / 1e6;
  t.restart();
  return v;
}

} // namespace

bool SolutionDocument::Otimizar(SolverBackend& backend) {
  if (m_sdForm->IsEmpty())
    throw EUserException(QStringLiteral("Nenhuma solução aberta."));
  if (tipo() != 0 && tipo() != 1)
    throw EUserException(QStringLiteral("Tipo de solução inválido: %1.").arg(tipo()));
  // A margin without a price is refused before anything is built or written.
  preco::validarMargem(cur(*m_sdForm, "FORM_PRODS_MARGEM").toDouble());
  const double leitura = m_timings.leitura;
  m_timings = {};
  m_timings.leitura = leitura;
  QElapsedTimer t;
  t.start();

  const QString dir = m_dirTemp.isEmpty() ? QDir::tempPath() + QLatin1Char('/') : m_dirTemp;
  QDir().mkpath(dir);
  LimparArquivosModelo(dir);
  m_timings.arquivos += ms(t);

  BuiltModel m;
  ModelBuilder::build(modelInput(), m);
  m_timings.montagem += ms(t);

  const QString suffix = QString::fromStdString(backend.filePrefix());
  EscreverListagens(m.restr, m.vars, dir, suffix);
  m_timings.arquivos += ms(t);

  const SolveOutcome r = backend.resolverModelo(m.restr, m.vars, (dir + suffix).toLocal8Bit().toStdString());
  m_timings.solver += ms(t);

  if (r.optimal && m_visible)
    m_prompter.information(QStringLiteral("Solução ótima encontrada!"));
  emTransacao([&] {
    TNFreezeDisplays freezeP(*m_cdsRFP);
    TNFreezeDisplays freezeN(*m_sdRFN);
    // Rows are repriced as the editor's reopened list does; with results, in the same
    // write as the results, so each row is written once.
    if (r.optimal) {
      setStatus(stAtualizado);
      gravarResultados(m, r.objective);
    } else {
      setStatus(stInviavel);
      Calcular_Precos();
    }
    Calcular_Preco_Total();
    Salvar();
  });
  m_timings.gravacao += ms(t);
  if (!r.optimal && m_visible)
    m_prompter.warning(QStringLiteral("Solução não encontrada!"));
  return r.optimal;
}

void SolutionDocument::gravarResultados(const BuiltModel& m, double objetivo) {
  const int tp = tipo();
  setFormValue("FORM_CUSTO", decimalOuZero(tp == 0 ? objetivo * 10.0 : objetivo));
  setFormValue("FORM_QT", decimalOuZero(m.restr.Res[static_cast<std::size_t>(m.somaRow)]));
  const double formQt = cur(*m_sdForm, "FORM_QT").toDouble();

  TNDataSet& p = *m_cdsRFP;
  Ligado calc(m_calculando);
  Gravavel gQt(p, "RELFORMPROD_QT");
  Gravavel gProp(p, "RELFORMPROD_PROP");
  for (int r = 0; r < p.RecordCount(); ++r) {
    if (!ehProd(p, r))
      continue;
    const TVar* v = m.vars.FindVar("P" + std::to_string(inteiro(p, r, "PROD_ID")));
    const double res = v ? v->Res() : 0.0;
    p.MoveTo(r);
    p.Edit();
    if (tp == 1) {
      set(p, "RELFORMPROD_QT", decimalOuZero(res));
      set(p, "RELFORMPROD_PROP",
          formQt > 0 ? decimalOuZero(cur(p, "RELFORMPROD_QT").toDouble() / formQt * 100.0) : 0.0);
    } else {
      set(p, "RELFORMPROD_PROP", decimalOuZero(res));
      set(p, "RELFORMPROD_QT", decimalOuZero(cur(p, "RELFORMPROD_PROP").toDouble() / 100.0 * 1000.0));
    }
    set(p, "RELFORMPROD_CUSTOTOTAL",
        decimalOuZero(cur(p, "RELFORMPROD_CUSTO").toDouble() * cur(p, "RELFORMPROD_QT").toDouble() / 1000.0));
    set(p, "RELFORMPROD_CUSTOSOMBRA", v && v->TemSombra() ? decimalOuZero(v->AllowDec) * 1000.0 : 0.0);
    set(p, "RELFORMPROD_CUSTOMARG", v && v->TemMarginal() ? decimalOuZero(v->AllowInc) * 1000.0 : 0.0);
    Calcular_Preco();
    p.Post();
  }

  TNDataSet& n = *m_sdRFN;
  for (int k = 0; k < n.RecordCount(); ++k) {
    const int nutrId = inteiro(n, k, "NUTR_ID");
    const int u = inteiro(n, k, "NUTR_UNID");
    const int ub = inteiro(n, k, "NUTR_UNIDADUB");
    const auto it = m.nutrVar.constFind(nutrId);
    const double res = it == m.nutrVar.constEnd() ? 0.0 : m.vars[it.value()].Res();
    n.MoveTo(k);
    n.Edit();
    if (tp == 1) {
      set(n, "RELFORMNUTR_QT", decimalOuZero(res));
      const double b = ConvUnidAdub(ub, 0, cur(n, "RELFORMNUTR_QT").toDouble());
      set(n, "RELFORMNUTR_PROP", formQt > 0 ? decimalOuZero(ConvUnidNutr(0, u, b / formQt * 100.0)) : 0.0);
    } else {
      set(n, "RELFORMNUTR_PROP", decimalOuZero(res));
      set(n, "RELFORMNUTR_QT",
          decimalOuZero(ConvUnidAdub(0, ub, ConvUnidNutr(u, 2, cur(n, "RELFORMNUTR_PROP").toDouble())) *
                        1000.0));
    }
    n.Post();
  }
}

} // namespace qv
