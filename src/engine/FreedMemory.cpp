/*
 * Raises glibc's trim, mmap and top-pad thresholds once per process, so freed heap stays in the
 * process.
 */
#include "engine/FreedMemory.h"

#include <malloc.h>

#include <mutex>

namespace qv {

void keepFreedMemory() {
  static std::once_flag once;
  std::call_once(once, [] {
    mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
    mallopt(M_MMAP_THRESHOLD, 64 * 1024 * 1024);
    mallopt(M_TOP_PAD, 16 * 1024 * 1024);
  });
}

} // namespace qv
