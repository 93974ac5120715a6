// The preview's texts: numbers, the date, and the label texts of a computed or stored line.
#include <gtest/gtest.h>

#include "orders/LinePreviewValues.h"

using namespace tarvex::orders;
using tarvex::store::Value;

TEST(NumberText, FifteenSignificantDigitsInShortestForm) {
  struct Case {
    double value;
    const char* text;
  } cases[] = {
      {120, "120"},
      {37.5, "37.5"},
      {100.0 / 3, "33.3333333333333"},
      {-2.5, "-2.5"},
      {0, "0"},
      {-0.0, "0"},
      {120 - 2.8, "117.2"},  // the double nearest 117.2 is not 117.2
      {0.1 + 0.2, "0.3"},
      {200.0 / 3, "66.6666666666667"},  // rounded, not cut
      {0.0001, "0.0001"},
      {0.00001, "1E-05"},
      {0.000015, "1.5E-05"},
      {-0.00001234, "-1.234E-05"},
      {999999999999999, "999999999999999"},
      {1e15, "1E+15"},
      {123456789012345678.0, "1.23456789012346E+17"},
      {1e100, "1E+100"},
      {1000, "1000"},
      {0.5, "0.5"},
      {12, "12"},
  };
  for (const Case& c : cases) EXPECT_EQ(numberText(c.value), c.text) << c.value;
}

TEST(NumberText, UsesTheDecimalSeparatorGiven) {
  EXPECT_EQ(numberText(37.5, ","), "37,5");
  EXPECT_EQ(numberText(0.000015, ","), "1,5E-05");
  EXPECT_EQ(numberText(120, ","), "120");
}

// The ten sizes are read as the opening's width and height, then width and height pairs for the
// four parts. With three sashes the expected counts are 2 for the first part, twice the sash count
// for the second, and the sash count itself for the last two.
TEST(PreviewOfCalculation, TakesTheCuttingListInPartOrderAndCountsFromTheSashes) {
  // A door series of 3 sashes: glass and screen 0, sash width a third.
  const std::array<double, 10> sizes{90, 210, 90, 210, 100.0 / 3, 201, 0, 0, 0, 0};
  // Name, kinds and colours are expected to pass through as given, one kind and one colour per
  // part.
  const LinePreview p = previewOfCalculation(sizes, "דלת 2000", {"k0", "k1", "k2", "k3"}, {"c0", "c1", "c2", "c3"}, 3);
  EXPECT_EQ(p.name, "דלת 2000");
  EXPECT_EQ(p.openWidth, "90");
  EXPECT_EQ(p.openHeight, "210");
  const std::array<std::string, 4> widths{"90", "33.3333333333333", "0", "0"};
  const std::array<std::string, 4> heights{"210", "201", "0", "0"};
  const std::array<std::string, 4> counts{"2", "6", "3", "3"};
  EXPECT_EQ(p.width, widths);
  EXPECT_EQ(p.height, heights);
  EXPECT_EQ(p.count, counts);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(p.kind[i], "k" + std::to_string(i));
    EXPECT_EQ(p.color[i], "c" + std::to_string(i));
  }
}

// A stored Cuts row as the line writer leaves it, by position.
static std::vector<Value> cutsRow() {
  // Thirty-nine columns read by position: 0 Num, 1 Name, 2 to 11 the sizes, then for part i its
  // kind at 12+3i, colour at 13+3i and count at 14+3i, and 24 the line's Kind text.
  std::vector<Value> r(39);
  r[0] = 1;
  r[1] = "דלת 2000";
  const double sizes[10] = {90, 210, 90, 210, 100.0 / 3, 201, 0, 0, 0, 0};
  for (int i = 0; i < 10; ++i) r[2 + i] = sizes[i];
  const char* texts[4][2] = {{"אלומיניום", "לבן"}, {"כנף", "שחור"}, {"שקוף", "ללא"}, {"רגילה", "אפור"}};
  const int counts[4] = {2, 3, 3, 3};  // a door line stores the sashes once
  for (int i = 0; i < 4; ++i) {
    r[12 + 3 * i] = texts[i][0];
    r[13 + 3 * i] = texts[i][1];
    r[14 + 3 * i] = counts[i];
  }
  r[24] = "אור";
  return r;
}

// Counts come back exactly as stored, not worked out again from the sashes. Part 1 reads "3" here,
// where previewOfCalculation with three sashes gives "6".
TEST(PreviewOfStoredLine, ReadsTheColumnsByPosition) {
  const std::vector<Value> row = cutsRow();
  // The name is handed over as its own Value, here the same one the row holds at position 1.
  const LinePreview p = previewOfStoredLine(row, row[1]);
  EXPECT_EQ(p.name, "דלת 2000");
  EXPECT_EQ(p.openWidth, "90");
  EXPECT_EQ(p.openHeight, "210");
  const std::array<std::string, 4> widths{"90", "33.3333333333333", "0", "0"};
  const std::array<std::string, 4> counts{"2", "3", "3", "3"};
  EXPECT_EQ(p.width, widths);
  EXPECT_EQ(p.height[1], "201");
  EXPECT_EQ(p.count, counts);
  EXPECT_EQ(p.kind[0], "אלומיניום");
  EXPECT_EQ(p.color[0], "לבן");
  EXPECT_EQ(p.kind[3], "רגילה");
  EXPECT_EQ(p.color[3], "אפור");
}

// A Null kind or colour gives nullopt, so the label keeps whatever it already shows. A Null number
// gives an empty string. The other columns are untouched, so count[0] still reads "2".
TEST(PreviewOfStoredLine, NullTextsLeaveTheirLabelsAndNullNumbersShowBlank) {
  std::vector<Value> row = cutsRow();
  for (int i = 0; i < 4; ++i) {
    row[12 + 3 * i] = nullptr;
    row[13 + 3 * i] = nullptr;
  }
  row[6] = nullptr;   // sash width
  row[17] = nullptr;  // sash count
  // An empty Value for the name gives no name at all.
  const LinePreview p = previewOfStoredLine(row, Value());
  EXPECT_FALSE(p.name.has_value());
  for (int i = 0; i < 4; ++i) {
    EXPECT_FALSE(p.kind[i].has_value());
    EXPECT_FALSE(p.color[i].has_value());
  }
  EXPECT_EQ(p.width[1], "");
  EXPECT_EQ(p.count[1], "");
  EXPECT_EQ(p.count[0], "2");
}
