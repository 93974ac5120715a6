#include "orders/LineWriter.h"

#include <cmath>

namespace tarvex::orders {

using store::Value;

namespace {

Value textOrNull(const std::string& text) { return text.empty() ? Value() : Value(text); }

int definedSize(const store::Recordset& rs, const std::string& field, int fallback) {
  int i = rs.fieldIndex(field);
  if (i < 0) return fallback;
  int size = rs.fields()[static_cast<std::size_t>(i)].size;
  return size > 0 ? size : fallback;
}

}  // namespace

std::string leftChars(const std::string& text, std::size_t chars) {
  std::size_t i = 0;
  for (std::size_t n = 0; i < text.size() && n < chars; ++n) {
    // Step over one UTF-8 sequence: a lead byte and its continuation bytes.
    ++i;
    while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) ++i;
  }
  return text.substr(0, i);
}

double roundHalfEven(double x) {
  double f = std::floor(x);
  double diff = x - f;
  if (diff < 0.5) return f;
  if (diff > 0.5) return f + 1;
  return std::fmod(f, 2.0) == 0 ? f : f + 1;
}

std::string linesByNumberSql(std::int64_t order) {
  return "SELECT * FROM CUTS WHERE ORDER_NUM = " + std::to_string(order) + " ORDER BY NUM ASC";
}

std::string linesByDateSql(std::int64_t order) {
  return "SELECT * FROM CUTS WHERE ORDER_NUM = " + std::to_string(order) + " ORDER BY ORDER_DATE ASC";
}

std::string printLinesSql(std::int64_t order) {
  return "SELECT * FROM Cuts WHERE ORDER_NUM = " + std::to_string(order) + " ORDER BY NUM ASC";
}

std::string orderRowSql(std::int64_t order) {
  return "SELECT * FROM Orders WHERE Number = " + std::to_string(order);
}

CutsRow newLineRow(const LineCalc& r, const LineEntry& e, int kindSize) {
  CutsRow row;
  row[1] = Value(e.Name);
  for (int i = 0; i < 10; ++i) row[static_cast<std::size_t>(i) + 2] = Value(r.CutSizes[static_cast<std::size_t>(i)]);
  // Kind, colour and count of each part: frame at 12, sash 15, glass 18, screen 21.
  const std::int64_t n = e.Kanaf_Num;
  const std::array<std::int64_t, 4> counts{2, r.IsDoorSeries ? n : n * 2, n, n};
  for (std::size_t part = 0; part < 4; ++part) {
    row[12 + 3 * part] = textOrNull(e.Kinds[part]);
    row[13 + 3 * part] = textOrNull(e.Colors[part]);
    row[14 + 3 * part] = Value(counts[part]);
  }
  row[24] = r.IsMonoblock ? Value(leftChars(r.KindText, static_cast<std::size_t>(kindSize)))
                          : Value("אור");
  row[25] = Value(r.InnerWidth.toDouble());
  row[26] = Value(r.InnerHeight);
  row[27] = Value(r.UThick.toDouble());
  row[28] = Value(r.UCut.toDouble());
  row[29] = Value(r.UVasa.toDouble());
  row[30] = Value(r.SlatThick.toDouble());
  row[31] = Value(r.SlatWidth.toDouble());
  row[32] = Value(roundHalfEven(r.SlatCountRaw));
  row[35] = Value(r.BoxWidth.toDouble());
  row[36] = Value(r.BoxHeight);
  row[37] = Value(e.Order_Num);
  row[38] = Value(e.Order_Date);
  return row;
}

AddedLine addLine(const std::shared_ptr<store::Database>& db, const LineCalc& r, const LineEntry& e) {
  AddedLine out;
  db->immediate([&] {
    auto rs = db->openDynaset(linesByNumberSql(e.Order_Num));
    // The order's highest number, read under the same lock as the insert.
    const std::int64_t num =
        db->scalar("SELECT max(NUM) FROM CUTS WHERE ORDER_NUM = ?", {Value(e.Order_Num)}).toInt() + 1;
    if (num > kLastLineNumber) throw LineLimitReached();
    const CutsRow row = newLineRow(r, e, definedSize(*rs, "Kind", 20));
    rs->addNew();
    rs->setValue("Name", *row[1]);
    rs->setValue("Order_Num", *row[37]);
    rs->setValue("NUM", Value(num));
    rs->setValue("Order_Date", *row[38]);
    for (int pos = 2; pos <= 36; ++pos)
      if (row[static_cast<std::size_t>(pos)]) rs->setValue(pos, *row[static_cast<std::size_t>(pos)]);
    rs->update();
    out.Num = num;
    out.rs = std::move(rs);
  });
  return out;
}

void deleteAllLines(store::Recordset& rs) {
  rs.database()->immediate([&] {
    const int n = rs.recordCount();
    if (n == 0) return;
    rs.moveFirst();
    for (int i = 0; i < n; ++i) {
      rs.deleteCurrent();
      rs.moveNext();
    }
  });
}

void renumberLines(store::Recordset& rs) {
  rs.database()->immediate([&] {
    // Read the order's lines again under the lock, so lines another station
    // added or deleted since the list was read are numbered as they now stand.
    rs.requery();
    const int n = rs.recordCount();
    if (n == 0) return;
    rs.moveFirst();
    for (int i = 1; i <= n; ++i) {
      rs.edit();
      rs.setValue("Num", Value(i));
      rs.update();
      rs.moveNext();
    }
  });
}

void saveOrderDetails(store::Recordset& rs, const std::string& name, const std::string& address,
                      const std::string& tel, bool closeOrder) {
  if (rs.recordCount() == 0) return;
  rs.moveFirst();
  rs.edit();
  rs.setValue("CustomerName", textOrNull(name));
  rs.setValue("CustomerAddress", textOrNull(address));
  rs.setValue("CustomerTel", textOrNull(tel));
  if (closeOrder) rs.setValue("Open_Close", Value(true));
  rs.update();
}

std::optional<SeriesAmounts> seriesAmounts(const store::Recordset& serials) {
  static const char* const names[] = {"Mashkof_W", "Mashkof_H", "Kanaf_W", "Kanaf_H",
                                      "Glass_W",   "Glass_H",   "Reshet_W", "Reshet_H"};
  double v[8];
  for (int i = 0; i < 8; ++i) {
    Value x = serials.value(names[i]);
    if (x.isNull()) return std::nullopt;
    v[i] = x.toDouble();
  }
  Value n = serials.value("Kanaf_Num");
  if (n.isNull()) return std::nullopt;
  SeriesAmounts s;
  s.Mashkof_W = v[0];
  s.Mashkof_H = v[1];
  s.Kanaf_W = v[2];
  s.Kanaf_H = v[3];
  s.Glass_W = v[4];
  s.Glass_H = v[5];
  s.Reshet_W = v[6];
  s.Reshet_H = v[7];
  s.Kanaf_Num = static_cast<int>(n.toInt());
  return s;
}

}  // namespace tarvex::orders
