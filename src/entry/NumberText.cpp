#include "entry/NumberText.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "store/Value.h"

namespace tarvex {

namespace {

// x * 100 rounded to a whole number, halves to even, kept inside 32 bits
// so that an out-of-range amount cannot make the conversion undefined.
std::int32_t hundredthsOf(double x) {
  double n = std::nearbyint(x * 100.0);  // default rounding: to nearest, halves to even
  if (!(n >= std::numeric_limits<std::int32_t>::min())) n = std::numeric_limits<std::int32_t>::min();
  if (n > std::numeric_limits<std::int32_t>::max()) n = std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(n);
}

}  // namespace

std::int16_t IntPart(double x) { return static_cast<std::int16_t>(hundredthsOf(x) / 100); }

std::string FracPart2(double x) {
  const std::int32_t r = hundredthsOf(x) % 100;
  return r < 10 ? "0" + std::to_string(r) : std::to_string(r);
}

std::optional<double> twoBoxValue(const std::string& whole, const std::string& hundredths) {
  const auto w = store::parseDecimal(whole);
  const auto h = store::parseDecimal(hundredths);
  if (!w || !h) return std::nullopt;
  return *w + *h / 100.0;
}

std::string signedAmountText(const std::string& sign, const std::string& whole, const std::string& hundredths) {
  return sign + whole + "." + hundredths;
}

}  // namespace tarvex
