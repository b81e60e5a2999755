#include "engine/msk/MskEnvironment.h"

#include "engine/FreedMemory.h"

#include <filesystem>
#include <system_error>

MskEnvironment::MskEnvironment(std::string path) : logPath(std::move(path)) {
  qv::keepFreedMemory();
  if (logPath.empty()) {
    std::error_code ec;
    const auto dir = std::filesystem::temp_directory_path(ec);
    logPath = ((ec ? std::filesystem::path("/tmp") : dir) / "quorvane-msk.log").string();
  }
}

namespace {
// The log is kept across environments (one per optimisation); past this it starts over.
constexpr std::uintmax_t kLogLimit = 1u << 20;
} // namespace

std::FILE* MskEnvironment::log() {
  if (!m_log && !m_openFailed) {
    // Appending costs nothing on the file system; replacing the file only now and then.
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(logPath, ec);
    if (!ec && size > kLogLimit)
      std::filesystem::remove(logPath, ec);
    m_log.reset(std::fopen(logPath.c_str(), "a"));
    m_openFailed = !m_log;
  }
  return m_log.get();
}

void MskEnvironment::echo(int stream, const char* text) {
  std::FILE* f = log();
  if (!f || !text)
    return;
  static const char* const kTags[] = {"LOG", "MSG", "ERR", "WRN"};
  std::fprintf(f, "[%s] ", stream >= 0 && stream < 4 ? kTags[stream] : "???");
  for (const char* p = text; *p; ++p)
    std::fputc(*p == '\r' ? '\n' : *p, f);
}
