#pragma once

// Milliseconds now, of the clock or of this thread's processor time: the latter is the
// fairer measure when other work shares the machine.
#include <chrono>
#include <ctime>

namespace bench {

inline double NowMs(bool cpu) {
  if (!cpu)
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

} // namespace bench
