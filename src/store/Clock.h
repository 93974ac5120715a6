// The program's one clock: every "today" and every time of day the program
// stores or shows is read here, so that a test can pin the moment and read
// "today" once for both its expectation and the program.
#pragma once

#include <optional>

#include "store/Value.h"

namespace tarvex::store {

// A moment on the local wall clock.
struct LocalTime {
  Date date;
  int hour = 0, minute = 0, second = 0;
  auto operator<=>(const LocalTime&) const = default;
};

// The local time now: the pinned moment while one is pinned, else the system's.
LocalTime now();

// The system's local time, whatever is pinned.
LocalTime systemNow();

// Every later now() gives this moment, until it is pinned again; nullopt
// returns to the system's clock.
void pinClock(std::optional<LocalTime> moment);

}  // namespace tarvex::store
