// A series amount as the series editor types and shows it: a sign box, a
// whole-part box and a hundredths box. The three texts are joined into one
// text (signedAmountText) that the engine converts into the number column.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "store/Value.h"

namespace tarvex::catalogue {

// The eight signed amounts of a Serials row, in the editor's field order:
// frame, sash, glass, screen, each width then height.
inline constexpr std::array<const char*, 8> kAmountFields = {"Mashkof_W", "Mashkof_H", "Kanaf_W",  "Kanaf_H",
                                                             "Glass_W",   "Glass_H",   "Reshet_W", "Reshet_H"};

// The three boxes form a number when the sign is empty, "+" or "-", and the
// whole part and the hundredths are each one or more digits 0-9.
enum class AmountBox { None, Sign, Whole, Hundredths };

// The first box that keeps the three from forming a number; None when they form one.
AmountBox BadAmountBox(const std::string& sign, const std::string& whole, const std::string& hundredths);

struct ShownAmount {
  std::string sign, whole, hundredths;
  bool operator==(const ShownAmount&) const = default;
};

// How a stored amount shows: "+" above 0, "-" otherwise, then the magnitude's
// whole part and two-digit hundredths. Nullopt when the value is Null, no number,
// or its whole part does not fit the three characters of the whole box.
std::optional<ShownAmount> ShowAmount(const store::Value& v);

// Number of characters (code points) in a UTF-8 text, as the engine counts them
// against a column's defined size.
int CharCount(const std::string& utf8);

}  // namespace tarvex::catalogue
