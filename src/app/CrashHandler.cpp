#include "app/CrashHandler.h"

#include <csignal>
#include <cstring>
#include <ctime>
#include <execinfo.h>
#include <fcntl.h>
#include <unistd.h>

namespace qv {

namespace {

// Everything the handler needs is prepared before a crash: inside it only
// async-signal-safe calls run.
char g_dir[3072];
char g_program[256];
char g_altStack[64 * 1024];
const int kSignals[] = {SIGSEGV, SIGABRT, SIGFPE, SIGILL, SIGBUS};

void append(char* out, size_t size, const char* text) {
  const size_t used = std::strlen(out);
  std::strncat(out, text, size - used - 1);
}

void appendDigits(char* out, size_t size, long long v, int width) {
  char buf[24];
  buf[width] = '\0';
  for (int i = width - 1; i >= 0; --i) {
    buf[i] = static_cast<char>('0' + v % 10);
    v /= 10;
  }
  append(out, size, buf);
}

// The civil date of a day count since 1970-01-01 (proleptic Gregorian), without the C library.
void civil(long long days, long long& y, unsigned& m, unsigned& d) {
  days += 719468;
  const long long era = (days >= 0 ? days : days - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(days - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = doy - (153 * mp + 2) / 5 + 1;
  m = mp < 10 ? mp + 3 : mp - 9;
  y = static_cast<long long>(yoe) + era * 400 + (m <= 2 ? 1 : 0);
}

void name(char* out, size_t size, long long t) {
  long long y;
  unsigned m, d;
  civil(t / 86400, y, m, d);
  const long long s = t % 86400;
  out[0] = '\0';
  append(out, size, "erro_");
  appendDigits(out, size, y, 4);
  appendDigits(out, size, m, 2);
  appendDigits(out, size, d, 2);
  append(out, size, "_");
  appendDigits(out, size, s / 3600, 2);
  appendDigits(out, size, s / 60 % 60, 2);
  appendDigits(out, size, s % 60, 2);
  append(out, size, ".txt");
}

const char* signalName(int sig) {
  switch (sig) {
  case SIGSEGV:
    return "SIGSEGV (acesso inválido à memória)";
  case SIGABRT:
    return "SIGABRT (término anormal)";
  case SIGFPE:
    return "SIGFPE (erro aritmético)";
  case SIGILL:
    return "SIGILL (instrução inválida)";
  case SIGBUS:
    return "SIGBUS (erro de barramento)";
  default:
    return "sinal desconhecido";
  }
}

void write(int fd, const char* text) {
  [[maybe_unused]] const ssize_t n = ::write(fd, text, std::strlen(text));
}

void onSignal(int sig) {
  char path[4096];
  char file[64];
  name(file, sizeof file, static_cast<long long>(std::time(nullptr)));
  path[0] = '\0';
  append(path, sizeof path, g_dir);
  append(path, sizeof path, file);
  const int fd = ::open(path, O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (fd >= 0) {
    write(fd, "Ocorreu um erro no programa.\n");
    write(fd, "Programa: ");
    write(fd, g_program);
    write(fd, "\nSinal: ");
    write(fd, signalName(sig));
    write(fd, "\nHorário (UTC): ");
    write(fd, file + 5);
    write(fd, "\n\nPilha de chamadas:\n");
    void* frames[64];
    backtrace_symbols_fd(frames, backtrace(frames, 64), fd);
    ::close(fd);
  }
  // The default action ends the program as the signal meant to.
  std::signal(sig, SIG_DFL);
  std::raise(sig);
}

} // namespace

QString CrashHandler::reportName(long long unixTime) {
  char file[64];
  name(file, sizeof file, unixTime);
  return QString::fromLatin1(file);
}

void CrashHandler::install(const QString& dirLog, const QString& program) {
  g_dir[0] = '\0';
  append(g_dir, sizeof g_dir, dirLog.toLocal8Bit().constData());
  g_program[0] = '\0';
  append(g_program, sizeof g_program, program.toUtf8().constData());
  // backtrace() loads its helper library on first use, which a signal handler must not do.
  void* warm[1];
  backtrace(warm, 1);
  // A stack overflow leaves no stack for the handler: give it one of its own.
  stack_t ss{};
  ss.ss_sp = g_altStack;
  ss.ss_size = sizeof g_altStack;
  sigaltstack(&ss, nullptr);
  struct sigaction sa {};
  sa.sa_handler = onSignal;
  sa.sa_flags = SA_ONSTACK | SA_RESETHAND;
  sigemptyset(&sa.sa_mask);
  for (int sig : kSignals)
    sigaction(sig, &sa, nullptr);
}

} // namespace qv
