#include "engine/WholeFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace qv {

namespace {

// Loops until every byte is written, because write may accept only part of the buffer. It retries
// when a signal interrupts the call, and treats an error or a zero-byte write as failure.
bool writeAll(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t n = ::write(fd, text.data(), text.size());
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0)
      return false;
    text.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

} // namespace

FileWrite writeWholeFile(const std::string& path, std::string_view text) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0)
    return FileWrite::CannotOpen;
  // The file is opened without truncation, so ftruncate cuts off any tail left from longer old
  // content. A failed close also makes the result CannotWrite.
  const bool ok = writeAll(fd, text) && ::ftruncate(fd, static_cast<off_t>(text.size())) == 0;
  return ::close(fd) == 0 && ok ? FileWrite::Ok : FileWrite::CannotWrite;
}

} // namespace qv
