#pragma once

#include <string>

namespace qv::msk {

// A double with fifteen significant digits, trailing zeros dropped ("0.1", "100", "1e-07").
std::string numText(double v);
// Appends numText(v) without a temporary.
void appendNum(std::string& out, double v);
// A model name fit for the LP file: blanks become underscores; empty gets the default.
std::string lpName(const std::string& name, char prefix, int index);

} // namespace qv::msk
