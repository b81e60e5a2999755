#pragma once

#include <string>

namespace qv::msk {

// Shortest text that reads back as the same double ("0.1", "100", "1e-07").
std::string numText(double v);
// A model name fit for the LP file: blanks become underscores; empty gets the default.
std::string lpName(const std::string& name, char prefix, int index);

} // namespace qv::msk
