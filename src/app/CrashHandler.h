#pragma once

#include <QString>

namespace qv {

// Leaves a report in the log folder when the program dies of a fatal signal
// (invalid memory access, abort, arithmetic fault), then lets it die as it would have.
class CrashHandler {
public:
  static void install(const QString& dirLog, const QString& program);
  // The report's name for a crash at the given UTC time: "erro_yyyymmdd_hhnnss.txt".
  static QString reportName(long long unixTime);
};

} // namespace qv
