#include "engine/msk/TextFormat.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace qv::msk {

void appendNum(std::string& out, double v) {
  if (std::isinf(v)) {
    out += v > 0 ? "+inf" : "-inf";
    return;
  }
  char buf[32];
  // Fifteen significant digits: what a double holds reliably, without the noise digits
  // of the shortest exact form (1.2126700000000001).
  const auto r = std::to_chars(buf, buf + sizeof buf, v == 0.0 ? 0.0 : v, std::chars_format::general, 15);
  out.append(buf, r.ptr);
}

std::string numText(double v) {
  std::string s;
  appendNum(s, v);
  return s;
}

std::string lpName(const std::string& name, char prefix, int index) {
  if (name.empty())
    return prefix + std::to_string(index + 1);
  std::string out = name;
  std::replace_if(
      out.begin(), out.end(), [](unsigned char ch) { return ch <= ' ' || ch == ':'; }, '_');
  return out;
}

} // namespace qv::msk
