/*
 * Turns a GLPK problem into three texts held in strings: the model in CPLEX LP format, and the
 * basic or MIP solution as a printed report. The LP writer builds every column's printed name
 * once, then emits the objective, constraint, bounds and generals sections in that order, each
 * line wrapped by LpLine. Both reports share printHeader for the summary, printItem for each row
 * or column line, and printCheck for the error blocks that glp_check_kkt computes. Every helper
 * only appends to the end of one output string, so the call order is the section order.
 */
#include "engine/gusek/GlpkText.h"

#include <glpk.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <vector>

namespace solver_gusek {

namespace {

// Every coefficient, right-hand side, bound and constant in the LP text goes through appendG at
// this precision; the report header uses 10 instead.
constexpr int kDigits = 15; // DBL_DIG, what GLPK prints model numbers with

// printf's "%.*g" (or "%.*e") of v appended to out.
void appendG(std::string& out, double v, int precision, std::chars_format f = std::chars_format::general) {
  // 64 bytes is ample for these precisions, so r.ptr marks the end of the written text.
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, v, f, precision);
  out.append(buf, r.ptr);
}

// printf's "%13.6g": right-aligned in 13 characters.
void appendCell(std::string& out, double v) {
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 6);
  const std::size_t len = static_cast<std::size_t>(r.ptr - buf);
  // A number longer than 13 characters is written whole, pushing later columns right rather than
  // being cut; e.g. -1.23457e+08 is 12 characters and gets one leading space.
  if (len < 13)
    out.append(13 - len, ' ');
  out.append(buf, len);
}

// Pads on the left so the text ends at the given width; longer text is appended unpadded.
void appendRight(std::string& out, const char* text, std::size_t width) {
  const std::size_t len = std::strlen(text);
  if (len < width)
    out.append(width - len, ' ');
  out += text;
}

// Width 0 means no padding; e.g. 42 with width 6 becomes four spaces then "42".
void appendInt(std::string& out, int v, std::size_t width = 0) {
  const std::string s = std::to_string(v);
  if (s.size() < width)
    out.append(width - s.size(), ' ');
  out += s;
}

// The characters besides letters and digits a CPLEX LP name may hold.
constexpr const char* kNameChars = "!\"#$%&()/,.;?@_`'{}|~";

// Rejects empty names, names starting with a dot or a digit, and any character neither
// alphanumeric nor in kNameChars; e.g. "x(1)" passes, "1x" and "a*b" do not.
bool validName(const std::string& name) {
  if (name.empty() || name[0] == '.' || std::isdigit(static_cast<unsigned char>(name[0])))
    return false;
  for (const char c : name)
    if (!std::isalnum(static_cast<unsigned char>(c)) && std::strchr(kNameChars, c) == nullptr)
      return false;
  return true;
}

// The name as the LP file shows it: some characters replaced, and an invalid one made up.
std::string adjusted(const char* name) {
  // A null name becomes empty, which validName then rejects.
  std::string s = name ? name : "";
  // Space becomes '_', '-' becomes '~', and square brackets become round ones; e.g. "N[Ca] total"
  // becomes "N(Ca)_total".
  for (char& c : s)
    c = c == ' ' ? '_' : c == '-' ? '~' : c == '[' ? '(' : c == ']' ? ')' : c;
  return s;
}

// Index 0 stands for the objective. When the name is missing or still invalid after adjusting, the
// objective becomes "obj" and row i becomes "r_" plus i, e.g. r_7.
std::string rowName(glp_prob* p, int i) {
  const char* raw = i == 0 ? glp_get_obj_name(p) : glp_get_row_name(p, i);
  std::string s = adjusted(raw);
  if (raw && validName(s))
    return s;
  return i == 0 ? "obj" : "r_" + std::to_string(i);
}

std::string colName(glp_prob* p, int j) {
  const char* raw = glp_get_col_name(p, j);
  std::string s = adjusted(raw);
  if (raw && validName(s))
    return s;
  // The fixed test comes first, so a fixed integer column gets "s_". Otherwise continuous gets
  // "x_", an integer not bounded 0..1 gets "y_", and a 0-1 integer gets "z_"; e.g. column 3,
  // integer with bounds 0 and 1, becomes z_3.
  const char* prefix = glp_get_col_type(p, j) == GLP_FX    ? "s_"
                       : glp_get_col_kind(p, j) == GLP_CV  ? "x_"
                       : !(glp_get_col_lb(p, j) == 0 && glp_get_col_ub(p, j) == 1) ? "y_"
                                                                                    : "z_";
  return prefix + std::to_string(j);
}

