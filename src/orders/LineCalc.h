// The line being entered and its computed cutting list: one record for the
// whole run. The series picker writes the options, the cut computation fills
// the sizes, the line writer stores them and the line preview shows them.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "entry/NumberText.h"

namespace tarvex::orders {

// A slot that holds nothing, a 16-bit integer, a double or a text.
// In arithmetic it counts as its number; nothing counts as 0.
class Tagged {
 public:
  Tagged() = default;
  Tagged(std::int16_t v) : v_(v) {}
  Tagged(double v) : v_(v) {}
  Tagged(std::string v) : v_(std::move(v)) {}
  bool empty() const { return v_.index() == 0; }
  bool isText() const { return v_.index() == 3; }
  // Its number (a text as a decimal number with "."); nullopt for a text that is no number.
  std::optional<double> number() const;
  // Its number, 0 for nothing or a text that is no number.
  double toDouble() const { return number().value_or(0.0); }
  std::string text() const;  // the text, or the number's decimal text
  bool operator==(const Tagged&) const = default;

 private:
  std::variant<std::monostate, std::int16_t, double, std::string> v_;
};

// The amounts of one Serials row that the computation uses.
struct SeriesAmounts {
  double Mashkof_W = 0, Mashkof_H = 0, Kanaf_W = 0, Kanaf_H = 0;
  double Glass_W = 0, Glass_H = 0, Reshet_W = 0, Reshet_H = 0;
  int Kanaf_Num = 1;  // N, the number of sashes
};

struct LineCalc {
  Tagged OpenWidth, OpenHeight;
  Tagged InnerWidth;
  double InnerHeight = 0;
  bool IsMonoblock = false;
  bool IsDoorSeries = false;
  Tagged MonoWidthCut;
  double MonoHeightCut = 0;
  Tagged UThick;
  Tagged UAllowance;
  Tagged UCut, UVasa;
  Tagged SlatThick;
  Tagged SlatWidth;
  double SlatCountRaw = 0;
  Tagged BoxWidth;
  double BoxHeight = 0;
  double DoorInnerWidth = 0;
  std::string KindText;
  std::array<double, 10> CutSizes{};
};

// The one record of the run.
LineCalc& lineCalc();

// Steps 1 to 3 of the computation (opening, reset, monoblock step) on the record.
void calcOpening(LineCalc& r, double W, double H);
// Steps 5 to 9, once the series row has been found. D is read only for a door series.
void calcParts(LineCalc& r, const SeriesAmounts& s, double D, const std::string& kindCaption);

// What keeps a line from being computed once its inputs are numbers: the
// sash widths are divided by N and a monoblock's slat count by the slat thickness.
enum class CalcRefusal { None, NoSashes, NoSlatThickness };
CalcRefusal checkDivisors(const LineCalc& r, const SeriesAmounts& s);

// Reads a two-box number: decimal whole part + decimal hundredths / 100.
using tarvex::twoBoxValue;

}  // namespace tarvex::orders
