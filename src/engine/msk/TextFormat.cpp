#include "engine/msk/TextFormat.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace qv::msk {

std::string numText(double v) {
  if (std::isinf(v))
    return v > 0 ? "+inf" : "-inf";
  char buf[32];
  const auto r = std::to_chars(buf, buf + sizeof buf, v == 0.0 ? 0.0 : v);
  return std::string(buf, r.ptr);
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
