/*
 * Turns numbers and line values into the preview's label texts. numberText rebuilds a double from
 * its 15-significant-digit scientific form as plain or exponent text with the given separator. The
 * two builders fill a LinePreview from the computed cutting list or from a stored Cuts row,
 * passing every size and count through numberText.
 */
#include "orders/LinePreviewValues.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "orders/CutsColumns.h"

namespace tarvex::orders {

std::string numberText(double value, const std::string& decimalSeparator) {
  // Infinities and NaN skip the digit rules and take the C library's %g text.
  if (!std::isfinite(value)) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", value);
    return buf;
  }
  if (value == 0) return "0";  // also -0

  // 15 significant digits: "d.dddddddddddddde+XX", rounded by the C library.
  char buf[40];
  // The sign is set aside and put back at the end. The mantissa digits are gathered without the
  // point and trailing zeros dropped: 1500 prints as 1.50000000000000e+03, giving digits 15 and
  // exponent 3.
  std::snprintf(buf, sizeof buf, "%.14e", std::fabs(value));
  std::string digits;
  digits += buf[0];
  const char* p = buf + 2;
  while (*p != 'e') digits += *p++;
  const int exponent = std::atoi(p + 1);
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

  std::string out = value < 0 ? "-" : "";
  if (exponent < -4 || exponent >= 15) {
    out += digits[0];
    if (digits.size() > 1) out += decimalSeparator + digits.substr(1);
    char exp[16];
    std::snprintf(exp, sizeof exp, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    return out + exp;
  }
  // Exponent 3 means four whole digits, so 15 is padded to 1500. For 100 / 3 the digits are
  // 333333333333333 with exponent 1, hence 33.3333333333333.
  if (exponent >= 0) {
    const size_t whole = static_cast<size_t>(exponent) + 1;
    if (digits.size() <= whole) return out + digits + std::string(whole - digits.size(), '0');
    return out + digits.substr(0, whole) + decimalSeparator + digits.substr(whole);
  }
  // Exponents −1 to −4 give a leading 0 and then −exponent − 1 zeros: 0.001 has exponent −3 and
  // gives 0.001.
  return out + "0" + decimalSeparator + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
}

LinePreview previewOfCalculation(const std::array<double, 10>& cutSizes, const std::string& seriesName,
                                 const std::array<std::string, 4>& kinds, const std::array<std::string, 4>& colors,
                                 double kanafNum, const std::string& decimalSeparator) {
  LinePreview p;
  p.name = seriesName;
  for (int i = 0; i < 4; ++i) {
    p.kind[i] = kinds[i];
    p.color[i] = colors[i];
  }
  p.openWidth = numberText(cutSizes[0], decimalSeparator);
  p.openHeight = numberText(cutSizes[1], decimalSeparator);
  for (int i = 0; i < 4; ++i) {
    // Part i's width and height sit at cutSizes 2 + 2i and 3 + 2i: frame 2 and 3, sash 4 and 5,
    // glass 6 and 7, screen 8 and 9.
    p.width[i] = numberText(cutSizes[2 + 2 * i], decimalSeparator);
    p.height[i] = numberText(cutSizes[3 + 2 * i], decimalSeparator);
  }
  // Two frame pieces; the sash pieces are counted twice for every series.
  p.count[0] = "2";
  p.count[1] = numberText(kanafNum * 2, decimalSeparator);
  p.count[2] = numberText(kanafNum, decimalSeparator);
  p.count[3] = numberText(kanafNum, decimalSeparator);
  return p;
}

LinePreview previewOfStoredLine(const std::vector<store::Value>& columns, const store::Value& name,
                                const std::string& decimalSeparator) {
  // Positions past the row's end read as Null. A short row therefore shows blank sizes and counts
  // and leaves the kind and colour labels untouched.
  auto at = [&](size_t i) -> store::Value { return i < columns.size() ? columns[i] : store::Value(); };
  auto number = [&](size_t i) -> std::string {
    const store::Value v = at(i);
    return v.isNull() ? std::string() : numberText(v.toDouble(), decimalSeparator);
  };
  auto text = [&](size_t i) -> std::optional<std::string> {
    const store::Value v = at(i);
    if (v.isNull()) return std::nullopt;
    return v.toText();
  };

  LinePreview p;
  if (!name.isNull()) p.name = name.toText();
  p.openWidth = number(cuts::MyWidth);
  p.openHeight = number(cuts::MYHeight);
  for (size_t i = 0; i < 4; ++i) {
    p.width[i] = number(cuts::widthColumn(i));
    p.height[i] = number(cuts::heightColumn(i));
    p.kind[i] = text(cuts::kindColumn(i));
    p.color[i] = text(cuts::colorColumn(i));
    p.count[i] = number(cuts::countColumn(i));
  }
  return p;
}

}  // namespace tarvex::orders
