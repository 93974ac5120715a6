// Texts of the two-box number input: a stored number split into its whole
// part and hundredths, and a box's text read back as a decimal number.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace tarvex {

// x rounded to hundredths (halves to even): its whole part.
// Meant for 0 <= x < 32767.995; outside that range the result has no meaning.
std::int16_t IntPart(double x);

// x rounded to hundredths (halves to even): its hundredths as two digits ("07", "80").
std::string FracPart2(double x);

// The value of a whole-part box and its hundredths box: whole + hundredths / 100
// ("-5" and "50" give -4.5). nullopt when either text is not a number
// (store::parseDecimal reads each).
std::optional<double> twoBoxValue(const std::string& whole, const std::string& hundredths);

// A signed amount as one text: sign, whole part, "." and hundredths ("-", "2", "80" give "-2.80").
std::string signedAmountText(const std::string& sign, const std::string& whole, const std::string& hundredths);

}  // namespace tarvex
