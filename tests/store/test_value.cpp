/*
 * Tests Value read as number, text, bool and date, the forms parseDecimal accepts, ISO dates
 * checked against the calendar, and Date::today and now against the system clock, both unpinned
 * and under a PinnedClock.
 */
#include <gtest/gtest.h>

#include <ctime>

#include "store/Value.h"
#include "support/PinnedClock.h"

using tarvex::store::Date;
using tarvex::store::Value;

TEST(Value, ReadsAsNumberTextAndBool) {
  struct Case {
    Value v;
    std::int64_t i;
    double d;
    const char* text;
    bool b;
  } cases[] = {
      {Value(), 0, 0, "", false},
      {Value(7), 7, 7, "7", true},
      {Value(37.5), 38, 37.5, "37.5", true},
      {Value(120.0), 120, 120, "120", true},
      {Value(2.5), 2, 2.5, "2.5", true},  // half to even
      {Value("-12.25"), -12, -12.25, "-12.25", true},
      {Value("0"), 0, 0, "0", false},
      {Value(true), 1, 1, "True", true},
      {Value(false), 0, 0, "False", false},
      {Value(Date{2024, 3, 9}), 0, 0, "2024-03-09", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(c.v.toInt(), c.i);
    EXPECT_DOUBLE_EQ(c.v.toDouble(), c.d);
    EXPECT_EQ(c.v.toText(), c.text);
    EXPECT_EQ(c.v.toBool(), c.b);
  }
}

// A sign, a missing integer or fraction part and outer blanks are taken; a comma, an exponent, two
// signs, a second point, or a lone sign or point give no value.
TEST(Value, ParsesDecimalsWithPointAndSign) {
  using tarvex::store::parseDecimal;
  EXPECT_EQ(parseDecimal("12.50"), 12.5);
  EXPECT_EQ(parseDecimal("+3."), 3.0);
  EXPECT_EQ(parseDecimal("-.25"), -0.25);
  EXPECT_EQ(parseDecimal(" 8 "), 8.0);
  for (const char* bad : {"", "-", ".", "1,5", "1.2.3", "abc", "1e5", "--1", "+-1"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(parseDecimal(bad).has_value());
  }
}

TEST(Value, IsoDates) {
  // 2024 is a leap year and 2023 is not; the year needs four digits, and iso() pads year 7 to
  // 0007.
  EXPECT_EQ(Date::fromIso("2024-02-29"), (Date{2024, 2, 29}));
  EXPECT_FALSE(Date::fromIso("2023-02-29"));
  EXPECT_FALSE(Date::fromIso("2024-13-01"));
  EXPECT_FALSE(Date::fromIso("24-01-01"));
  EXPECT_FALSE(Date::fromIso("2024/01/01"));
  EXPECT_EQ((Date{7, 1, 2}).iso(), "0007-01-02");
  EXPECT_EQ(Value("2024-05-06").toDate(), (Date{2024, 5, 6}));
  EXPECT_FALSE(Value(5).toDate());
}

namespace {
// The system's local day, read by the C library.
Date localDay() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // tm_year counts from 1900 and tm_mon from 0.
  return Date{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}
}  // namespace

// Unpinned, "today" is the machine's local day; read between two reads of the
// system's clock, it is one of them whenever midnight passes.
TEST(Clock, TodayIsTheLocalDayUnlessPinned) {
  // A midnight between the reads makes before and after differ, and today must equal one of them.
  Date before = localDay(), today = Date::today(), after = localDay();
  EXPECT_TRUE(today == before || today == after)
      << today.iso() << " between " << before.iso() << " and " << after.iso();
  {
    testkit::PinnedClock pinned({{2031, 3, 7}, 0, 0, 1});
    EXPECT_EQ(Date::today(), (Date{2031, 3, 7}));
    EXPECT_EQ(tarvex::store::now(), (tarvex::store::LocalTime{{2031, 3, 7}, 0, 0, 1}));
  }
  // The PinnedClock's destructor has unpinned the clock, so today follows the system again and
  // round-trips through iso().
  before = localDay(), today = Date::today(), after = localDay();
  EXPECT_TRUE(today == before || today == after) << today.iso();
  EXPECT_EQ(Date::fromIso(today.iso()), today);
}
