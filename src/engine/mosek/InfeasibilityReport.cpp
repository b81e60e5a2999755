/*
 * Reads a text infeasibility report, upper-cases all of it, and flags the model from it: bound
 * flags on variables from the part starting at BOUNDS, row flags from the whole text. Both passes
 * only set flags to true, so flags already set stay set.
 */
#include "engine/mosek/SolverMosek.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

namespace solver_mosek {

namespace {

std::string upper(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return s;
}

std::string trim(const std::string& s) {
  const auto first = s.find_first_not_of(" \t\r\n");
  if (first == std::string::npos)
    return {};
  return s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1);
}

bool hasLe(const std::string& s) {
  return s.find("<=") != std::string::npos;
}

// From the first "BOUNDS" to the end, less the last character.
std::string boundsSection(const std::string& u) {
  const std::size_t p = u.find("BOUNDS");
  const std::size_t from = p == std::string::npos ? 0 : p;
  return u.size() > from ? u.substr(from, u.size() - from - 1) : std::string();
}

void flagVariables(const std::string& b, qv::TVarList& vars) {
  for (std::int32_t j = 0; j < vars.Count(); ++j) {
    qv::TVar& v = vars[j];
    const std::string name = upper(trim(v.Nome8ch()));
    // An empty trimmed name is skipped, since find of an empty string would match at position 0.
    const std::size_t p = name.empty() ? std::string::npos : b.find(name);
    if (p == std::string::npos)
      continue;
    // Looks back at most three characters, fewer near the section's start: for p = 1 only the
    // single character before the name is read.
    const std::size_t before = std::min<std::size_t>(3, p);
    if (hasLe(b.substr(p - before, before)))
      v.InvMin = true;
    if (hasLe(b.substr(p + name.size(), 3)))
      v.InvMax = true;
  }
}

void flagRows(const std::string& u, qv::TRestr& restr) {
  for (std::int32_t i = 0; i < restr.Count(); ++i) {
    const std::string r = upper(trim(restr.Nome[i]));
    // The leading blank and trailing colon keep a row named R1 from matching inside " R10:";
    // quoted names match too.
    if (u.find(" " + r + ":") != std::string::npos || u.find(" \"" + r + "\":") != std::string::npos)
      restr.Inv[i] = true;
  }
}

} // namespace

void LerRelatorioInviabilidade(const std::string& Arquivo, qv::TRestr& Restr, qv::TVarList& Vars) {
  std::ifstream in(Arquivo, std::ios::binary);
  if (!in)
    return;
  std::stringstream ss;
  ss << in.rdbuf();
  // Upper-casing the text, like the names, makes matching ignore case.
  const std::string u = upper(ss.str());
  flagVariables(boundsSection(u), Vars);
  flagRows(u, Restr);
}

} // namespace solver_mosek
