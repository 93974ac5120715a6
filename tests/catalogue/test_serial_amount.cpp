// A series amount: when its three boxes form a number, and how a stored value shows.
#include <gtest/gtest.h>

#include <limits>

#include "catalogue/SerialAmount.h"

using namespace tarvex::catalogue;
using tarvex::store::Value;

// Each case names the first box that stops the three texts from forming an amount, or None when
// they do. One hundredths digit ("5") and an empty sign are accepted, while a blank sign, a second
// sign, a point or a non-ASCII digit are refused in their own box.
TEST(SerialAmount, WhichBoxKeepsTheAmountFromBeingANumber) {
  struct Case {
    const char *sign, *whole, *hundredths;
    AmountBox bad;
  } cases[] = {
      {"-", "3", "50", AmountBox::None},       {"+", "12", "5", AmountBox::None},
      {"", "0", "00", AmountBox::None},        {"-", "999", "99", AmountBox::None},
      {"*", "1", "00", AmountBox::Sign},       {" ", "1", "00", AmountBox::Sign},
      {"-", "3a", "00", AmountBox::Whole},     {"-", "", "00", AmountBox::Whole},
      {"-", "-3", "00", AmountBox::Whole},     {"+", "1.5", "00", AmountBox::Whole},
      {"+", "٣", "00", AmountBox::Whole},  // only the digits 0-9
      {"-", "3", "", AmountBox::Hundredths},   {"-", "3", " 5", AmountBox::Hundredths},
      {"-", "3", "5-", AmountBox::Hundredths},
  };
  for (const Case& c : cases)
    EXPECT_EQ(BadAmountBox(c.sign, c.whole, c.hundredths), c.bad) << c.sign << "|" << c.whole << "|" << c.hundredths;
}

// Zero shows the "-" sign whether it is stored as 0.0 or -0.0. Hundredths are rounded: 0.125 gives
// "12" and -0.375 gives "38", so halves go to the even digit, and 0.004 gives "00".
TEST(SerialAmount, StoredValueShowsSignWholeAndHundredths) {
  struct Case {
    Value stored;
    const char *sign, *whole, *hundredths;
  } cases[] = {
      {Value(12.5), "+", "12", "50"},  {Value(-3.05), "-", "3", "05"},    {Value(0.0), "-", "0", "00"},
      {Value(-0.0), "-", "0", "00"},   {Value(-3.5), "-", "3", "50"},     {Value(0.125), "+", "0", "12"},
      {Value(-0.375), "-", "0", "38"}, {Value(999.99), "+", "999", "99"}, {Value(4), "+", "4", "00"},
      {Value(-2.8), "-", "2", "80"},   {Value(0.004), "+", "0", "00"},
  };
  for (const Case& c : cases) {
    const auto shown = ShowAmount(c.stored);
    ASSERT_TRUE(shown) << c.stored.toDouble();
    EXPECT_EQ(*shown, (ShownAmount{c.sign, c.whole, c.hundredths})) << c.stored.toDouble();
  }
}

// Null, non-numeric text, NaN and magnitudes whose whole part after rounding passes 999 give
// nullopt; -999.996 rounds to -1000.00 and so cannot be shown.
TEST(SerialAmount, ValuesTheBoxesCannotShowGiveNothing) {
  const Value cases[] = {Value(),         Value("abc"),   Value(1000.0),
                         Value(-999.996), Value(32768.0), Value(std::numeric_limits<double>::quiet_NaN()),
                         Value(1e300)};
  for (const Value& v : cases) EXPECT_FALSE(ShowAmount(v)) << v.toText();
}

TEST(SerialAmount, CharactersCountedAsTheEngineCountsThem) {
  EXPECT_EQ(CharCount(""), 0);
  EXPECT_EQ(CharCount("abc"), 3);
  // Characters are counted, not bytes: the four Hebrew letters take two UTF-8 bytes each, so the
  // text is 13 bytes but 9 characters.
  EXPECT_EQ(CharCount("קליל 7000"), 9);
}
