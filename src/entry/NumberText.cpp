#include "entry/NumberText.h"

#include <charconv>
#include <cmath>
#include <limits>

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

bool isBlank(char c) { return c == ' ' || c == '\t'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::int16_t IntPart(double x) { return static_cast<std::int16_t>(hundredthsOf(x) / 100); }

std::string FracPart2(double x) {
  const std::int32_t r = hundredthsOf(x) % 100;
  return r < 10 ? "0" + std::to_string(r) : std::to_string(r);
}

std::optional<double> parseDecimal(const std::string& text) {
  std::size_t begin = 0, end = text.size();
  while (begin < end && isBlank(text[begin])) ++begin;
  while (end > begin && isBlank(text[end - 1])) --end;

  bool negative = false;
  if (begin < end && (text[begin] == '+' || text[begin] == '-')) {
    negative = text[begin] == '-';
    ++begin;
  }
  std::size_t digits = 0, points = 0;
  for (std::size_t i = begin; i < end; ++i) {
    if (isDigit(text[i]))
      ++digits;
    else if (text[i] == '.')
      ++points;
    else
      return std::nullopt;
  }
  if (digits == 0 || points > 1) return std::nullopt;

  double value = 0;
  const char* first = text.data() + begin;
  const char* last = text.data() + end;
  const auto [ptr, ec] = std::from_chars(first, last, value, std::chars_format::fixed);
  if (ec != std::errc() || ptr != last) return std::nullopt;
  return negative ? -value : value;
}

std::optional<double> twoBoxValue(const std::string& whole, const std::string& hundredths) {
  const auto w = parseDecimal(whole);
  const auto h = parseDecimal(hundredths);
  if (!w || !h) return std::nullopt;
  return *w + *h / 100.0;
}

std::string signedAmountText(const std::string& sign, const std::string& whole,
                             const std::string& hundredths) {
  return sign + whole + "." + hundredths;
}

}  // namespace tarvex
