#include "store/Clock.h"

#include <ctime>
#include <mutex>

namespace tarvex::store {

namespace {
// Station processes in the tests read the clock from worker threads too.
std::mutex gPinMutex;
std::optional<LocalTime> gPinned;
}  // namespace

LocalTime systemNow() {
  const std::time_t seconds = std::time(nullptr);
  std::tm local{};
  localtime_r(&seconds, &local);
  return LocalTime{Date{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday}, local.tm_hour, local.tm_min,
                   local.tm_sec};
}

LocalTime now() {
  {
    std::lock_guard lock(gPinMutex);
    if (gPinned) return *gPinned;
  }
  return systemNow();
}

void pinClock(std::optional<LocalTime> moment) {
  std::lock_guard lock(gPinMutex);
  gPinned = moment;
}

}  // namespace tarvex::store