// One logical line of the LP file, broken before a term that would pass 72 characters.
class LpLine {
public:
  // The break comes before a term that would pass 72 characters, so a term longer than that still
  // goes whole on a line of its own. A continuation line starts with the term, whose leading space
  // indents it.
  LpLine(std::string& out, const std::string& head) : m_out(out), m_line(head) {}
  void add(const std::string& term) {
    if (m_line.size() + term.size() > 72) {
      m_out += m_line;
      m_out += '\n';
      m_line.clear();
    }
    m_line += term;
  }
  // Never breaks; used for the short filler text that ends a line.
  void append(const std::string& term) { m_line += term; }
  // Must be called once at the end, or the last part of the line never reaches the output.
  void end() {
    m_out += m_line;
    m_out += '\n';
  }

private:
  std::string& m_out;
  std::string m_line;
};

// A coefficient of exactly 1 or -1 prints as a bare sign; any other prints its sign then its
// absolute value, e.g. -2.5 on x gives " - 2.5 x".
std::string term(double a, const std::string& name) {
  std::string t;
  if (a == 1.0)
    return " + " + name;
  if (a == -1.0)
    return " - " + name;
  t = a > 0.0 ? " + " : " - ";
  appendG(t, std::fabs(a), kDigits);
  return t + ' ' + name;
}

void writeObjective(std::string& out, glp_prob* p, const std::vector<std::string>& cols) {
  const int n = glp_get_num_cols(p);
  out += glp_get_obj_dir(p) == GLP_MIN ? "Minimize\n" : "Maximize\n";
  LpLine line(out, " " + rowName(p, 0) + ":");
  int terms = 0;
  for (int j = 1; j <= n; ++j) {
    const double c = glp_get_obj_coef(p, j);
    // A zero-cost column is skipped unless it has no matrix entries; such a column is written with
    // " + 0 " so it still appears in the file.
    const bool empty = glp_get_mat_col(p, j, nullptr, nullptr) == 0;
    if (c == 0.0 && !empty)
      continue;
    ++terms;
    line.add(c == 0.0 ? " + 0 " + cols[j] : term(c, cols[j]));
  }
  // With no term written, the objective reads " 0 " and the first column's name; cols[1] exists
  // because lp calls this only when there are columns.
  if (terms == 0)
    line.append(" 0 " + cols[1]);
  line.end();
  // The constant term has no place in a CPLEX LP objective, so it goes into a comment line.
  if (glp_get_obj_coef(p, 0) != 0.0) {
    out += "\\* constant term = ";
    appendG(out, glp_get_obj_coef(p, 0), kDigits);
    out += " *\\\n";
  }
  out += '\n';
}

void writeRows(std::string& out, glp_prob* p, const std::vector<std::string>& cols) {
  const int m = glp_get_num_rows(p);
  // Sized n + 1 because glp_get_mat_row fills entries from index 1.
  std::vector<int> ind(static_cast<std::size_t>(glp_get_num_cols(p)) + 1);
  std::vector<double> val(ind.size());
  out += "Subject To\n";
  for (int i = 1; i <= m; ++i) {
    const int type = glp_get_row_type(p, i);
    // Free rows constrain nothing and are left out of the section.
    if (type == GLP_FR)
      continue;
    LpLine line(out, " " + rowName(p, i) + ":");
    const int len = glp_get_mat_row(p, i, ind.data(), val.data());
    for (int k = 1; k <= len; ++k)
      line.add(term(val[k], cols[ind[k]]));
    // A row lb <= a'x <= ub is written as a'x - ~r_i = lb, with ~r_i ranging over 0..ub-lb in
    // Bounds; e.g. 10 <= a'x <= 25 gives a'x - ~r_i = 10 and 0 <= ~r_i <= 15.
    if (type == GLP_DB)
      line.add(" - ~r_" + std::to_string(i));
    else if (len == 0)
      line.append(" 0 " + cols[1]);
    // Fixed and double-bounded rows both land on " = " with the lower bound.
    std::string rhs = type == GLP_LO ? " >= " : type == GLP_UP ? " <= " : " = ";
    appendG(rhs, type == GLP_UP ? glp_get_row_ub(p, i) : glp_get_row_lb(p, i), kDigits);
    line.add(rhs);
    line.end();
  }
  out += '\n';
}

