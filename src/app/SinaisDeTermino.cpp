/*
 * Turns termination signals into a call of the stored callback on the Qt event loop. The handler
 * only writes the signal number as one byte into a non-blocking pipe; a QSocketNotifier on the
 * read end wakes the loop, which drains the pipe and calls `m_encerrar`. `g_escrita` is the state
 * shared between the handler and the object.
 */
#include "app/SinaisDeTermino.h"

#include <QSocketNotifier>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace qv {

namespace {

// -1 means no pipe, and the handler then writes nothing.
volatile std::sig_atomic_t g_escrita = -1;
constexpr int kSinais[] = {SIGTERM, SIGHUP, SIGINT};

extern "C" void aoSinal(int sinal) {
  const char c = static_cast<char>(sinal);
  if (g_escrita >= 0)
    [[maybe_unused]] const auto n = ::write(g_escrita, &c, 1);
}

} // namespace

SinaisDeTermino::SinaisDeTermino(std::function<void()> encerrar) : m_encerrar(std::move(encerrar)) {
  // On failure no handler is installed, so the three signals keep their default action.
  if (::pipe2(m_pipe, O_CLOEXEC | O_NONBLOCK) != 0)
    return;
  g_escrita = m_pipe[1];
  m_aviso = new QSocketNotifier(m_pipe[0], QSocketNotifier::Read, this);
  connect(m_aviso, &QSocketNotifier::activated, this, [this] {
    char buf[16];
    // Reads until the non-blocking pipe is empty, so several signals waiting together lead to a
    // single call of the callback.
    while (::read(m_pipe[0], buf, sizeof buf) > 0) {
    }
    if (m_encerrar)
      m_encerrar();
  });
  struct sigaction sa = {};
  sa.sa_handler = aoSinal;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  for (const int s : kSinais)
    ::sigaction(s, &sa, nullptr);
}

SinaisDeTermino::~SinaisDeTermino() {
  for (const int s : kSinais)
    std::signal(s, SIG_DFL);
  // Defaults come back first, so no handler can run and write after this point or after the
  // descriptors are closed.
  g_escrita = -1;
  for (const int fd : m_pipe)
    if (fd >= 0)
      ::close(fd);
}

} // namespace qv
