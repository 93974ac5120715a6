#include "store/Value.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "store/Clock.h"

namespace tarvex::store {

namespace {

// Gregorian rule: 2024 and 2000 are leap years, 1900 is not.
bool isLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// m must be 1..12 because it indexes the table directly; fromIso checks the month range before it
// calls this.
int daysInMonth(int y, int m) {
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && isLeap(y) ? 29 : days[m - 1];
}

// The caller makes sure that from + count is within s; fromIso does so by requiring exactly 10
// characters first. On failure, out holds a partial value.
bool digits(const std::string& s, std::size_t from, std::size_t count, int& out) {
  out = 0;
  for (std::size_t i = from; i < from + count; ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
    out = out * 10 + (s[i] - '0');
  }
  return true;
}

// Whole numbers round half to even, as the classic conversions do.
std::int64_t roundToInt(double d) { return static_cast<std::int64_t>(std::nearbyint(d)); }

}  // namespace

// Worked case: " -3.5\t" is trimmed to "-3.5", the sign is taken off, and the body "3.5" gives
// -3.5. "-", "." and "1.2.3" give nullopt, and so does "--3", since only one sign is taken off
// before the digit check.
std::optional<double> parseDecimal(const std::string& text) {
  std::size_t b = 0, e = text.size();
  while (b < e && (text[b] == ' ' || text[b] == '\t')) ++b;
  while (e > b && (text[e - 1] == ' ' || text[e - 1] == '\t')) --e;
  bool negative = false;
  if (b < e && (text[b] == '+' || text[b] == '-')) {
    negative = text[b] == '-';
    ++b;
  }
  // Digits with at most one ".", at least one digit, nothing else.
  int digitCount = 0, points = 0;
  // A second sign, an exponent or an inner blank all fall to the else branch and reject the text.
  for (std::size_t i = b; i < e; ++i) {
    if (text[i] >= '0' && text[i] <= '9') {
      ++digitCount;
    } else if (text[i] == '.') {
      ++points;
    } else {
      return std::nullopt;
    }
  }
  if (digitCount == 0 || points > 1) return std::nullopt;
  double value = 0;
  // body is never empty here, because it holds at least one digit; ".5" becomes "0.5" and "5."
  // becomes "5" before from_chars reads it.
  std::string body = text.substr(b, e - b);
  if (body.front() == '.') body.insert(body.begin(), '0');
  if (body.back() == '.') body.pop_back();
  auto res = std::from_chars(body.data(), body.data() + body.size(), value);
  // Requiring the whole body to be consumed rejects partial reads; a value too large for a double
  // gives an error code and so nullopt.
  if (res.ec != std::errc() || res.ptr != body.data() + body.size()) return std::nullopt;
  // "-0" gives -0.0, which formatDouble still writes as "0".
  return negative ? -value : value;
}

// The zero test also catches -0.0, which would otherwise print as "-0". %.15g gives 37.5 as
// "37.5", 120.0 as "120" and 1e20 as "1e+20".
std::string formatDouble(double d) {
  if (d == 0) return "0";
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.15g", d);
  return buf;
}

Date Date::today() { return now().date; }

// Only the exact form passes: "2024-02-29" is accepted, while "2023-02-29", "2024-2-29" and
// "0000-01-01" give nullopt.
std::optional<Date> Date::fromIso(const std::string& text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  Date d;
  if (!digits(text, 0, 4, d.year) || !digits(text, 5, 2, d.month) || !digits(text, 8, 2, d.day)) return std::nullopt;
  if (d.year < 1 || d.month < 1 || d.month > 12 || d.day < 1 || d.day > daysInMonth(d.year, d.month))
    return std::nullopt;
  return d;
}

std::string Date::iso() const {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", year, month, day);
  return buf;
}

// Text goes through parseDecimal and is then rounded, so "2.5" gives 2, "3.5" gives 4, and "abc"
// gives 0.
std::int64_t Value::toInt() const {
  switch (kind()) {
    case Kind::Null: return 0;
    case Kind::Int: return std::get<std::int64_t>(v_);
    case Kind::Double: return roundToInt(std::get<double>(v_));
    case Kind::Text: {
      auto d = parseDecimal(std::get<std::string>(v_));
      return d ? roundToInt(*d) : 0;
    }
    case Kind::Bool: return std::get<bool>(v_) ? 1 : 0;
    case Kind::Date: return 0;
  }
  return 0;
}

double Value::toDouble() const {
  switch (kind()) {
    case Kind::Null: return 0;
    case Kind::Int: return static_cast<double>(std::get<std::int64_t>(v_));
    case Kind::Double: return std::get<double>(v_);
    case Kind::Text: return parseDecimal(std::get<std::string>(v_)).value_or(0);
    case Kind::Bool: return std::get<bool>(v_) ? 1 : 0;
    case Kind::Date: return 0;
  }
  return 0;
}

// Bool gives "True" or "False", the same spellings toBool accepts back.
std::string Value::toText() const {
  switch (kind()) {
    case Kind::Null: return {};
    case Kind::Int: return std::to_string(std::get<std::int64_t>(v_));
    case Kind::Double: return formatDouble(std::get<double>(v_));
    case Kind::Text: return std::get<std::string>(v_);
    case Kind::Bool: return std::get<bool>(v_) ? "True" : "False";
    case Kind::Date: return std::get<Date>(v_).iso();
  }
  return {};
}

// A numeric text counts by its value, so "0.0" is false; any other text is true only in the three
// spellings of true, so "yes" is false. A Date is always true.
bool Value::toBool() const {
  switch (kind()) {
    case Kind::Null: return false;
    case Kind::Int: return std::get<std::int64_t>(v_) != 0;
    case Kind::Double: return std::get<double>(v_) != 0;
    case Kind::Text: {
      const auto& t = std::get<std::string>(v_);
      auto d = parseDecimal(t);
      if (d) return *d != 0;
      return t == "True" || t == "true" || t == "TRUE";
    }
    case Kind::Bool: return std::get<bool>(v_);
    case Kind::Date: return true;
  }
  return false;
}

std::optional<Date> Value::toDate() const {
  if (kind() == Kind::Date) return std::get<Date>(v_);
  if (kind() == Kind::Text) return Date::fromIso(std::get<std::string>(v_));
  return std::nullopt;
}

}  // namespace tarvex::store
