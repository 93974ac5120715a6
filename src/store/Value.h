// A field value as the engine hands it over: Null, whole number, double, text,
// boolean or date. Texts are UTF-8.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

namespace tarvex::store {

struct Date {
  int year = 0, month = 0, day = 0;
  // Today by the program's clock (store/Clock.h).
  static Date today();
  // "YYYY-MM-DD"; anything else gives nullopt.
  static std::optional<Date> fromIso(const std::string& text);
  std::string iso() const;
  auto operator<=>(const Date&) const = default;
};

class Value {
 public:
  enum class Kind { Null, Int, Double, Text, Bool, Date };

  Value() = default;
  Value(std::nullptr_t) {}
  Value(int v) : v_(std::int64_t{v}) {}
  Value(std::int64_t v) : v_(v) {}
  Value(double v) : v_(v) {}
  Value(bool v) : v_(v) {}
  Value(std::string v) : v_(std::move(v)) {}
  Value(const char* v) : v_(std::string(v)) {}
  Value(Date v) : v_(v) {}

  Kind kind() const { return static_cast<Kind>(v_.index()); }
  bool isNull() const { return kind() == Kind::Null; }

  // Conversions for reading; Null gives 0, "", false.
  std::int64_t toInt() const;
  double toDouble() const;
  std::string toText() const;
  bool toBool() const;
  // A Date value, or an ISO text; nullopt otherwise.
  std::optional<Date> toDate() const;

  bool operator==(const Value&) const = default;

 private:
  std::variant<std::monostate, std::int64_t, double, std::string, bool, Date> v_;
};

// A decimal number written with "." as the point and an optional leading "+" or "-"
// (blanks around it allowed); nullopt for anything else, the empty text included.
std::optional<double> parseDecimal(const std::string& text);
// A double in general form: up to 15 significant digits, no trailing zeros (37.5, 120, 0).
std::string formatDouble(double d);

}  // namespace tarvex::store
