#pragma once

#include <QObject>
#include <functional>

class QSocketNotifier;

namespace qv {

// SIGTERM, SIGHUP and SIGINT (a logout, a service manager, Ctrl+C) reach the event loop
// as a call of `encerrar`, through a pipe the handler writes to: nothing but a write runs
// inside the signal handler. One per process; the handlers go back to the defaults when
// it ends.
class SinaisDeTermino : public QObject {
  Q_OBJECT
public:
  explicit SinaisDeTermino(std::function<void()> encerrar);
  ~SinaisDeTermino() override;
  SinaisDeTermino(const SinaisDeTermino&) = delete;
  SinaisDeTermino& operator=(const SinaisDeTermino&) = delete;

private:
  std::function<void()> m_encerrar;
  int m_pipe[2] = {-1, -1};
  QSocketNotifier* m_aviso = nullptr;
};

} // namespace qv
