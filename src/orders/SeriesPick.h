// What a pick in the series picker hands over: the marked Serials row's texts
// and key, the door rule, and the monoblock options read from the picker's
// boxes; or why the pick cannot complete.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "store/Value.h"

namespace tarvex::orders {

// A monoblock kind and the deductions it loads, as box texts.
struct MonoblockPreset {
  const char* kind;
  const char* widthWhole;
  const char* widthHundredths;
  const char* heightWhole;
  const char* heightHundredths;
};
extern const std::array<MonoblockPreset, 3> kMonoblockPresets;

// The items of the U-thickness list and the slat allowance each one takes off the width.
inline constexpr std::array<const char*, 2> kUThickItems = {"6.5", "5.3"};
inline constexpr std::array<double, 2> kUAllowances = {12.7, 10.3};

// The door series marker: exactly "d2000".
bool isDoorSign(const store::Value& sign);

// The fields of the marked row that a pick reads.
struct SeriesRow {
  store::Value Name, Nativ_Num, Kanaf_Num, AutoNum, Sign;
};

// The monoblock part of the picker as it stands.
struct MonoblockInput {
  bool ticked = false;
  std::string kindText;                       // text of the kind list
  int uThickIndex = -1;                       // selected item of the U-thickness list, -1 for none
  std::string uThickText;                     // its text
  std::string widthWhole, widthHundredths;    // width deduction
  std::string heightWhole, heightHundredths;  // height deduction
  std::string slatWhole, slatHundredths;      // slat thickness
};

struct SeriesPick {
  std::string name, nativ, kanaf;  // captions of the order window's series labels
  std::int16_t serialNum = 0;
  bool door = false;
  bool monoblock = false;
  // Only for a monoblock pick:
  double monoWidthCut = 0, monoHeightCut = 0, slatThick = 0;
  std::string uThick;
  std::optional<double> uAllowance;  // nullopt: left as it was
  std::string kindCaption;           // the kind text, or "רגיל"
};

// Why a pick was refused: the message, and for a box that holds no number,
// which of the picker's boxes (its TextNum index) should get the focus.
struct PickRefusal {
  std::string message;
  int focusBox = -1;
};

// The pick of row (nullopt: no row is marked, for example an empty table).
std::variant<SeriesPick, PickRefusal> planPick(const std::optional<SeriesRow>& row, const MonoblockInput& mono);

// A field as the picker's labels show it.
std::string fieldText(const store::Value& v);

}  // namespace tarvex::orders
