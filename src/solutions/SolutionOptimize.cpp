// Otimizar: builds the solution's model, solves it and stores the results in one transaction.
#include "solutions/SolutionDocument.h"

#include "data/EUserException.h"
#include "data/Prompter.h"
#include "engine/SolverBackend.h"
#include "frame/Transaction.h"
#include "solutions/DocRows.h"
#include "solutions/ModelBuilder.h"
#include "solutions/ModelListings.h"
#include "solutions/PriceMath.h"
#include "solutions/RegrasGravadas.h"
#include "solutions/UnitConv.h"

#include <QDir>
#include <QElapsedTimer>
#include <QScopeGuard>

namespace qv {

using namespace rows;

namespace {

double ms(QElapsedTimer& t) {
  const double v = static_cast<double>(t.nsecsElapsed()) / 1e6;
  t.restart();
  return v;
}

} // namespace

bool SolutionDocument::Otimizar(SolverBackend& backend, std::optional<double> novaCotacao) {
  if (m_sdForm->IsEmpty())
    throw EUserException(QStringLiteral("Nenhuma solução aberta."));
  if (tipo() != 0 && tipo() != 1)
    throw EUserException(QStringLiteral("Tipo de solução inválido: %1.").arg(tipo()));
  // A margin without a price is refused before anything is built or written.
  preco::validarMargem(cur(*m_sdForm, "FORM_PRODS_MARGEM").toDouble());
  const double leitura = m_timings.leitura;
  m_timings = {};
  m_semProva = false;
  m_timings.leitura = leitura;
  QElapsedTimer t;
  t.start();

  const QString dir = m_dirTemp.isEmpty() ? QDir::tempPath() + QLatin1Char('/') : m_dirTemp;
  QDir().mkpath(dir);
  LimparArquivosModeloUmaVez(dir);
  m_timings.arquivos += ms(t);

  // A new rate takes part in the model and is written with the results, or not at all.
  const bool browse = m_sdForm->State() == TNDataSetState::Browse;
  const QVariant cotAntes = cur(*m_sdForm, "FORM_COTDOLAR");
  auto desfazerCotacao = qScopeGuard([&] {
    if (browse)
      m_sdForm->Cancel();
    else
      set(*m_sdForm, "FORM_COTDOLAR", cotAntes);
    emit formChanged();
  });
  if (novaCotacao && !preco::cotacoesIguais(cotAntes.toDouble(), *novaCotacao))
    setFormValue("FORM_COTDOLAR", *novaCotacao);
  else
    desfazerCotacao.dismiss();

  // What the model is built from, to be compared with what is stored when writing.
  const ModelInput in = modelInput();
  const QVariant dhua = m_sdForm->FieldByName(QStringLiteral("FORM_DHUA")).OldValue();
  BuiltModel m;
  ModelBuilder::build(in, m);
  m_timings.montagem += ms(t);

  const QString suffix = QString::fromStdString(backend.filePrefix());
  EscreverListagens(m.restr, m.vars, dir, suffix);
  m_timings.arquivos += ms(t);

  m_cancelar = false;
  SolveControl controle;
  controle.tempoLimite = m_tempoLimite;
  controle.cancelado = [this] { return m_cancelar.load() || (cancelamentoExterno && cancelamentoExterno()); };
  const std::string base = (dir + suffix).toLocal8Bit().toStdString();
  SolveOutcome r;
  const std::function<void()> resolver = [&] { r = backend.resolverModelo(m.restr, m.vars, base, controle); };
  if (executarSolve)
    executarSolve(resolver);
  else
    resolver();
  m_timings.solver += ms(t);
  if (r.cancelado)
    throw EOtimizacaoCancelada();
  if (r.limiteTempo && !r.melhorPonto)
    throw EUserException(QStringLiteral("Solução '%1': tempo esgotado (%2 s) sem uma solução que atenda a "
                                        "todas as restrições; nada foi gravado.")
                             .arg(cur(*m_sdForm, "FORM_NOME").toString())
                             .arg(m_tempoLimite));
  m_semProva = r.melhorPonto;
  desfazerCotacao.dismiss(); // from here the transaction puts back what it does not write
  if (antesDeGravarResultados)
    antesDeGravarResultados();

  try {
    gravarOtimizacao(m, r, [&] {
      // Rows read in the transaction that writes the results (a batch step) are what is
      // stored: a snapshot shows nobody else's change. Only rows read before need the check.
      if (m_transacaoLeitura != 0 && m_transacaoLeitura == Transaction::serial(m_db))
        return;
      // A new rate is this run's own: the stored rules hold the rate read.
      ModelInput lidas = in;
      lidas.form.cotDolar = cotAntes.toDouble();
      if (!RegrasGravadasIguais(m_db, m_formId, lidas, dhua))
        throw ESolucaoAlterada();
    });
  } catch (const ESolucaoAlterada&) {
    throw; // its own kind: a batch tries it once more
  } catch (const EUserException& e) {
    throw EUserException(
        QStringLiteral("Solução '%1': %2").arg(cur(*m_sdForm, "FORM_NOME").toString(), e.message()));
  }
  m_timings.gravacao += ms(t);
  // Told once the results are stored, never before a write that may still fail.
  if (r.optimal && m_visible)
    m_prompter.information(QStringLiteral("Solução ótima encontrada!"));
  if (r.melhorPonto && m_visible)
    m_prompter.information(QStringLiteral("Solução encontrada no tempo limite de %1 s: atende a todas as "
                                          "restrições, mas não há prova de que seja a ótima.")
                               .arg(m_tempoLimite));
  if (!r.temResultados() && m_visible)
    m_prompter.warning(QStringLiteral("Solução não encontrada!"));
  return r.temResultados();
}

void SolutionDocument::gravarOtimizacao(const BuiltModel& m, const SolveOutcome& r,
                                        const std::function<void()>& conferir) {
  emTransacao([&] {
    conferir();
    TNFreezeDisplays freezeP(*m_cdsRFP);
    TNFreezeDisplays freezeN(*m_sdRFN);
    // Rows are repriced as the editor's reopened list does; with results, in the same
    // write as the results, so each row is written once.
    if (r.temResultados()) {
      m_adiadas.clear(); // the results replace every row
      setStatus(stAtualizado);
      gravarResultados(m, r.objective);
    } else {
      gravarRecalculoAdiado();
      setStatus(stInviavel);
      Calcular_Precos();
    }
    Calcular_Preco_Total();
    const Ligado gravando(m_gravandoResultados);
    Salvar();
  });
}

void SolutionDocument::gravarResultados(const BuiltModel& m, double objetivo) {
  const int tp = tipo();
  setFormValue("FORM_CUSTO", decimalDe("FORM_CUSTO", tp == 0 ? objetivo * 10.0 : objetivo));
  setFormValue("FORM_QT", decimalDe("FORM_QT", m.restr.Res[static_cast<std::size_t>(m.somaRow)]));
  const double formQt = cur(*m_sdForm, "FORM_QT").toDouble();

  TNDataSet& p = *m_cdsRFP;
  Ligado calc(m_calculando);
  {
    // Every row is written once, after all are computed, with whatever it still had pending
    // (terms copied from the client's library by a batch step).
    Ligado adiar(m_semGravarLinhas);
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
        set(p, "RELFORMPROD_QT", decimalDe("RELFORMPROD_QT", res));
        set(p, "RELFORMPROD_PROP",
            formQt > 0 ? decimalDe("RELFORMPROD_PROP", cur(p, "RELFORMPROD_QT").toDouble() / formQt * 100.0)
                       : 0.0);
      } else {
        set(p, "RELFORMPROD_PROP", decimalDe("RELFORMPROD_PROP", res));
        set(p, "RELFORMPROD_QT",
            decimalDe("RELFORMPROD_QT", cur(p, "RELFORMPROD_PROP").toDouble() / 100.0 * 1000.0));
      }
      set(p, "RELFORMPROD_CUSTOTOTAL",
          decimalDe("RELFORMPROD_CUSTOTOTAL",
                    cur(p, "RELFORMPROD_CUSTO").toDouble() * cur(p, "RELFORMPROD_QT").toDouble() / 1000.0));
      set(p, "RELFORMPROD_CUSTOSOMBRA",
          v && v->TemSombra() ? decimalDe("RELFORMPROD_CUSTOSOMBRA", v->AllowDec * 1000.0) : 0.0);
      set(p, "RELFORMPROD_CUSTOMARG",
          v && v->TemMarginal() ? decimalDe("RELFORMPROD_CUSTOMARG", v->AllowInc * 1000.0) : 0.0);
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
        set(n, "RELFORMNUTR_QT", decimalDe("RELFORMNUTR_QT", res));
        const double b = ConvUnidAdub(ub, 0, cur(n, "RELFORMNUTR_QT").toDouble());
        set(n, "RELFORMNUTR_PROP",
            formQt > 0 ? decimalDe("RELFORMNUTR_PROP", ConvUnidNutr(0, u, b / formQt * 100.0)) : 0.0);
      } else {
        set(n, "RELFORMNUTR_PROP", decimalDe("RELFORMNUTR_PROP", res));
        set(n, "RELFORMNUTR_QT",
            decimalDe("RELFORMNUTR_QT",
                      ConvUnidAdub(0, ub, ConvUnidNutr(u, 2, cur(n, "RELFORMNUTR_PROP").toDouble())) *
                          1000.0));
      }
      n.Post();
    }
  }
  aplicar(*m_cdsRFP);
  emit rfpPosted();
  aplicar(*m_sdRFN);
}

} // namespace qv
