/*
 * Stores and reads an order's data. It builds the SQL for an order's lines and its Orders row,
 * turns the line record and the user's choices into a Cuts row, and adds, deletes and renumbers
 * lines. addLine, deleteAllLines and renumberLines each do their reads and writes inside one
 * immediate call on the database. The Orders helpers act on the first row of a recordset the
 * caller opened. The Serials helpers position a recordset on a series and read the amounts
 * calcParts uses.
 */
#include "orders/LineWriter.h"

#include <cmath>
#include <stdexcept>

namespace tarvex::orders {

using store::Value;

namespace {

// An empty text is stored as Null, not as an empty string.
Value textOrNull(const std::string& text) { return text.empty() ? Value() : Value(text); }

// The column's defined width, or fallback when the column is absent or reports no positive size.
int definedSize(const store::Recordset& rs, const std::string& field, int fallback) {
  int i = rs.fieldIndex(field);
  if (i < 0) return fallback;
  int size = rs.fields()[static_cast<std::size_t>(i)].size;
  return size > 0 ? size : fallback;
}

}  // namespace

// Counts characters, not bytes, so a multibyte letter is not split. For a Hebrew text of two-byte
// letters, leftChars(text, 2) keeps its first four bytes.
std::string leftChars(const std::string& text, std::size_t chars) {
  std::size_t i = 0;
  for (std::size_t n = 0; i < text.size() && n < chars; ++n) {
    // Step over one UTF-8 sequence: a lead byte and its continuation bytes.
    ++i;
    while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) ++i;
  }
  return text.substr(0, i);
}

// Ties go to the even neighbour: 2.5 gives 2, 3.5 gives 4 and −2.5 gives −2. 49.8 gives 50.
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

std::string ordersByNumberSql() { return "SELECT * FROM Orders Order by Number"; }

// An integer is returned as it is. A double counts only when finite, whole and below 9e15 in size:
// 12.0 gives 12, 12.5 gives none. A text or Null gives none.
std::optional<std::int64_t> wholeOrderNumber(const store::Value& number) {
  if (number.kind() == store::Value::Kind::Int) return number.toInt();
  const double d = number.toDouble();
  if (number.kind() == store::Value::Kind::Double && std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 9e15)
    return static_cast<std::int64_t>(d);
  return std::nullopt;
}

std::string orderRowSql(std::int64_t order) { return "SELECT * FROM Orders WHERE Number = " + std::to_string(order); }

CutsRow newLineRow(const LineCalc& r, const LineEntry& e, int kindSize) {
  CutsRow row;
  row[cuts::Name] = Value(e.Name);
  for (std::size_t i = 0; i < 10; ++i) row[cuts::sizeColumn(i)] = Value(r.CutSizes[i]);
  // Kind, colour and count of each part: frame, sash, glass, screen.
  const std::int64_t n = e.Kanaf_Num;
  // The frame has 2 pieces. A door series has N sash pieces, any other series 2N; glass and screen
  // have N each.
  const std::array<std::int64_t, 4> counts{2, r.IsDoorSeries ? n : n * 2, n, n};
  for (std::size_t part = 0; part < 4; ++part) {
    row[cuts::kindColumn(part)] = textOrNull(e.Kinds[part]);
    row[cuts::colorColumn(part)] = textOrNull(e.Colors[part]);
    row[cuts::countColumn(part)] = Value(counts[part]);
  }
  // A monoblock stores its kind caption cut to the Kind column's width in characters; any other
  // line gets a fixed text.
  row[cuts::Kind] = r.IsMonoblock ? Value(leftChars(r.KindText, static_cast<std::size_t>(kindSize))) : Value("אור");
  row[cuts::MyWidth_2] = Value(r.InnerWidth.toDouble());
  row[cuts::MYHeight_2] = Value(r.InnerHeight);
  row[cuts::U_Thick] = Value(r.UThick.toDouble());
  row[cuts::U_Cut] = Value(r.UCut.toDouble());
  row[cuts::U_Vasa] = Value(r.UVasa.toDouble());
  row[cuts::Shalav_Thick] = Value(r.SlatThick.toDouble());
  row[cuts::Shalav_Width] = Value(r.SlatWidth.toDouble());
  row[cuts::Shalav_Count] = Value(roundHalfEven(r.SlatCountRaw));
  row[cuts::Argaz_Width] = Value(r.BoxWidth.toDouble());
  row[cuts::Argaz_Height] = Value(r.BoxHeight);
  row[cuts::Order_Num] = Value(e.Order_Num);
  row[cuts::Order_Date] = Value(e.Order_Date);
  return row;
}

