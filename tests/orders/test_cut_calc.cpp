// The cut computation as a function of its inputs.
#include <gtest/gtest.h>

#include "orders/LineCalc.h"

using namespace tarvex::orders;

namespace {

// The series of the worked examples, with N sashes.
SeriesAmounts series(int n) {
  // The frame deductions are zero, so the expected plain cuts are simple arithmetic. For 120 by
  // 100 with two sashes, sash 61.5 is (120 + 3) / 2 and 95 is 100 − 5; glass is 55 by 85 and
  // screen is 60.5 by 94.
  SeriesAmounts s;
  s.Mashkof_W = 0;
  s.Mashkof_H = 0;
  s.Kanaf_W = 3;
  s.Kanaf_H = -5;
  s.Glass_W = -10;
  s.Glass_H = -15;
  s.Reshet_W = 1;
  s.Reshet_H = -6;
  s.Kanaf_Num = n;
  return s;
}

// cuts holds the ten expected CutSizes in width-then-height pairs. A case that expects nothing of
// a field expects 0 there.
struct Case {
  const char* name;
  bool mono, door;
  int n;
  double W, H, D;
  std::array<double, 10> cuts;
  double inner_w, inner_h, u_thick, u_cut, u_vasa, slat_thick, slat_w, slat_raw, box_w, box_h;
};

// Monoblock inputs of the examples: deductions 2.80 / 18.00, U "6.5" (12.7), slat 4.50.
// clang-format off
const Case kCases[] = {
    {"plain", false, false, 2, 120, 100, 4,
     {120, 100, 120, 100, 61.5, 95, 55, 85, 60.5, 94},
     0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {"monoblock", true, false, 2, 120, 150, 4,
     {120, 150, 117.2, 132, 60.1, 127, 53.6, 117, 59.1, 126},
     117.2, 132, 6.5, 136, 132.4, 4.5, 107.3, 142 / 4.5, 120, 18},
    {"door", false, true, 2, 90, 210, 4,
     {90, 210, 90, 210, 42.5, 201, 0, 0, 0, 0},
     82, 206, 4, 0, 0, 0, 0, 0, 0, 0},
    {"door monoblock", true, true, 2, 120, 150, 4,
     {120, 150, 117.2, 132, 57.5, 141, 0, 0, 0, 0},
     112, 146, 4, 136, 132.4, 4.5, 107.3, 142 / 4.5, 120, 18},
    {"one sash", false, false, 1, 120, 100, 4,
     {120, 100, 120, 100, 123, 95, 110, 85, 121, 94},
     0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {"six sashes", false, false, 6, 120, 100, 4,
     {120, 100, 120, 100, 123 / 6.0, 95, 110 / 6.0, 85, 121 / 6.0, 94},
     0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
};
// clang-format on

}  // namespace

// In a monoblock case the frame pair is 120 − 2.80 by 150 − 18, and sashes, glass and screen start
// from 117.2 by 132. In a door case the sashes start from W − 2·D by H − D, which is 82 by 206 for
// 90 by 210.
TEST(CutCalc, WorkedExamples) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    LineCalc r;
    r.IsMonoblock = c.mono;
    r.IsDoorSeries = c.door;
    r.MonoWidthCut = 2.8;
    r.MonoHeightCut = 18;
    r.UThick = std::string("6.5");
    r.UAllowance = 12.7;
    r.SlatThick = 4.5;
    // checkDivisors comes first because the sizes divide by the sash count and, for a monoblock,
    // by the slat thickness (142 / 4.5).
    ASSERT_EQ(checkDivisors(r, series(c.n)), CalcRefusal::None);
    calcOpening(r, c.W, c.H);
    calcParts(r, series(c.n), c.D, "רגיל");
    for (std::size_t i = 0; i < 10; ++i) EXPECT_DOUBLE_EQ(r.CutSizes[i], c.cuts[i]) << "CutSizes " << i;
    EXPECT_DOUBLE_EQ(r.InnerWidth.toDouble(), c.inner_w);
    EXPECT_DOUBLE_EQ(r.InnerHeight, c.inner_h);
    EXPECT_DOUBLE_EQ(r.UThick.toDouble(), c.u_thick);
    EXPECT_DOUBLE_EQ(r.UCut.toDouble(), c.u_cut);
    EXPECT_DOUBLE_EQ(r.UVasa.toDouble(), c.u_vasa);
    EXPECT_DOUBLE_EQ(r.SlatThick.toDouble(), c.slat_thick);
    EXPECT_DOUBLE_EQ(r.SlatWidth.toDouble(), c.slat_w);
    EXPECT_DOUBLE_EQ(r.SlatCountRaw, c.slat_raw);
    EXPECT_DOUBLE_EQ(r.BoxWidth.toDouble(), c.box_w);
    EXPECT_DOUBLE_EQ(r.BoxHeight, c.box_h);
    EXPECT_EQ(r.KindText, "רגיל");
  }
}

// Each expectation names the kind too: a non-monoblock opening leaves int16_t zeros, not 0.0.
TEST(CutCalc, TaggedSlotsKeepTheirKind) {
  LineCalc r;
  r.UThick = std::string("6.5");
  r.SlatThick = 4.5;
  calcOpening(r, 120, 100);  // not a monoblock: the picker's values give way to 0
  EXPECT_EQ(r.UThick, Tagged(std::int16_t{0}));
  EXPECT_EQ(r.SlatThick, Tagged(std::int16_t{0}));
  EXPECT_EQ(r.InnerWidth, Tagged(std::int16_t{0}));
  EXPECT_EQ(r.UCut, Tagged(std::int16_t{0}));

  // A monoblock keeps the picked U thickness as its text "5.3", which is still readable as a
  // number, while the inner width becomes a double.
  r.IsMonoblock = true;
  r.UThick = std::string("5.3");
  r.SlatThick = 4.5;
  r.UAllowance = 10.3;
  calcOpening(r, 120, 100);
  EXPECT_EQ(r.UThick, Tagged(std::string("5.3")));  // stays the list's text
  EXPECT_EQ(r.UThick.number(), 5.3);
  EXPECT_EQ(r.InnerWidth, Tagged(120.0));
}

// With D = 4.5, the preset −1 becomes 90 − 2·4.5 = 81. That gives a sash width of (81 + 3) / 2 =
// 42 and a height of 210 − 4.5 − 5 = 200.5.
TEST(CutCalc, DoorStepOverridesOnlyWhatItComputes) {
  LineCalc r;
  r.IsDoorSeries = true;
  r.DoorInnerWidth = -1;
  calcOpening(r, 90, 210);
  calcParts(r, series(2), 4.5, "רגיל");
  EXPECT_DOUBLE_EQ(r.DoorInnerWidth, 81);
  EXPECT_DOUBLE_EQ(r.CutSizes[2], 90);  // the frame keeps the plain base
  EXPECT_DOUBLE_EQ(r.CutSizes[4], 42);
  EXPECT_DOUBLE_EQ(r.CutSizes[5], 200.5);
}

// For 5 by 10, glass width (5 − 10) / 2 = −2.5 and height 10 − 15 = −5 stay negative.
TEST(CutCalc, NegativeSizesAreNotLimited) {
  LineCalc r;
  calcOpening(r, 5, 10);
  calcParts(r, series(2), 0, "רגיל");
  EXPECT_DOUBLE_EQ(r.CutSizes[6], -2.5);
  EXPECT_DOUBLE_EQ(r.CutSizes[7], -5);
}

// A zero slat thickness is refused whether it is an int16_t or a double, but only once the line is
// a monoblock.
TEST(CutCalc, DivisorsThatWouldBeZeroAreRefused) {
  LineCalc r;
  r.SlatThick = std::int16_t{0};
  EXPECT_EQ(checkDivisors(r, series(0)), CalcRefusal::NoSashes);
  EXPECT_EQ(checkDivisors(r, series(2)), CalcRefusal::None);  // no monoblock: no slats
  r.IsMonoblock = true;
  EXPECT_EQ(checkDivisors(r, series(2)), CalcRefusal::NoSlatThickness);
  r.SlatThick = 0.0;
  EXPECT_EQ(checkDivisors(r, series(2)), CalcRefusal::NoSlatThickness);
  r.SlatThick = 4.5;
  EXPECT_EQ(checkDivisors(r, series(2)), CalcRefusal::None);
}

// The whole box may hold its own decimal ("1.5"), and a one-digit hundredths box means hundredths
// ("5" gives 5.05). An empty hundredths box is refused.
TEST(CutCalc, TwoBoxReading) {
  struct {
    const char *whole, *hundredths;
    std::optional<double> value;
  } cases[] = {
      {"120", "00", 120.0}, {"120", "50", 120.5}, {"-5", "50", -4.5}, {"5", "5", 5.05},
      {"0", "75", 0.75},    {" 7", "00", 7.0},    {"+3", "10", 3.1},  {"1.5", "00", 1.5},
      {"abc", "00", {}},    {"12", "x", {}},      {"", "00", {}},     {"1e2", "00", {}},
      {"-", "00", {}},      {"1,5", "00", {}},    {"12", "", {}},     {"1.2.3", "00", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.whole) + " . " + c.hundredths);
    auto v = twoBoxValue(c.whole, c.hundredths);
    ASSERT_EQ(v.has_value(), c.value.has_value());
    if (v) {
      EXPECT_DOUBLE_EQ(*v, *c.value);
    }
  }
}

// A default Tagged reads as 0, and a text that is not a number gives no number. text() gives "7"
// for an int16_t, "117.2" for a double, and a text unchanged.
TEST(CutCalc, TaggedNumbers) {
  EXPECT_EQ(Tagged().toDouble(), 0);
  EXPECT_EQ(Tagged(std::string("6.5")).number(), 6.5);
  EXPECT_FALSE(Tagged(std::string("שש")).number().has_value());
  EXPECT_EQ(Tagged(std::int16_t{7}).text(), "7");
  EXPECT_EQ(Tagged(117.2).text(), "117.2");
  EXPECT_EQ(Tagged(std::string("5.3")).text(), "5.3");
}