void writeBounds(std::string& out, glp_prob* p, const std::vector<std::string>& cols) {
  bool any = false;
  // Prints the "Bounds" heading before the first bound only.
  const auto heading = [&] {
    if (!any)
      out += "Bounds\n";
    any = true;
  };
  // The range variables of double-bounded rows come first, then the columns.
  for (int i = 1; i <= glp_get_num_rows(p); ++i) {
    if (glp_get_row_type(p, i) != GLP_DB)
      continue;
    heading();
    out += " 0 <= ~r_" + std::to_string(i) + " <= ";
    appendG(out, glp_get_row_ub(p, i) - glp_get_row_lb(p, i), kDigits);
    out += '\n';
  }
  for (int j = 1; j <= glp_get_num_cols(p); ++j) {
    const int type = glp_get_col_type(p, j);
    const double lb = glp_get_col_lb(p, j), ub = glp_get_col_ub(p, j);
    // A lower bound of zero with no upper bound is the LP format's default, so nothing is written.
    if (type == GLP_LO && lb == 0.0)
      continue;
    heading();
    const std::string& name = cols[j];
    if (type == GLP_FR) {
      out += " " + name + " free\n";
      continue;
    }
    // Upper-only bounds get "-Inf <= ", since the format's default lower bound is zero; a double
    // bound prints "lb <= x <= ub".
    out += type == GLP_UP ? " -Inf <= " : " ";
    if (type == GLP_DB) {
      appendG(out, lb, kDigits);
      out += " <= ";
    }
    out += name;
    out += type == GLP_LO ? " >= " : type == GLP_FX ? " = " : " <= ";
    appendG(out, type == GLP_LO || type == GLP_FX ? lb : ub, kDigits);
    out += '\n';
  }
  if (any)
    out += '\n';
}

void writeGenerals(std::string& out, glp_prob* p, const std::vector<std::string>& cols) {
  bool any = false;
  for (int j = 1; j <= glp_get_num_cols(p); ++j) {
    // Binaries are listed here too, with no separate section for them.
    if (glp_get_col_kind(p, j) == GLP_CV)
      continue;
    if (!any)
      out += "Generals\n";
    any = true;
    out += " " + cols[j] + '\n';
  }
  if (any)
    out += '\n';
}

// What a printed solution shows of one row or column.
struct Item {
  const char* name;
  int type;
  double lb, ub;
  int stat;
  double value, dual;
  bool integer;
};

// With mip set, the value comes from the MIP solution and the dual is zero, since a MIP solution
// carries none.
Item rowItem(glp_prob* p, int i, bool mip) {
  return {glp_get_row_name(p, i),
          glp_get_row_type(p, i),
          glp_get_row_lb(p, i),
          glp_get_row_ub(p, i),
          glp_get_row_stat(p, i),
          mip ? glp_mip_row_val(p, i) : glp_get_row_prim(p, i),
          mip ? 0.0 : glp_get_row_dual(p, i),
          false};
}

Item colItem(glp_prob* p, int j, bool mip) {
  return {glp_get_col_name(p, j),
          glp_get_col_type(p, j),
          glp_get_col_lb(p, j),
          glp_get_col_ub(p, j),
          glp_get_col_stat(p, j),
          mip ? glp_mip_col_val(p, j) : glp_get_col_prim(p, j),
          mip ? 0.0 : glp_get_col_dual(p, j),
          glp_get_col_kind(p, j) != GLP_CV};
}

const char* statText(int stat) {
  switch (stat) {
  case GLP_BS:
    return "B ";
  case GLP_NL:
    return "NL";
  case GLP_NU:
    return "NU";
  case GLP_NF:
    return "NF";
  case GLP_NS:
    return "NS";
  default:
    return "??";
  }
}

// Number, name and what a row or column is given in both printed solutions.
void printItem(std::string& out, int k, const Item& it, const char* mark) {
  // A name of up to 12 characters is padded to a 13-character column; a longer one gets its own
  // line, and the values resume after 20 spaces (6 + 1 + 13) so the columns still align.
  appendInt(out, k, 6);
  out += ' ';
  const std::size_t len = it.name ? std::strlen(it.name) : 0;
  if (len <= 12) {
    out += it.name ? it.name : "";
    out.append(13 - len, ' ');
  } else {
    out += it.name;
    out += '\n';
    out.append(20, ' ');
  }
  out += mark;
  // Values within 1e-9 of zero print as 0.
  appendCell(out, std::fabs(it.value) <= 1e-9 ? 0.0 : it.value);
  out += ' ';
  // The lower bound shows for lower, double and fixed types; the upper for upper and double, and a
  // fixed one shows "=" right-aligned in its place.
  if (it.type == GLP_LO || it.type == GLP_DB || it.type == GLP_FX)
    appendCell(out, it.lb);
  else
    out.append(13, ' ');
  out += ' ';
  if (it.type == GLP_UP || it.type == GLP_DB)
    appendCell(out, it.ub);
  else
    appendRight(out, it.type == GLP_FX ? "=" : "", 13);
  out += ' ';
}

