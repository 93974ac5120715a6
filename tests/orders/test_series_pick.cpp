// What a pick hands over, and the picks that cannot complete.
#include <gtest/gtest.h>

#include "orders/SeriesPick.h"

using namespace tarvex::orders;
using tarvex::store::Value;

namespace {

// Builds a row with a fixed name, track count 2, sash count 3 and key 17, so only the sign varies
// between tests. The default Value() sign is null, which makes the row an ordinary series that is
// not a door.
SeriesRow row(Value sign = Value()) { return SeriesRow{Value("חלון 7000"), Value(2), Value(3), Value(17), sign}; }

// Returns a ticked input that matches the first kind preset (width 2 and "80", height 18 and
// "00"), with the first U-thickness item and slat boxes 4 and "50". Each test starts from this
// valid state and spoils or changes one box at a time.
MonoblockInput ticked() {
  MonoblockInput m;
  m.ticked = true;
  m.kindText = kMonoblockPresets[0].kind;
  m.uThickIndex = 0;
  m.uThickText = kUThickItems[0];
  m.widthWhole = "2";
  m.widthHundredths = "80";
  m.heightWhole = "18";
  m.heightHundredths = "00";
  m.slatWhole = "4";
  m.slatHundredths = "50";
  return m;
}

// Unwraps a planPick result that is expected to be a pick. On a refusal the expectation fails and
// prints the refusal's message, and a default SeriesPick is returned so std::get never throws and
// the test runs on.
SeriesPick picked(const std::variant<SeriesPick, PickRefusal>& r) {
  EXPECT_TRUE(std::holds_alternative<SeriesPick>(r))
      << (std::holds_alternative<PickRefusal>(r) ? std::get<PickRefusal>(r).message : "");
  return std::holds_alternative<SeriesPick>(r) ? std::get<SeriesPick>(r) : SeriesPick{};
}

}  // namespace

// These are the same three kinds and box texts that the picker window test later reads back from
// its combo box and deduction boxes.
TEST(SeriesPick, KindPresetsAreTheThreeMonoblocks) {
  EXPECT_STREQ(kMonoblockPresets[0].kind, "מונו בלוק : 10");
  EXPECT_STREQ(kMonoblockPresets[1].kind, "מונו בלוק : 30");
  EXPECT_STREQ(kMonoblockPresets[2].kind, "מונובלוק : 20 מכסה 15");
  const char* expected[3][4] = {{"2", "80", "18", "00"}, {"0", "00", "28", "00"}, {"0", "00", "20", "08"}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_STREQ(kMonoblockPresets[i].widthWhole, expected[i][0]);
    EXPECT_STREQ(kMonoblockPresets[i].widthHundredths, expected[i][1]);
    EXPECT_STREQ(kMonoblockPresets[i].heightWhole, expected[i][2]);
    EXPECT_STREQ(kMonoblockPresets[i].heightHundredths, expected[i][3]);
  }
}

