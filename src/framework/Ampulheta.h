#pragma once

#include <QApplication>

namespace qv {

// The hourglass for a scope, restored also when the work throws.
class Ampulheta {
public:
  Ampulheta() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~Ampulheta() { QApplication::restoreOverrideCursor(); }
  Ampulheta(const Ampulheta&) = delete;
  Ampulheta& operator=(const Ampulheta&) = delete;
};

} // namespace qv