void printHeader(std::string& out, glp_prob* p, const std::string& columns, const char* status, double obj) {
  const char* name = glp_get_prob_name(p);
  const char* objName = glp_get_obj_name(p);
  out += "Problem:    ";
  out += name ? name : "";
  out += "\nRows:       ";
  appendInt(out, glp_get_num_rows(p));
  out += "\nColumns:    " + columns + "\nNon-zeros:  ";
  appendInt(out, glp_get_num_nz(p));
  out += "\nStatus:     ";
  out += status;
  out += "\nObjective:  ";
  // The objective's name and " = " appear only when one is set.
  if (objName) {
    out += objName;
    out += " = ";
  }
  // The objective value gets 10 significant digits.
  appendG(out, obj, 10);
  out += glp_get_obj_dir(p) == GLP_MIN ? " (MINimum)\n\n" : " (MAXimum)\n\n";
}

const char* quality(double re, const char* wrong) {
  // E.g. a relative error of 5e-7 is "Medium quality"; above 1e-3 the caller's message is printed
  // instead.
  return re <= 1e-9 ? "High quality" : re <= 1e-6 ? "Medium quality" : re <= 1e-3 ? "Low quality" : wrong;
}

// "row 3" or "column 2" for an index over rows then columns.
std::string place(int ind, int m) {
  // E.g. with m = 5, index 7 is "column 2".
  return ind <= m ? "row " + std::to_string(ind) : "column " + std::to_string(ind - m);
}

// One block of the conditions check: which condition, where its largest errors are.
void printCheck(std::string& out, glp_prob* p, int sol, int cond, const char* tag, const char* wrong) {
  double ae = 0.0, re = 0.0;
  int aeInd = 0, reInd = 0;
  glp_check_kkt(p, sol, cond, &ae, &aeInd, &re, &reInd);
  const int m = glp_get_num_rows(p);
  // Primal equality errors index rows and dual equality errors index columns after the m rows (0,
  // for none, stays 0); the bound checks index rows then columns, read through place.
  const auto where = [&](int ind) {
    if (cond == GLP_KKT_PE)
      return "row " + std::to_string(ind);
    if (cond == GLP_KKT_DE)
      return "column " + std::to_string(ind == 0 ? 0 : ind - m);
    return place(ind, m);
  };
  out += tag;
  out += ": max.abs.err = ";
  // Two digits after the point in scientific form, e.g. 1.23e-10.
  appendG(out, ae, 2, std::chars_format::scientific);
  out += " on " + where(aeInd) + "\n        max.rel.err = ";
  appendG(out, re, 2, std::chars_format::scientific);
  out += " on " + where(reInd) + "\n        ";
  out += quality(re, wrong);
  out += "\n\n";
}

const char* lpStatus(int s) {
  switch (s) {
  case GLP_OPT:
    return "OPTIMAL";
  case GLP_FEAS:
    return "FEASIBLE";
  case GLP_INFEAS:
    return "INFEASIBLE (INTERMEDIATE)";
  case GLP_NOFEAS:
    return "INFEASIBLE (FINAL)";
  case GLP_UNBND:
    return "UNBOUNDED";
  case GLP_UNDEF:
    return "UNDEFINED";
  default:
    return "???";
  }
}

const char* mipStatus(int s) {
  switch (s) {
  case GLP_OPT:
    return "INTEGER OPTIMAL";
  case GLP_FEAS:
    return "INTEGER NON-OPTIMAL";
  case GLP_NOFEAS:
    return "INTEGER EMPTY";
  case GLP_UNDEF:
    return "INTEGER UNDEFINED";
  default:
    return "???";
  }
}

} // namespace

