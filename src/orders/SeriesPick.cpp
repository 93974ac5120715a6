/*
 * Turns the marked Serials row and the picker's monoblock boxes into a pick or a refusal. planPick
 * first requires a row, then the three fields a pick needs and a key that fits 16 bits. For a
 * monoblock pick it then parses each pair of boxes into a number, refusing at the first that fails
 * and naming the box to focus.
 */
#include "orders/SeriesPick.h"

#include <limits>

#include "orders/LineCalc.h"
#include "orders/LinePreviewValues.h"

namespace tarvex::orders {

const std::array<MonoblockPreset, 3> kMonoblockPresets = {{
    {"מונו בלוק : 10", "2", "80", "18", "00"},
    {"מונו בלוק : 30", "0", "00", "28", "00"},
    {"מונובלוק : 20 מכסה 15", "0", "00", "20", "08"},
}};

bool isDoorSign(const store::Value& sign) {
  return sign.kind() == store::Value::Kind::Text && sign.toText() == "d2000";
}

std::string fieldText(const store::Value& v) {
  switch (v.kind()) {
    // Doubles take numberText's form and booleans read True or False; every other kind gives its
    // own text.
    case store::Value::Kind::Double: return numberText(v.toDouble());
    case store::Value::Kind::Bool: return v.toBool() ? "True" : "False";
    default: return v.toText();
  }
}

std::variant<SeriesPick, PickRefusal> planPick(const std::optional<SeriesRow>& row, const MonoblockInput& mono) {
  if (!row) return PickRefusal{"לא סומנה שום סדרה ברשימה. סמן סדרה ולחץ על 'בחר'."};

  std::string missing;
  // Gathers the captions of every Null field, so one message names all that are missing rather
  // than the first.
  auto need = [&](const store::Value& v, const char* caption) {
    if (!v.isNull()) return;
    if (!missing.empty()) missing += ", ";
    missing += caption;
  };
  need(row->Name, "שם סדרה");
  need(row->Nativ_Num, "מס. נתיב");
  need(row->Kanaf_Num, "מס. כנף");
  if (!missing.empty())
    return PickRefusal{"לא ניתן לבחור בסדרה זו: חסרים בה נתונים (" + missing + "). השלם אותם בטבלת הסדרות."};

  // The key travels in a 16-bit number.
  const std::int64_t key = row->AutoNum.toInt();
  // Null or out of the 16-bit range is refused: a key of 40000 would not survive the cast below.
  if (row->AutoNum.isNull() || key > std::numeric_limits<std::int16_t>::max() ||
      key < std::numeric_limits<std::int16_t>::min())
    return PickRefusal{"לא ניתן לבחור בסדרה זו: המספר הפנימי שלה גדול מ-32767."};

  SeriesPick pick;
  pick.name = fieldText(row->Name);
  pick.nativ = fieldText(row->Nativ_Num);
  pick.kanaf = fieldText(row->Kanaf_Num);
  pick.serialNum = static_cast<std::int16_t>(key);
  pick.door = isDoorSign(row->Sign);
  pick.monoblock = mono.ticked;
  if (!mono.ticked) {
    pick.kindCaption = "רגיל";
    return pick;
  }

  struct Box {
    const std::string &whole, &hundredths;
    const char* caption;
    int index;
    double* target;
  };
  const Box boxes[] = {
      {mono.widthWhole, mono.widthHundredths, "הורדה מהרוחב", 0, &pick.monoWidthCut},
      {mono.heightWhole, mono.heightHundredths, "הורדה מהגובה", 2, &pick.monoHeightCut},
      {mono.slatWhole, mono.slatHundredths, "עובי שלב", 4, &pick.slatThick},
  };
  for (const Box& b : boxes) {
    const std::optional<double> v = twoBoxValue(b.whole, b.hundredths);
    if (!v) {
      // The box to mend: the whole part unless only the hundredths are wrong.
      const int bad = twoBoxValue(b.whole, "0") ? b.index + 1 : b.index;
      return PickRefusal{std::string("הערך בשדה '") + b.caption + "' אינו מספר. תקן אותו ובחר שוב.", bad};
    }
    *b.target = *v;
  }
  pick.uThick = mono.uThickText;
  // An index of -1 or past the list leaves uAllowance nullopt, so the allowance stays as it was.
  if (mono.uThickIndex >= 0 && mono.uThickIndex < static_cast<int>(kUAllowances.size()))
    pick.uAllowance = kUAllowances[static_cast<size_t>(mono.uThickIndex)];
  pick.kindCaption = mono.kindText;
  return pick;
}

}  // namespace tarvex::orders
