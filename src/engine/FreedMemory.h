#pragma once

namespace qv {

// Keeps memory the process frees for its own later use instead of handing it back to the
// system at once. A branch and bound allocates and frees its simplex arrays at every
// node; with glibc's default thresholds each free returned the memory to the kernel and
// the next node faulted it in again, which took most of a search's time. Called by every
// back-end before it solves; only the first call does anything.
void keepFreedMemory();

} // namespace qv
