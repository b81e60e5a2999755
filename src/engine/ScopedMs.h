#pragma once

#include <chrono>

namespace qv {

// Adds the time its scope took, in milliseconds, to a running total.
class ScopedMs {
public:
  explicit ScopedMs(double& total) : m_total(total), m_start(std::chrono::steady_clock::now()) {}
  ~ScopedMs() {
    m_total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - m_start).count();
  }
  ScopedMs(const ScopedMs&) = delete;
  ScopedMs& operator=(const ScopedMs&) = delete;

private:
  double& m_total;
  std::chrono::steady_clock::time_point m_start;
};

} // namespace qv
