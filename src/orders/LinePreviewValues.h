// The texts of the line preview window: the number-to-text rule and the
// label texts of one line, from the line-calculation record or from a
// stored Cuts row.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "store/Value.h"

namespace tarvex::orders {

// A number as the preview shows it: rounded to 15 significant digits, shortest
// form, no grouping, no trailing zeros, exponent form only below 0.0001 or from
// 10^15 up ("1E-05", "1E+15"). 100 / 3 gives "33.3333333333333".
std::string numberText(double value, const std::string& decimalSeparator = ".");

// The texts of the value labels of the preview, rows in the part order
// (frame, sash, glass, screen). A nullopt leaves its label as it is.
struct LinePreview {
  std::optional<std::string> name;
  std::string openWidth, openHeight;
  std::array<std::string, 4> width, height, count;
  std::array<std::optional<std::string>, 4> kind, color;
};

// The line just computed: the cutting list, the series label's caption, the
// texts of the kind and colour lists and the series' number of sashes.
LinePreview previewOfCalculation(const std::array<double, 10>& cutSizes, const std::string& seriesName,
                                 const std::array<std::string, 4>& kinds, const std::array<std::string, 4>& colors,
                                 double kanafNum, const std::string& decimalSeparator = ".");

// A stored line: the Cuts row's values by position (at least 24 of them) and
// its Name read by name. A Null name, kind or colour leaves its label as it is;
// a Null size or count shows blank.
LinePreview previewOfStoredLine(const std::vector<store::Value>& columns, const store::Value& name,
                                const std::string& decimalSeparator = ".");

}  // namespace tarvex::orders
