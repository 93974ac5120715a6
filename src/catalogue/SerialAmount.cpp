/*
 * Checks the sign, whole and hundredths texts of a series amount, splits a stored amount back into
 * those three texts, and counts the code points of a UTF-8 text.
 */
#include "catalogue/SerialAmount.h"

#include <cmath>

#include "entry/NumberText.h"

namespace tarvex::catalogue {

namespace {
bool allDigits(const std::string& s) {
  // An empty whole or hundredths box fails here, so it is reported as the bad box.
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}
}  // namespace

AmountBox BadAmountBox(const std::string& sign, const std::string& whole, const std::string& hundredths) {
  if (!sign.empty() && sign != "+" && sign != "-") return AmountBox::Sign;
  if (!allDigits(whole)) return AmountBox::Whole;
  if (!allDigits(hundredths)) return AmountBox::Hundredths;
  return AmountBox::None;
}

std::optional<ShownAmount> ShowAmount(const store::Value& v) {
  using K = store::Value::Kind;
  if (v.kind() != K::Int && v.kind() != K::Double) return std::nullopt;
  const double x = v.toDouble();
  if (!std::isfinite(x)) return std::nullopt;
  const double a = x > 0 ? x : -x;
  // The whole box holds three characters: 999.99 is the largest amount it shows.
  if (a >= 1000.0) return std::nullopt;
  const int whole = IntPart(a);
  // Rounding to hundredths can carry past the check above: 999.996 becomes 100000 hundredths,
  // whole part 1000, and is refused here.
  if (whole > 999) return std::nullopt;
  return ShownAmount{x > 0 ? "+" : "-", std::to_string(whole), FracPart2(a)};
}

int CharCount(const std::string& utf8) {
  int n = 0;
  for (unsigned char c : utf8)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

}  // namespace tarvex::catalogue