std::string GlpkText::lp(glp_prob* p) {
  const int m = glp_get_num_rows(p), n = glp_get_num_cols(p);
  std::string out;
  // Only a capacity hint: 64 bytes per row and column plus 24 per nonzero.
  out.reserve(static_cast<std::size_t>(64 * (m + n) + 24 * glp_get_num_nz(p)));
  const char* name = glp_get_prob_name(p);
  out += "\\* Problem: ";
  out += name ? name : "Unknown";
  out += " *\\\n\n";
  // The sections are written only with both rows and columns, since the filler terms use cols[1].
  if (m > 0 && n > 0) {
    // One-based like GLPK's columns; element 0 stays empty.
    std::vector<std::string> cols(static_cast<std::size_t>(n) + 1);
    for (int j = 1; j <= n; ++j)
      cols[j] = colName(p, j);
    writeObjective(out, p, cols);
    writeRows(out, p, cols);
    writeBounds(out, p, cols);
    writeGenerals(out, p, cols);
  } else {
    out += "\\* WARNING: PROBLEM HAS NO ROWS/COLUMNS *\\\n\n";
  }
  out += "End\n";
  return out;
}

std::string GlpkText::sol(glp_prob* p) {
  const int m = glp_get_num_rows(p), n = glp_get_num_cols(p);
  std::string out;
  out.reserve(static_cast<std::size_t>(80 * (m + n) + 1024));
  printHeader(out, p, std::to_string(n), lpStatus(glp_get_status(p)), glp_get_obj_val(p));
  const auto table = [&](const char* title, int count, bool rows) {
    out += title;
    out += "------ ------------ -- ------------- ------------- ------------- -------------\n";
    for (int k = 1; k <= count; ++k) {
      const Item it = rows ? rowItem(p, k, false) : colItem(p, k, false);
      // The status text plus a space is the mark before the activity.
      printItem(out, k, it, (std::string(statText(it.stat)) + ' ').c_str());
      // Only non-basic rows and columns get a marginal; one within 1e-9 of zero prints as "< eps".
      if (it.stat != GLP_BS) {
        if (std::fabs(it.dual) <= 1e-9) {
          appendRight(out, "< eps", 13);
        } else {
          appendCell(out, it.dual);
          out += ' ';
        }
      }
      out += '\n';
    }
    out += '\n';
  };
  table("   No.   Row name   St   Activity     Lower bound   Upper bound    Marginal\n", m, true);
  table("   No. Column name  St   Activity     Lower bound   Upper bound    Marginal\n", n, false);
  out += "Karush-Kuhn-Tucker optimality conditions:\n\n";
  // All four conditions are checked on the basic solution, primal and dual.
  printCheck(out, p, GLP_SOL, GLP_KKT_PE, "KKT.PE", "PRIMAL SOLUTION IS WRONG");
  printCheck(out, p, GLP_SOL, GLP_KKT_PB, "KKT.PB", "PRIMAL SOLUTION IS INFEASIBLE");
  printCheck(out, p, GLP_SOL, GLP_KKT_DE, "KKT.DE", "DUAL SOLUTION IS WRONG");
  printCheck(out, p, GLP_SOL, GLP_KKT_DB, "KKT.DB", "DUAL SOLUTION IS INFEASIBLE");
  out += "End of output\n";
  return out;
}

std::string GlpkText::mip(glp_prob* p) {
  const int m = glp_get_num_rows(p), n = glp_get_num_cols(p);
  std::string out;
  out.reserve(static_cast<std::size_t>(64 * (m + n) + 1024));
  // E.g. "12 (4 integer, 3 binary)".
  const std::string columns = std::to_string(n) + " (" + std::to_string(glp_get_num_int(p)) + " integer, " +
                              std::to_string(glp_get_num_bin(p)) + " binary)";
  printHeader(out, p, columns, mipStatus(glp_mip_status(p)), glp_mip_obj_val(p));
  const auto table = [&](const char* title, int count, bool rows) {
    out += title;
    out += "------ ------------    ------------- ------------- -------------\n";
    for (int k = 1; k <= count; ++k) {
      const Item it = rows ? rowItem(p, k, true) : colItem(p, k, true);
      // Integer columns are marked with "*"; rows never are.
      printItem(out, k, it, rows ? "   " : it.integer ? "*  " : "   ");
      out += '\n';
    }
    out += '\n';
  };
  table("   No.   Row name        Activity     Lower bound   Upper bound\n", m, true);
  table("   No. Column name       Activity     Lower bound   Upper bound\n", n, false);
  out += "Integer feasibility conditions:\n\n";
  // Only the primal checks are run, since a MIP solution has no duals.
  printCheck(out, p, GLP_MIP, GLP_KKT_PE, "KKT.PE", "SOLUTION IS WRONG");
  printCheck(out, p, GLP_MIP, GLP_KKT_PB, "KKT.PB", "SOLUTION IS INFEASIBLE");
  out += "End of output\n";
  return out;
}

} // namespace solver_gusek
