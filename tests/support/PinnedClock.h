// The program's clock held at one moment while a test runs, so that the test
// and the program read the same "today" however long the test takes.
#pragma once

#include "store/Clock.h"

namespace testkit {

// A day no test runs on, so that a read of the real clock shows.
inline constexpr tarvex::store::LocalTime kPinnedMoment{{2031, 3, 7}, 23, 59, 59};

class PinnedClock {
 public:
  explicit PinnedClock(const tarvex::store::LocalTime& moment = kPinnedMoment) { tarvex::store::pinClock(moment); }
  ~PinnedClock() { tarvex::store::pinClock(std::nullopt); }
  PinnedClock(const PinnedClock&) = delete;
  PinnedClock& operator=(const PinnedClock&) = delete;
};

}  // namespace testkit
