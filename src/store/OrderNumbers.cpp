#include "store/OrderNumbers.h"

#include <cmath>

#include "store/EngineText.h"

namespace tarvex::store {

namespace {

struct Newest {
  bool exists = false;
  std::int64_t number = 0;
  bool open = false;
  Date date;
};

// The index that orders Orders by Number: the unique one on Number alone, else one that
// starts with Number. Found by its columns: another index may have been made before it.
const IndexDef* numberIndex(const std::vector<IndexDef>& indexes) {
  const IndexDef* found = nullptr;
  for (const auto& idx : indexes) {
    if (idx.columns.empty() || !iequals(idx.columns.front(), "Number")) continue;
    if (idx.unique && idx.columns.size() == 1) return &idx;
    if (!found) found = &idx;
  }
  return found;
}

// The last row of Orders in its index on Number: the newest order, read from the index's end.
Newest readNewest(Database& db) {
  const auto indexes = db.tableDef("Orders").indexes();
  const IndexDef* byNumber = numberIndex(indexes);
  if (!byNumber) throw EngineError(err::ItemNotFound, "לטבלה 'Orders' אין אינדקס על 'Number'");
  std::string newestFirst;
  for (const auto& column : byNumber->columns) newestFirst += quoteName(column) + " DESC, ";
  // A text sorts after every number, so a spoilt row would pass for the newest: the
  // numbers are looked at first, and the other rows only when no row holds one.
  auto rs = db.openDynaset("SELECT * FROM Orders WHERE typeof(Number) IN ('integer', 'real') ORDER BY " + newestFirst +
                           "rowid DESC");
  if (rs->eof()) rs = db.openDynaset("SELECT * FROM Orders ORDER BY " + newestFirst + "rowid DESC");
  Newest n;
  if (rs->eof()) return n;
  n.exists = true;
  n.number = orderNumberOf(rs->value("Number"));
  // Only false means open; Null reads as false.
  n.open = !rs->value("Open_Close").toBool();
  n.date = rs->value("Order_Date").toDate().value_or(Date{});
  return n;
}

OrderChoice addOrder(Database& db, std::int64_t number) {
  if (number > kLastOrderNumber) throw OrderLimitReached();
  OrderChoice c{static_cast<std::int16_t>(number), Date::today(), true};
  auto rs = db.openTable("Orders");
  rs->addNew();
  rs->setValue("Number", Value(number));
  rs->setValue("Order_Date", Value(c.date));
  rs->update();
  return c;
}

}  // namespace

std::int16_t orderNumberOf(const Value& stored) {
  double number = 0;
  switch (stored.kind()) {
    case Value::Kind::Int: number = static_cast<double>(stored.toInt()); break;
    case Value::Kind::Double: number = stored.toDouble(); break;
    default: throw BadOrderNumber(stored);
  }
  if (!(number >= 1 && number <= kLastOrderNumber) || number != std::floor(number)) throw BadOrderNumber(stored);
  return static_cast<std::int16_t>(number);
}

OrderChoice openOrCreateOrder(Database& db) {
  OrderChoice choice;
  db.immediate([&] {
    const Newest n = readNewest(db);
    if (!n.exists) {
      choice = addOrder(db, 1);
    } else if (n.open) {
      choice = OrderChoice{static_cast<std::int16_t>(n.number), n.date, false};
    } else {
      choice = addOrder(db, n.number + 1);
    }
  });
  return choice;
}

std::optional<OrderChoice> startNextOrder(Database& db) {
  std::optional<OrderChoice> choice;
  db.immediate([&] {
    const Newest n = readNewest(db);
    if (!n.exists)
      choice = addOrder(db, 1);
    else if (!n.open)
      choice = addOrder(db, n.number + 1);
  });
  return choice;
}

}  // namespace tarvex::store
