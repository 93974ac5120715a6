// Cuts rows of a sample order, as the report reads them: plain, monoblock and door lines.
#pragma once

#include <QDate>
#include <QStringList>
#include <QVariant>
#include <memory>

#include "shell/report/Report.h"

namespace tarvex::testing {

inline QStringList cutsColumns() {
  // clang-format off
  return {"Num",          "Name",         "MyWidth",      "MYHeight",     "Mashkof_W",    "Mashkof_H",
          "Kanaf_W",      "Kanaf_H",      "Glass_W",      "Glass_H",      "Reshet_W",     "Reshet_H",
          "Mashof_Kind",  "Mahkof_Color", "Mahkof_Count", "Kanaf_Kind",   "Kanaf_Color",  "Kanaf_Count",
          "Glass_Kind",   "Glass_Color",  "Glass_Count",  "Reshet_Kind",  "Reshet_Color", "Reshet_Count",
          "Kind",         "MyWidth_2",    "MYHeight_2",   "U_Thick",      "U_Cut",        "U_Vasa",
          "Shalav_Thick", "Shalav_Width", "Shalav_Count", "Sign",         "Rem",          "Argaz_Width",
          "Argaz_Height", "Order_Num",    "Order_Date"};
}

enum class LineKind { Plain, Monoblock, Door };

// One Cuts row: line num of order 7, opening w x h; the sizes follow from them.
inline QVariantList cutsRow(int num, LineKind kind, double w, double h, QDate date = QDate(2024, 3, 5)) {
  const bool mono = kind == LineKind::Monoblock;
  // clang-format on
  const bool door = kind == LineKind::Door;
  const double w2 = mono ? w - 12 : door ? w - 8 : 0;
  const double h2 = mono ? h - 21.5 : door ? h - 4 : 0;
  // clang-format off
  return {num,
          door ? QStringLiteral("דלת 4300") : QStringLiteral("קליל 7000"),
          w, h,
          w - 0.5, h - 0.5,          // frame
          w / 2 + 1.25, h - 6.5,     // sash
          w / 2 - 7.5, h - 14.25,    // glass
          w / 2 + 0.75, h - 7,       // screen
          QStringLiteral("משקוף רגיל"), QStringLiteral("לבן"), 2,
          QStringLiteral("כנף הזזה"), QStringLiteral("לבן"), 4,
          QStringLiteral("שקוף 4 מ\"מ"), QStringLiteral("שקוף"), 2,
          QStringLiteral("רשת נגללת"), QStringLiteral("אפור"), 1,
          mono ? QStringLiteral("מונובלוק חשמלי") : QStringLiteral("אור"),
          w2, h2,
          mono ? 6.5 : 0.0, mono ? w - 3.2 : 0.0, mono ? 2.0 : 0.0,
          mono ? 0.8 : 0.0, mono ? w - 4.5 : 0.0, mono ? double(int(h / 4.1) + 1) : 0.0,
          QVariant(), QVariant(),
          mono ? w + 2 : 0.0, mono ? 22.0 : 0.0,
          7, date};
}

// An order of n lines, numbered 1..n, cycling plain, monoblock, door.
inline std::vector<QVariantList> sampleOrder(int n) {
  std::vector<QVariantList> rows;
  // clang-format on
  for (int i = 1; i <= n; ++i) {
    const auto kind = LineKind(i % 3 == 1 ? 0 : i % 3 == 2 ? 1 : 2);
    rows.push_back(cutsRow(i, kind, 80 + 10 * i + (i % 2 ? 0.5 : 0), 100 + 5 * i));
  }
  return rows;
}

inline std::unique_ptr<report::RowSource> sampleRows(int n) {
  return std::make_unique<report::TableRows>(cutsColumns(), sampleOrder(n));
}

}  // namespace tarvex::testing
