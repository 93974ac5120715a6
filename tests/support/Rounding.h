// Whether a printed number is the value it stands for: the value rounded at
// its last printed digit, with at least its hundredths.
#pragma once

#include <QString>

#include "shell/report/TextFit.h"

namespace tarvex::testing {

// The largest count of decimals at which value rounds to printed, or -1 when
// no count from the hundredths (or the value's own decimals, when fewer) up does.
inline int roundedAt(const QString& printed, const QString& value) {
  const auto number = report::parseNumberText(value);
  if (!number) return -1;
  const int all = int(number->digits.size());
  for (int decimals = all; decimals >= std::min(2, all); --decimals)
    if (report::roundedText(*number, decimals) == printed || (decimals == all && printed == value)) return decimals;
  return -1;
}

inline bool isRoundingOf(const QString& printed, const QString& value) { return roundedAt(printed, value) >= 0; }

}  // namespace tarvex::testing
