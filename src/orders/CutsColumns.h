// The columns of Cuts by position, in the file's order. The line preview reads
// the sizes, kinds and counts back by position. Names are the columns' own, misspellings
// (MYHeight, Mashof_Kind, Mahkof_Color) included.
#pragma once

#include <cstddef>

namespace tarvex::orders::cuts {

enum Column : int {
  Num = 0,
  Name,
  MyWidth,  // the opening as entered
  MYHeight,
  Mashkof_W,  // frame
  Mashkof_H,
  Kanaf_W,  // sash
  Kanaf_H,
  Glass_W,
  Glass_H,
  Reshet_W,  // screen
  Reshet_H,
  Mashof_Kind,  // kind, colour and count of the frame, then of sash, glass, screen
  Mahkof_Color,
  Mahkof_Count,
  Kanaf_Kind,
  Kanaf_Color,
  Kanaf_Count,
  Glass_Kind,
  Glass_Color,
  Glass_Count,
  Reshet_Kind,
  Reshet_Color,
  Reshet_Count,
  Kind,       // window kind: the monoblock kind, or "אור"
  MyWidth_2,  // the inner opening
  MYHeight_2,
  U_Thick,
  U_Cut,
  U_Vasa,
  Shalav_Thick,  // slats
  Shalav_Width,
  Shalav_Count,
  Sign,         // never written or read
  Rem,          // never written or read
  Argaz_Width,  // monoblock box
  Argaz_Height,
  Order_Num,
  Order_Date,
  ColumnCount
};

// The column's name, as the file spells it: a line is written by these names,
// so a table that lacks a column refuses the line instead of shifting it.
constexpr const char* columnName(int column) {
  constexpr const char* names[ColumnCount] = {
      "Num",          "Name",         "MyWidth",      "MYHeight",     "Mashkof_W",    "Mashkof_H",   "Kanaf_W",
      "Kanaf_H",      "Glass_W",      "Glass_H",      "Reshet_W",     "Reshet_H",     "Mashof_Kind", "Mahkof_Color",
      "Mahkof_Count", "Kanaf_Kind",   "Kanaf_Color",  "Kanaf_Count",  "Glass_Kind",   "Glass_Color", "Glass_Count",
      "Reshet_Kind",  "Reshet_Color", "Reshet_Count", "Kind",         "MyWidth_2",    "MYHeight_2",  "U_Thick",
      "U_Cut",        "U_Vasa",       "Shalav_Thick", "Shalav_Width", "Shalav_Count", "Sign",        "Rem",
      "Argaz_Width",  "Argaz_Height", "Order_Num",    "Order_Date"};
  return names[column];
}

// The ten cut sizes, opening first, fill MyWidth .. Reshet_H in their order.
constexpr int sizeColumn(std::size_t cutSize) { return MyWidth + static_cast<int>(cutSize); }

// Parts in the order frame, sash, glass, screen: each has a width and a height
// column from Mashkof_W, and a kind, colour and count column from Mashof_Kind.
constexpr int widthColumn(std::size_t part) { return Mashkof_W + 2 * static_cast<int>(part); }
constexpr int heightColumn(std::size_t part) { return Mashkof_H + 2 * static_cast<int>(part); }
constexpr int kindColumn(std::size_t part) { return Mashof_Kind + 3 * static_cast<int>(part); }
constexpr int colorColumn(std::size_t part) { return Mahkof_Color + 3 * static_cast<int>(part); }
constexpr int countColumn(std::size_t part) { return Mahkof_Count + 3 * static_cast<int>(part); }

static_assert(Kind == 24 && Order_Date == 38, "Cuts holds 39 columns in a fixed order");
static_assert(kindColumn(3) == Reshet_Kind && countColumn(3) == Reshet_Count && heightColumn(3) == Reshet_H);

}  // namespace tarvex::orders::cuts
