#include "engine/ExplicacaoInviabilidade.h"

#include "engine/SolverBackend.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <utility>

namespace qv {

namespace {

constexpr double kTolConflito = 1e-7; // an elastic optimum above it: the kept bounds conflict
constexpr double kTolDual = 1e-9;
constexpr double kTolMudanca = 1e-7; // relative violations below it are the solver's noise
constexpr double kElasticoMax = 1e9;

// How a bound enters an elastic model.
enum class Modo : std::uint8_t { Rigido, Elastico, Solto };

struct Membro {
  MembroModelo m;
  PapelMembro papel;
  double limite; // right-hand side or bound
  double peso;   // 1 / max(|limite|, unit)
};

double limiteDe(const MembroModelo& m, const TRestr& r, const TVarList& v) {
  switch (m.tipo) {
  case MembroModelo::Minimo:
    return v[m.indice].Min;
  case MembroModelo::Maximo:
    return v[m.indice].Max;
  default:
    return r.RHS[static_cast<std::size_t>(m.indice)];
  }
}

PapelMembro papelPadrao(const MembroModelo& m, const TVarList& v) {
  return m.tipo == MembroModelo::Minimo && v[m.indice].Min == 0.0 ? PapelMembro::Fixo : PapelMembro::Flexivel;
}

std::vector<Membro> membrosDe(const TRestr& r, const TVarList& v, const RegrasExplicacao& regras) {
  std::vector<MembroModelo> todos;
  for (std::int32_t j = 0; j < v.Count(); ++j)
    if (v[j].Faixa) {
      todos.push_back({MembroModelo::Minimo, j});
      todos.push_back({MembroModelo::Maximo, j});
    }
  for (std::int32_t i = 0; i < r.Count(); ++i)
    todos.push_back({MembroModelo::Linha, i});
  std::vector<Membro> out;
  for (const MembroModelo& m : todos) {
    const PapelMembro p = regras.papel ? regras.papel(m) : papelPadrao(m, v);
    if (p == PapelMembro::Fixo)
      continue;
    const double lim = limiteDe(m, r, v);
    const double unidade = regras.unidade ? regras.unidade(m) : 1.0;
    out.push_back({m, p, lim, 1.0 / std::max(std::fabs(lim), unidade)});
  }
  return out;
}

} // namespace

void CopiarModelo(const TRestr& restr, const TVarList& vars, TRestr& outRestr, TVarList& outVars) {
  outRestr = restr;
  outVars = TVarList();
  for (std::int32_t j = 0; j < vars.Count(); ++j) {
    outVars.Add(vars[j].Nome());
    outVars.SetItem(j, vars[j]);
  }
}

// The elastic version of the model for one choice of modes: the same rows and columns
// without costs or integrality, each non-rigid bound with its own violation columns.
struct ExplicacaoInviabilidade::Elastico {
  TRestr restr;
  TVarList vars;
  std::vector<std::vector<std::int32_t>> colunas; // violation columns of each member
  std::vector<double> sinais;                     // +1/-1 of each violation column

  Elastico(const TRestr& r, const TVarList& v, const std::vector<Membro>& membros,
           const std::vector<Modo>& modos) {
    restr = r;
    std::vector<std::int32_t> linha(membros.size(), -1);
    std::vector<char> livre(static_cast<std::size_t>(v.Count()), 0);
    for (std::size_t k = 0; k < membros.size(); ++k)
      if (membros[k].m.tipo == MembroModelo::Linha)
        linha[k] = membros[k].m.indice + 2;
      else
        livre[static_cast<std::size_t>(membros[k].m.indice)] = 1;
    copiarColunas(v, livre);
    // A column with a bound under test is free; its bounds become rows.
    std::vector<std::int32_t> linhaMin(livre.size(), -1), linhaMax(livre.size(), -1);
    for (std::int32_t j = 0; j < v.Count(); ++j)
      if (livre[static_cast<std::size_t>(j)]) {
        linhaMin[static_cast<std::size_t>(j)] = restr.Add("LB" + std::to_string(j), v[j].Min, sgMaiorIgual);
        vars[j].AddRestr(linhaMin[static_cast<std::size_t>(j)], 1.0);
        linhaMax[static_cast<std::size_t>(j)] = restr.Add("UB" + std::to_string(j), v[j].Max, sgMenorIgual);
        vars[j].AddRestr(linhaMax[static_cast<std::size_t>(j)], 1.0);
      }
    colunas.resize(membros.size());
    for (std::size_t k = 0; k < membros.size(); ++k) {
      const MembroModelo& m = membros[k].m;
      if (m.tipo != MembroModelo::Linha)
        linha[k] = (m.tipo == MembroModelo::Minimo ? linhaMin : linhaMax)[static_cast<std::size_t>(m.indice)];
      if (modos[k] != Modo::Rigido)
        addViolacao(k, linha[k], modos[k] == Modo::Elastico ? membros[k].peso : 0.0);
    }
  }