// The door rule is an exact, case-sensitive text match. Upper case, a trailing or leading space,
// null, empty text and the number 2000 are all not a door.
TEST(SeriesPick, DoorOnlyForExactlyD2000) {
  struct Case {
    Value sign;
    bool door;
  } cases[] = {
      {Value("d2000"), true}, {Value("D2000"), false}, {Value("d2000 "), false}, {Value(" d2000"), false},
      {Value(), false},       {Value(""), false},      {Value(2000), false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(isDoorSign(c.sign), c.door) << c.sign.toText();
    // An empty MonoblockInput is unticked, so no box text can cause a refusal here, and the door
    // flag of the pick must agree with isDoorSign.
    EXPECT_EQ(picked(planPick(row(c.sign), MonoblockInput{})).door, c.door) << c.sign.toText();
  }
}

TEST(SeriesPick, PlainPickGivesTheRowsTextsAndTheOrdinaryKind) {
  const SeriesPick p = picked(planPick(row(Value("d2000")), MonoblockInput{}));
  EXPECT_EQ(p.name, "חלון 7000");
  EXPECT_EQ(p.nativ, "2");
  EXPECT_EQ(p.kanaf, "3");
  EXPECT_EQ(p.serialNum, 17);
  EXPECT_TRUE(p.door);
  EXPECT_FALSE(p.monoblock);
  EXPECT_EQ(p.kindCaption, "רגיל");
}

// The whole and hundredths boxes combine as whole + hundredths/100, so 2 and "80" give 2.8 and 4
// and "50" give 4.5. The U allowance follows the chosen U-thickness item: index 0 ("6.5") gives
// 12.7 and index 1 ("5.3") gives 10.3.
TEST(SeriesPick, MonoblockPickReadsTheBoxesHundredthsAsHundredths) {
  {
    const SeriesPick p = picked(planPick(row(), ticked()));
    EXPECT_TRUE(p.monoblock);
    EXPECT_DOUBLE_EQ(p.monoWidthCut, 2.8);
    EXPECT_DOUBLE_EQ(p.monoHeightCut, 18);
    EXPECT_DOUBLE_EQ(p.slatThick, 4.5);
    EXPECT_EQ(p.uThick, "6.5");
    EXPECT_EQ(p.uAllowance, 12.7);
    EXPECT_EQ(p.kindCaption, "מונו בלוק : 10");
  }
  MonoblockInput m = ticked();
  m.uThickIndex = 1;
  m.uThickText = "5.3";
  m.kindText = kMonoblockPresets[2].kind;
  m.widthHundredths = "5";  // a single digit counts as hundredths here
  m.heightWhole = "20";
  m.heightHundredths = "08";
  m.slatHundredths = "05";
  const SeriesPick p = picked(planPick(row(), m));
  EXPECT_DOUBLE_EQ(p.monoWidthCut, 2.05);
  EXPECT_DOUBLE_EQ(p.monoHeightCut, 20.08);
  // "05" is read as 5 hundredths: 4 + 5/100 = 4.05.
  EXPECT_DOUBLE_EQ(p.slatThick, 4.05);
  EXPECT_EQ(p.uThick, "5.3");
  EXPECT_EQ(p.uAllowance, 10.3);
  EXPECT_EQ(p.kindCaption, "מונובלוק : 20 מכסה 15");
}

// Each case must be refused with a message that contains the listed fragment. The key limit is
// 32767, the largest std::int16_t value, so 32768 is refused.
TEST(SeriesPick, RefusedWhenTheRowCannotBeTaken) {
  struct Case {
    const char* what;
    std::optional<SeriesRow> row;
    const char* inMessage;
  } cases[] = {
      {"no row", std::nullopt, "לא סומנה"},
      {"null name", SeriesRow{Value(), Value(2), Value(3), Value(1), Value()}, "שם סדרה"},
      {"null tracks", SeriesRow{Value("א"), Value(), Value(3), Value(1), Value()}, "מס. נתיב"},
      {"null sashes", SeriesRow{Value("א"), Value(2), Value(), Value(1), Value()}, "מס. כנף"},
      {"key too big", SeriesRow{Value("א"), Value(2), Value(3), Value(32768), Value()}, "32767"},
  };
  for (const Case& c : cases) {
    const auto r = planPick(c.row, MonoblockInput{});
    ASSERT_TRUE(std::holds_alternative<PickRefusal>(r)) << c.what;
    EXPECT_NE(std::get<PickRefusal>(r).message.find(c.inMessage), std::string::npos) << c.what;
  }
  // The limit value itself is accepted and carried into serialNum unchanged.
  EXPECT_EQ(
      picked(planPick(SeriesRow{Value("א"), Value(2), Value(3), Value(32767), Value()}, MonoblockInput{})).serialNum,
      32767);
}

// With the box ticked, a non-numeric text in any of these boxes refuses the pick. focusBox names
// the box to focus: 0 for whole width, 3 for height hundredths and 4 for whole slat. The message
// carries that box's caption.
TEST(SeriesPick, RefusedWhenATickedBoxHoldsNoNumber) {
  struct Case {
    std::string MonoblockInput::*box;
    int focus;
    const char* caption;
  } cases[] = {
      {&MonoblockInput::widthWhole, 0, "הורדה מהרוחב"},
      {&MonoblockInput::heightHundredths, 3, "הורדה מהגובה"},
      {&MonoblockInput::slatWhole, 4, "עובי שלב"},
  };
  for (const Case& c : cases) {
    MonoblockInput m = ticked();
    // Writes through a pointer-to-member so one loop can spoil a different box in each case.
    m.*(c.box) = "x";
    const auto r = planPick(row(), m);
    ASSERT_TRUE(std::holds_alternative<PickRefusal>(r)) << c.caption;
    EXPECT_EQ(std::get<PickRefusal>(r).focusBox, c.focus);
    EXPECT_NE(std::get<PickRefusal>(r).message.find(c.caption), std::string::npos);
    // With the box clear the same texts do not matter.
    m.ticked = false;
    EXPECT_FALSE(picked(planPick(row(), m)).monoblock);
  }
}