AddedLine addLine(const std::shared_ptr<store::Database>& db, const LineCalc& r, const LineEntry& e) {
  AddedLine out;
  db->immediate([&] {
    auto rs = db->openDynaset(linesByNumberSql(e.Order_Num));
    // The order's highest number, read under the same lock as the insert. Only numbers
    // count: max() would answer with a text that a spoilt row holds, which reads as 0.
    const std::int64_t num = db->scalar(
                                   "SELECT max(NUM) FROM CUTS WHERE ORDER_NUM = ? AND typeof(NUM) IN "
                                   "('integer', 'real')",
                                   {Value(e.Order_Num)})
                                 .toInt() +
                             1;
    // Checked before addNew, so reaching the limit adds nothing.
    if (num > kLastLineNumber) throw LineLimitReached();
    const CutsRow row = newLineRow(r, e, definedSize(*rs, "Kind", 20));
    rs->addNew();
    // NUM is set apart from the row. Of the row's columns, only those newLineRow filled are
    // written.
    rs->setValue("NUM", Value(num));
    // By name: a column missing from the file is refused (3265, naming it) and nothing is stored.
    for (int column = cuts::Name; column < cuts::ColumnCount; ++column)
      if (const auto& v = row[static_cast<std::size_t>(column)]) rs->setValue(cuts::columnName(column), *v);
    rs->update();
    out.Num = num;
    out.rs = std::move(rs);
  });
  return out;
}

void deleteAllLines(store::Recordset& rs) {
  rs.database()->immediate([&] {
    // The count is taken once. Each pass deletes the current row and moves on, so n deletions walk
    // the list from its first row.
    const int n = rs.recordCount();
    if (n == 0) return;
    rs.moveFirst();
    for (int i = 0; i < n; ++i) {
      try {
        rs.deleteCurrent();
      } catch (const store::EngineError& e) {
        // Another station deleted it since the list was read: it is gone already.
        if (e.number() != store::err::RecordDeleted) throw;
      }
      rs.moveNext();
    }
  });
}

void renumberLines(store::Database& db, std::int64_t order) {
  // Example: Nums 1, 3, 3, 7 become 1, 2, 3, 4, with the two 3s in rowid order. The first row is
  // already in place and is not written.
  db.immediate([&] {
    // The lines as they stand under the lock, in Num order (ties as the list
    // reads them), each given its place; rows already in place are not written.
    db.execute(
        "UPDATE Cuts SET Num = placed.n FROM (SELECT rowid AS id, row_number() OVER (ORDER BY Num, rowid) AS n"
        " FROM Cuts WHERE Order_Num = ?1) AS placed WHERE Cuts.rowid = placed.id AND Cuts.Num IS NOT placed.n",
        {Value(order)});
  });
}

void saveOrderDetails(store::Recordset& rs, const std::string& name, const std::string& address, const std::string& tel,
                      bool closeOrder) {
  // With no Orders row nothing is written and no error is raised.
  if (rs.recordCount() == 0) return;
  rs.moveFirst();
  rs.edit();
  rs.setValue("CustomerName", textOrNull(name));
  rs.setValue("CustomerAddress", textOrNull(address));
  rs.setValue("CustomerTel", textOrNull(tel));
  if (closeOrder) rs.setValue("Open_Close", Value(true));
  rs.update();
}

std::optional<OrderDetails> readOrderDetails(store::Recordset& rs) {
  // No row gives nullopt. A Null customer field gives nullopt for that field alone.
  if (rs.recordCount() == 0) return std::nullopt;
  rs.moveFirst();
  auto text = [&rs](const char* field) -> std::optional<std::string> {
    const Value v = rs.value(field);
    if (v.isNull()) return std::nullopt;
    return v.toText();
  };
  return OrderDetails{rs.value("Order_Date").toDate(), text("CustomerName"), text("CustomerAddress"),
                      text("CustomerTel")};
}

bool seekSeries(store::Recordset& serials, int serialNum) {
  const auto indexes = serials.database()->tableDef("Serials").indexes();
  // A spoilt or foreign file: said plainly, and the program goes on.
  if (indexes.empty()) throw std::runtime_error("לטבלה 'Serials' אין אינדקס");
  // The seek uses the table's first index, whatever it covers. The result is false when no row
  // matches serialNum.
  serials.setIndex(indexes.front().name);
  serials.seek(Value(serialNum));
  return !serials.noMatch();
}

std::optional<SeriesAmounts> seriesAmounts(const store::Recordset& serials) {
  static const char* const names[] = {"Mashkof_W", "Mashkof_H", "Kanaf_W",  "Kanaf_H",
                                      "Glass_W",   "Glass_H",   "Reshet_W", "Reshet_H"};
  double v[8];
  for (int i = 0; i < 8; ++i) {
    Value x = serials.value(names[i]);
    // A Null in any of the eight amounts, or in Kanaf_Num, refuses the whole row.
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
