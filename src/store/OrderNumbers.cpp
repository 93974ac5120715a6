#include "store/OrderNumbers.h"

#include "store/EngineText.h"

namespace tarvex::store {

namespace {

struct Newest {
  bool exists = false;
  std::int64_t number = 0;
  bool open = false;
  Date date;
};

// The last row of Orders in its first index: the newest order, read from the index's end.
Newest readNewest(Database& db) {
  const auto indexes = db.tableDef("Orders").indexes();
  if (indexes.empty()) throw EngineError(err::ItemNotFound, "לטבלה 'Orders' אין אינדקס");
  std::string newestFirst;
  for (const auto& column : indexes.front().columns) newestFirst += quoteName(column) + " DESC, ";
  auto rs = db.openDynaset("SELECT * FROM Orders ORDER BY " + newestFirst + "rowid DESC");
  Newest n;
  if (rs->eof()) return n;
  n.exists = true;
  n.number = rs->value("Number").toInt();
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
