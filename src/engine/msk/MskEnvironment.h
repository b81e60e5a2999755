#pragma once

#include <cstdio>
#include <memory>
#include <string>

// The environment behind MSKenv_t: where the echo texts and solver chatter go.
struct MskEnvironment {
  struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
  };

  std::string logPath;
  bool initialised = false;

  explicit MskEnvironment(std::string path);
  // Appends text to the log, a carriage return ending a line.
  void echo(int stream, const char* text);
  // The log, opened for appending on first use; null when it cannot be opened.
  std::FILE* log();

private:
  std::unique_ptr<std::FILE, FileCloser> m_log;
  bool m_openFailed = false;
};
