#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace qv {

// Kind of a decision variable; one byte, 0 and 1 as the model files expect.
enum TVarType : std::uint8_t { vtCont = 0, vtInt = 1 };

// Row directions shared by the model builders and the back-ends.
inline constexpr std::int32_t sgMaiorIgual = -1; // left side >= RHS
inline constexpr std::int32_t sgIgual = 0;       // left side = RHS
inline constexpr std::int32_t sgMenorIgual = 1;  // left side <= RHS

// ">=", "=", "<=" or "?" for a direction (used by the model listings).
std::string SinalStr(std::int32_t sinal);

class TRestr;
class TVarList;
// True when the variables' results satisfy every row, bound and integrality of the model
// (relative tolerance tol): what a point kept without proof of optimality must meet.
bool AtendeTodasRestricoes(const TRestr& restr, const TVarList& vars, double tol = 1e-6);

// One decision variable with its own sparse column. Line 1 of the column is the
// objective; restriction i of TRestr is line i + 2.
class TVar {
public:
  explicit TVar(std::string nome = {}, std::int16_t tipo = 0, std::int32_t id = 0);

  const std::string& Nome() const { return m_nome; }
  std::string Nome8ch() const { return GetNome8ch(); }
  std::string GetNome8ch() const;
  std::int16_t Tipo() const { return m_tipo; }
  std::int32_t Id() const { return m_id; }

  std::int32_t RestrNum() const { return static_cast<std::int32_t>(m_restrLin.size()); }
  std::int32_t RestrLin(std::int32_t k) const { return GetRestrLin(k); }
  double RestrVal(std::int32_t k) const { return GetRestrVal(k); }
  std::int32_t GetRestrLin(std::int32_t k) const { return m_restrLin[static_cast<std::size_t>(k)]; }
  double GetRestrVal(std::int32_t k) const { return m_restrVal[static_cast<std::size_t>(k)]; }

  // Appends (linha, valor); a second entry on the same line is kept as a second entry.
  void AddRestr(std::int32_t linha, double valor);
  // Position of the first entry on that line, or -1.
  std::int32_t IndexOf(std::int32_t linha) const;

  double Res() const { return m_res; }
  void SetRes(double value) { m_res = value; }

  // A positive inclusion cost.
  bool TemSombra() const { return AllowDec > 0; }
  // A used variable with a positive exclusion cost.
  bool TemMarginal() const { return m_res > 0 && AllowInc > 0; }

  double Coef = 0.0;     // objective coefficient as the builder wants it reported back
  double AllowInc = 0.0; // Coef + dual of the upper bound
  double AllowDec = 0.0; // Coef - dual of the lower bound (the reduced cost)
  bool Faixa = false;    // bounded by Min..Max; otherwise free
  double Min = 0.0;
  double Max = 0.0;
  bool InvMin = false; // lower bound takes part in an infeasibility conflict
  bool InvMax = false; // upper bound takes part in an infeasibility conflict
  TVarType VarType = vtCont;

private:
  std::string m_nome;
  std::vector<double> m_restrVal;
  std::vector<std::int32_t> m_restrLin;
  double m_res = 0.0;
  std::int16_t m_tipo = 0;
  std::int32_t m_id = 0;
};

// The variables of one model; owns them. Position j is the solver's column j.
// Items keep their address while the list grows, so a builder may hold a TVar&.
class TVarList {
public:
  TVarList() = default;
  TVarList(const TVarList&) = delete;
  TVarList& operator=(const TVarList&) = delete;
  TVarList(TVarList&&) noexcept = default;
  TVarList& operator=(TVarList&&) noexcept = default;

  // Position of a new variable appended with these values.
  std::int32_t Add(const std::string& varNome, std::int16_t tipo = 0, std::int32_t id = 0);
  // Position of the first variable with exactly this name (case-sensitive), or -1.
  std::int32_t IndexOf(const std::string& varNome) const;
  // That variable, or nullptr. The list keeps ownership.
  TVar* FindVar(const std::string& varNome);
  const TVar* FindVar(const std::string& varNome) const;

  std::int32_t Count() const { return static_cast<std::int32_t>(m_items.size()); }
  TVar& Items(std::int32_t index) { return GetItem(index); }
  const TVar& Items(std::int32_t index) const { return GetItem(index); }
  TVar& operator[](std::int32_t index) { return GetItem(index); }
  const TVar& operator[](std::int32_t index) const { return GetItem(index); }
  TVar& GetItem(std::int32_t index) { return *m_items[static_cast<std::size_t>(index)]; }
  const TVar& GetItem(std::int32_t index) const { return *m_items[static_cast<std::size_t>(index)]; }
  void SetItem(std::int32_t index, TVar value);

  // True when at least one variable is integer (the model is then mixed-integer).
  bool IntSolution() const;

private:
  std::vector<std::unique_ptr<TVar>> m_items;
};

// The restriction table: parallel arrays, one element per row. Row i is line i + 2.
class TRestr {
public:
  // Appends a row and returns its line. An empty name becomes "R" + the new Count.
  std::int32_t Add(const std::string& vNome, double valor, std::int32_t sinal);
  std::int32_t Add(double valor, std::int32_t sinal) { return Add(std::string(), valor, sinal); }
  // 0-based position of the first row with exactly this name (case-sensitive), or -1.
  std::int32_t IndexOf(const std::string& restrNome) const;
  // Line of that row (position + 2), or -1.
  std::int32_t LinhaDe(const std::string& restrNome) const;
  void Clear();
  // Res from RHS and Slack (no back-end fills Slack; kept for the table's shape).
  void CalcResBySlack();

  std::int32_t Count() const { return m_count; }

  std::vector<std::string> Nome;
  std::vector<double> RHS;
  std::vector<std::int32_t> Dir;
  std::vector<double> Slack;
  std::vector<double> Dual;
  std::vector<double> Res; // row activity after a successful solve
  std::vector<bool> Inv;   // row takes part in an infeasibility conflict

private:
  std::int32_t m_count = 0;
};

} // namespace qv
