// Stored numbers split into the two boxes' texts, and box texts read back.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "entry/NumberText.h"
#include "store/Value.h"

using namespace tarvex;

// Each x is exact in binary at its half, so a tie goes to the even hundredth: 0.125 gives "12",
// 0.375 gives "38" and 1.625 gives "62".
TEST(NumberText, SplitRoundsToHundredthsHalvesToEven) {
  struct Case {
    double x;
    std::int16_t whole;
    const char* hundredths;
  };
  // 32767.99 puts the whole part at the top of std::int16_t, and 0.07 and 3.05 check that a
  // hundredths text below ten keeps its leading zero.
  const Case cases[] = {
      {0, 0, "00"},     {0.125, 0, "12"}, {0.375, 0, "38"},        {1.625, 1, "62"},
      {2.8, 2, "80"},   {0.07, 0, "07"},  {999.99, 999, "99"},     {3, 3, "00"},
      {12.5, 12, "50"}, {3.05, 3, "05"},  {32767.99, 32767, "99"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    EXPECT_EQ(IntPart(c.x), c.whole);
    EXPECT_EQ(FracPart2(c.x), c.hundredths);
  }
}

TEST(NumberText, ParseDecimalTakesSignedDecimalsOnly) {
  struct Case {
    const char* text;
    std::optional<double> value;
  };
  const Case cases[] = {
      {"0", 0.0},
      {"00", 0.0},
      {"12", 12.0},
      {"-5", -5.0},
      {"+7", 7.0},
      {"2.80", 2.8},
      {".5", 0.5},
      {"5.", 5.0},
      {"  42 ", 42.0},
      {"-2.80", -2.8},
      {"", std::nullopt},
      {" ", std::nullopt},
      {"-", std::nullopt},
      {".", std::nullopt},
      {"1.2.3", std::nullopt},
      {"12a", std::nullopt},
      {"abc", std::nullopt},
      {"1e3", std::nullopt},
      {"- 5", std::nullopt},
      {"1 2", std::nullopt},
      {"+-1", std::nullopt},
      {"1,5", std::nullopt},
      {"\xd7\x90", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto got = store::parseDecimal(c.text);
    // The presence check is an ASSERT, so a nullopt is never dereferenced below. The accepted
    // texts have an optional sign, spaces only at the ends, and one dot with a digit on at least
    // one side.
    ASSERT_EQ(got.has_value(), c.value.has_value());
    if (got) {
      EXPECT_DOUBLE_EQ(*got, *c.value);
    }
  }
}

TEST(NumberText, TwoBoxValueAddsHundredthsToWholePart) {
  EXPECT_DOUBLE_EQ(*twoBoxValue("120", "50"), 120.5);
  EXPECT_DOUBLE_EQ(*twoBoxValue("2", "5"), 2.05);    // a single digit counts as hundredths
  EXPECT_DOUBLE_EQ(*twoBoxValue("-5", "50"), -4.5);  // hundredths are always added
  EXPECT_FALSE(twoBoxValue("", "00").has_value());
  EXPECT_FALSE(twoBoxValue("4", "x").has_value());
}

// Unlike twoBoxValue, the boxes are joined as typed, so a one-digit "5" stays "+2.5" rather than
// becoming hundredths.
TEST(NumberText, SignedAmountTextJoinsTheThreeBoxes) {
  EXPECT_EQ(signedAmountText("-", "2", "80"), "-2.80");
  EXPECT_EQ(signedAmountText("+", "2", "5"), "+2.5");
}