  void copiarColunas(const TVarList& v, const std::vector<char>& livre) {
    for (std::int32_t j = 0; j < v.Count(); ++j) {
      const TVar& o = v[j];
      TVar& c = vars[vars.Add(o.Nome(), o.Tipo(), o.Id())];
      c.Faixa = o.Faixa && !livre[static_cast<std::size_t>(j)];
      c.Min = o.Min;
      c.Max = o.Max;
      for (std::int32_t k = 0; k < o.RestrNum(); ++k)
        if (o.RestrLin(k) >= 2)
          c.AddRestr(o.RestrLin(k), o.RestrVal(k));
    }
  }

  void addViolacao(std::size_t k, std::int32_t linha, double custo) {
    const std::int32_t dir = restr.Dir[static_cast<std::size_t>(linha - 2)];
    if (dir != sgMenorIgual)
      addColuna(k, linha, custo, 1.0);
    if (dir != sgMaiorIgual)
      addColuna(k, linha, custo, -1.0);
  }

  void addColuna(std::size_t k, std::int32_t linha, double custo, double sinal) {
    const std::int32_t col = vars.Add("EL" + std::to_string(k) + (sinal > 0 ? "a" : "b"));
    TVar& e = vars[col];
    e.Faixa = true;
    e.Min = 0.0;
    e.Max = kElasticoMax;
    e.Coef = custo;
    if (custo != 0.0)
      e.AddRestr(1, custo);
    e.AddRestr(linha, sinal);
    colunas[k].push_back(col);
    sinais.resize(static_cast<std::size_t>(col) + 1, 0.0);
    sinais[static_cast<std::size_t>(col)] = sinal;
  }

  // How far the point moves the member's bound (signed: added to the bound).
  double deslocamento(std::size_t k) const {
    double d = 0.0;
    for (const std::int32_t c : colunas[k])
      d -= sinais[static_cast<std::size_t>(c)] * vars[c].Res();
    return d;
  }
  double violacao(std::size_t k) const {
    double s = 0.0;
    for (const std::int32_t c : colunas[k])
      s += vars[c].Res();
    return s;
  }
  // The member's dual in the elastic optimum (the bound's share of the infeasibility proof).
  double dual(std::size_t k) const {
    double d = 0.0;
    for (const std::int32_t c : colunas[k])
      d = std::max(d, std::fabs(vars[c].AllowDec));
    return d;
  }
};

ExplicacaoInviabilidade::ExplicacaoInviabilidade(SolverBackend& backend, std::string fileBase)
    : m_backend(backend), m_fileBase(std::move(fileBase)) {}

namespace {

// The weighted violation of the elastic optimum, or a negative value when the solver gave none.
template <typename E> double resolver(SolverBackend& b, E& e, const std::string& base, int& contador) {
  ++contador;
  const SolveOutcome r = b.resolverModelo(e.restr, e.vars, base);
  if (!r.optimal)
    return -1.0;
  double soma = 0.0;
  for (std::size_t k = 0; k < e.colunas.size(); ++k)
    for (const std::int32_t c : e.colunas[k])
      soma += e.vars[c].Coef * e.vars[c].Res();
  return soma;
}

bool marcadoNoModelo(const MembroModelo& m, const TRestr& r, const TVarList& v) {
  switch (m.tipo) {
  case MembroModelo::Minimo:
    return v[m.indice].InvMin;
  case MembroModelo::Maximo:
    return v[m.indice].InvMax;
  default:
    return r.Inv[static_cast<std::size_t>(m.indice)];
  }
}

} // namespace

// One explanation: the members, the solves spent and the back-end's work files.
class ExplicacaoInviabilidade::Busca {
public:
  Busca(SolverBackend& b, const std::string& base, const TRestr& r, const TVarList& v,
        const RegrasExplicacao& regras)
      : m_b(b), m_base(base), m_r(r), m_v(v), m_regras(regras), m_membros(membrosDe(r, v, regras)),
        n(m_membros.size()) {}

