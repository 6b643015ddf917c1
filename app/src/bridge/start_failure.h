// Why the bridge did not start: a value, never an exception, whose English
// sentence says what failed — the places the library was looked for and
// why each failed, the export it lacks, both content hashes (the app's
// first), or what the core's own start-up (init_app) ended with. The
// program shows that sentence and ends; nothing of the UI runs.
#pragma once

#include "bridge/call_failure.h"

#include <QString>

#include <utility>

namespace quillet {
struct LoadFailure;
}

namespace quillet::app {

class StartFailure {
public:
  enum class Kind {
    // Start-up ran before and is not run again.
    startedTwice,
    // The library is in no place that was tried.
    libraryNotFound,
    // Its file is there, but the system would not load it.
    libraryNotOpened,
    // It lacks one of its exports.
    exportMissing,
    // It was built from another interface description than the app.
    contentHashMismatch,
    // The core's own start-up did not succeed.
    initAppFailed,
  };

  static StartFailure startedTwice();
  static StartFailure fromLoad(const LoadFailure& failure);
  static StartFailure initAppFailed(const CallFailure& failure);

  Kind kind() const { return kind_; }
  const QString& message() const { return message_; }

  friend bool operator==(const StartFailure&, const StartFailure&) = default;

private:
  StartFailure(Kind kind, QString message) : kind_(kind), message_(std::move(message)) {}

  Kind kind_;
  QString message_;
};

}  // namespace quillet::app