  // The irreducible conflict, or false when the bounds can hold together.
  bool conflito(ResultadoExplicacao& out) {
    // A back-end's report, when it names members that conflict, spares the filter the rest.
    std::vector<char> ativos(n, 0);
    for (std::size_t k = 0; k < n; ++k)
      ativos[k] = marcadoNoModelo(m_membros[k].m, m_r, m_v) ? 1 : 0;
    const bool temRelatorio = std::find(ativos.begin(), ativos.end(), 1) != ativos.end();
    if (!temRelatorio || !conflitam(ativos, out)) {
      ativos.assign(n, 1);
      if (!conflitam(ativos, out))
        return false;
    }
    // Deletion filter: a member whose removal leaves the rest conflicting goes; a check the
    // solver could not decide keeps the member.
    std::vector<char> confirmados(n, 0);
    for (std::size_t k = 0; k < n; ++k) {
      if (!ativos[k])
        continue;
      std::vector<char> teste = ativos;
      teste[k] = 0;
      for (std::size_t i = 0; i < n; ++i)
        teste[i] = teste[i] || confirmados[i];
      if (conflitam(teste, out))
        for (std::size_t i = 0; i < n; ++i)
          ativos[i] = teste[i] || confirmados[i];
      else
        confirmados[k] = 1;
    }
    for (std::size_t k = 0; k < n; ++k)
      if (confirmados[k])
        out.conflito.push_back(m_membros[k].m);
    return true;
  }

  // The smallest relaxation: only flexible bounds move, each weighed by its size; then the
  // model with the rounded changes is solved for its objective.
  void relaxacao(ResultadoExplicacao& out) {
    std::vector<Modo> modos(n);
    for (std::size_t k = 0; k < n; ++k)
      modos[k] = m_membros[k].papel == PapelMembro::Flexivel ? Modo::Elastico : Modo::Rigido;
    Elastico e(m_r, m_v, m_membros, modos);
    if (resolver(m_b, e, m_base, out.resolucoes) < 0.0)
      return;
    TRestr r2;
    TVarList v2;
    CopiarModelo(m_r, m_v, r2, v2);
    for (std::size_t k = 0; k < n; ++k) {
      const double viol = e.violacao(k) * m_membros[k].peso;
      if (modos[k] != Modo::Elastico || viol <= kTolMudanca)
        continue;
      const MembroModelo& m = m_membros[k].m;
      double novo = m_membros[k].limite + e.deslocamento(k);
      if (m_regras.arredondar)
        novo = m_regras.arredondar(m, novo);
      out.violacaoTotal += viol;
      out.mudancas.push_back({m, m_membros[k].limite, novo, viol});
      if (m.tipo == MembroModelo::Minimo)
        v2[m.indice].Min = novo;
      else if (m.tipo == MembroModelo::Maximo)
        v2[m.indice].Max = novo;
      else
        r2.RHS[static_cast<std::size_t>(m.indice)] = novo;
    }
    ++out.resolucoes;
    const SolveOutcome depois = m_b.resolverModelo(r2, v2, m_base);
    out.custoConhecido = depois.optimal;
    out.objetivoDepois = depois.objective;
  }

private:
  // Whether the members marked in sel conflict; on a conflict, those whose dual is zero
  // are cleared from sel (the rest still conflict). A solver failure counts as no conflict.
  bool conflitam(std::vector<char>& sel, ResultadoExplicacao& out) {
    std::vector<Modo> modos(n);
    for (std::size_t k = 0; k < n; ++k)
      modos[k] = sel[k] ? Modo::Elastico : Modo::Solto;
    Elastico e(m_r, m_v, m_membros, modos);
    if (resolver(m_b, e, m_base, out.resolucoes) <= kTolConflito)
      return false;
    for (std::size_t k = 0; k < n; ++k)
      if (sel[k] && e.dual(k) <= kTolDual)
        sel[k] = 0;
    return true;
  }

  SolverBackend& m_b;
  const std::string& m_base;
  const TRestr& m_r;
  const TVarList& m_v;
  const RegrasExplicacao& m_regras;
  const std::vector<Membro> m_membros;
  const std::size_t n;
};

ResultadoExplicacao ExplicacaoInviabilidade::explicar(const TRestr& restr, const TVarList& vars,
                                                      const RegrasExplicacao& regras) {
  ResultadoExplicacao out;
  Busca busca(m_backend, m_fileBase, restr, vars, regras);
  out.inviavel = busca.conflito(out);
  if (out.inviavel)
    busca.relaxacao(out);
  return out;
}

} // namespace qv
