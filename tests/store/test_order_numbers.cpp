// Which order the program works on: the open-or-create rule and the new-order
// step, alone and with several stations pressing at once.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "RowsRead.h"
#include "TestDb.h"
#include "store/OrderNumbers.h"
#include "support/PinnedClock.h"

using namespace tarvex::store;
using tarvex::test::TestDb;

namespace {

// Renders Orders sorted by Number, each as the number plus 'c' when Open_Close is true or 'o'
// otherwise, followed by a space, e.g. '1c 2o '; an empty table gives an empty string.
std::string ordersOf(Database& db) {
  std::string out;
  auto rs = db.openDynaset("SELECT * FROM Orders ORDER BY Number");
  if (rs->recordCount() == 0) return out;
  for (rs->moveFirst(); !rs->eof(); rs->moveNext())
    out += std::to_string(rs->value("Number").toInt()) + (rs->value("Open_Close").toBool() ? "c" : "o") + " ";
  return out;
}

// One starting table and what both order functions should do with it; sql runs on a fresh database
// before it is opened.
struct RuleCase {
  const char* name;
  const char* sql;
  int chosen;  // CurOrderNum after the rule
  bool created;
  const char* after;  // Orders afterwards
  bool nextRefused;   // the new-order step refuses (newest open)
};

// In 'by highest number' the rows 1, 5 and 2 are all closed, so the newest is 5 and order 6 is
// created; in the last two cases order 3 has the later date, but the newest is still chosen by
// number, 5, which is closed, so 6 is created.
const RuleCase kCases[] = {
    {"empty", "", 1, true, "1o ", false},
    {"newest open", "INSERT INTO Orders (Number, Open_Close) VALUES (1, 1), (2, 0);", 2, false, "1c 2o ", true},
    {"newest closed", "INSERT INTO Orders (Number, Open_Close) VALUES (1, 1);", 2, true, "1c 2o ", false},
    {"by highest number", "INSERT INTO Orders (Number, Open_Close) VALUES (1, 1), (5, 1), (2, 1);", 6, true,
     "1c 2c 5c 6o ", false},
    {"null flag counts as open", "INSERT INTO Orders (Number) VALUES (4);", 4, false, "4o ", true},
    // A text sorts after every number; the newest order is the highest number all the same.
    {"a text among the numbers", "INSERT INTO Orders (Number, Open_Close) VALUES (1, 1), ('abc', 0), (3, 1);", 4, true,
     "1c 3c 4o 0o ", false},
    {"a text beside the open newest", "INSERT INTO Orders (Number, Open_Close) VALUES (1, 1), (2, 0), ('x', 1);", 2,
     false, "1c 2o 0c ", true},
    // The index on Number is found by its columns, not by its place among the table's indexes.
    {"another index made first",
     "DROP INDEX PrimaryKey; CREATE INDEX ByDate ON Orders (Order_Date); CREATE UNIQUE INDEX PrimaryKey ON Orders "
     "(Number); INSERT INTO Orders (Number, Order_Date, Open_Close) VALUES (5, '2024-01-01', 1), (3, '2024-06-01', 1);",
     6, true, "3c 5c 6o ", false},
    {"Number in lower case",
     "DROP TABLE Orders; CREATE TABLE Orders (number LONG, Order_Date DATE, Open_Close BIT, CustomerName TEXT(50), "
     "CustomerAddress TEXT(50), CustomerTel TEXT(20)); CREATE INDEX ByDate ON Orders (Order_Date); "
     "CREATE UNIQUE INDEX PrimaryKey ON Orders (number); "
     "INSERT INTO Orders (Number, Order_Date, Open_Close) VALUES (5, '2024-01-01', 1), (3, '2024-06-01', 0);",
     6, true, "3o 5c 6o ", false},
};

}  // namespace

TEST(OrderNumbers, OpenOrCreateRule) {
  testkit::PinnedClock clock;
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    TestDb t;
    t.exec(c.sql);
    auto db = Database::open(t.path());
    const OrderChoice choice = openOrCreateOrder(*db);
    EXPECT_EQ(choice.number, c.chosen);
    EXPECT_EQ(choice.created, c.created);
    // Only a created order is checked against the pinned clock's date; a reused order has no
    // expected date in the cases.
    if (c.created) {
      EXPECT_EQ(choice.date, testkit::kPinnedMoment.date);
    }
    EXPECT_EQ(ordersOf(*db), c.after);
    // Applied again, the open order is reused and nothing is written.
    EXPECT_EQ(openOrCreateOrder(*db).number, c.chosen);
    EXPECT_EQ(ordersOf(*db), c.after);
  }
}

TEST(OrderNumbers, NewOrderStepRefusesWhileTheNewestIsOpen) {
  testkit::PinnedClock clock;
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    TestDb t;
    t.exec(c.sql);
    auto db = Database::open(t.path());
    const std::string before = ordersOf(*db);
    // startNextOrder returns no value while the newest order is still open, and otherwise a
    // created order; the 'empty' case therefore creates order 1.
    auto choice = startNextOrder(*db);
    if (c.nextRefused) {
      EXPECT_FALSE(choice.has_value());
      EXPECT_EQ(ordersOf(*db), before);
    } else {
      ASSERT_TRUE(choice.has_value());
      EXPECT_TRUE(choice->created);
      EXPECT_EQ(choice->date, testkit::kPinnedMoment.date);
    }
  }
}

// The newest order is read from the end of the first index, whatever the table holds.
TEST(OrderNumbers, NewestOrderIsOneLookup) {
  TestDb t;
  auto db = Database::open(t.path());
  db->immediate([&] {
    // Numbers go in from 3000 down to 1, so the last row written is not the highest number and
    // only an ordered lookup yields 3001.
    for (int n = 3000; n >= 1; --n) db->execute("INSERT INTO Orders (Number, Open_Close) VALUES (?, 1)", {n});
  });
  OrderChoice choice;
  // rowsRead counts the rows the call reads; 30 is far below the 3000 orders, so the rule cannot
  // be scanning the table.
  EXPECT_LE(tarvex::test::rowsRead(*db, [&] { choice = openOrCreateOrder(*db); }), 30);  // schema and counters, no list
  EXPECT_EQ(choice.number, 3001);
  EXPECT_TRUE(choice.created);
}

TEST(OrderNumbers, NoOrderPastTheLastNumber) {
  TestDb t;
  // 32767 is the largest value a std::int16_t holds, so no next number exists and both calls must
  // throw without writing.
  t.exec("INSERT INTO Orders (Number, Open_Close) VALUES (32767, 1);");
  auto db = Database::open(t.path());
  EXPECT_THROW(openOrCreateOrder(*db), OrderLimitReached);
  EXPECT_THROW(startNextOrder(*db), OrderLimitReached);
  EXPECT_EQ(ordersOf(*db), "32767c ");
}

TEST(OrderNumbers, NumbersOutsideTheRangeAreRefusedNeverCut) {
  // 40000 is beyond std::int16_t and -25536 is what it becomes when cut to 16 bits, so both must
  // be refused; 0, null, 7.5 and the text '7' are refused too, while 7.0 is carried as 7.
  const struct {
    Value stored;
    std::optional<std::int16_t> carried;
  } cases[] = {
      {Value(1), 1},
      {Value(32767), 32767},
      {Value(40000), std::nullopt},
      {Value(-25536), std::nullopt},
      {Value(0), std::nullopt},
      {Value(), std::nullopt},
      {Value(7.0), 7},
      {Value(7.5), std::nullopt},
      {Value("7"), std::nullopt},
  };
  for (const auto& c : cases) {
    if (c.carried) {
      EXPECT_EQ(orderNumberOf(c.stored), *c.carried) << c.stored.toText();
      continue;
    }
    try {
      orderNumberOf(c.stored);
      ADD_FAILURE() << "carried " << c.stored.toText();
    } catch (const BadOrderNumber& e) {
      // The exception must hold the exact stored value, whether number, null, real or text.
      EXPECT_EQ(e.stored(), c.stored);
    }
  }
  // The rule and the new-order step refuse a newest order they cannot carry and write nothing.
  for (const char* newest : {"(40000, 0)", "(40000, 1)", "(NULL, 0)", "(0, 1)"}) {
    TestDb t;
    // Each table holds only a newest order with a number that cannot be carried, open or closed,
    // so the refusal must not depend on the flag.
    t.exec(std::string("INSERT INTO Orders (Number, Open_Close) VALUES ") + newest + ";");
    auto db = Database::open(t.path());
    const std::string before = ordersOf(*db);
    EXPECT_THROW(openOrCreateOrder(*db), BadOrderNumber) << newest;
    EXPECT_THROW(startNextOrder(*db), BadOrderNumber) << newest;
    EXPECT_EQ(ordersOf(*db), before);
  }
}

// Eight forked processes open one file whose newest order, 1, is closed; each must be handed order
// 2, and the file must end with a single new open order.
TEST(OrderNumbers, StationsPressingAtOnceGetOneNewOrder) {
  TestDb t;
  t.exec("INSERT INTO Orders (Number, Open_Close) VALUES (1, 1);");
  constexpr int kStations = 8;
  pid_t pids[kStations];
  for (int i = 0; i < kStations; ++i) {
    pids[i] = fork();
    if (pids[i] == 0) {
      try {
        auto db = Database::open(t.path());
        const auto choice = openOrCreateOrder(*db);
        // Exit code 0 means this process got order 2, 1 means another number, and 2 means an
        // exception.
        _exit(choice.number == 2 ? 0 : 1);
      } catch (...) {
        _exit(2);
      }
    }
  }
  for (pid_t pid : pids) {
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  auto db = Database::open(t.path());
  EXPECT_EQ(ordersOf(*db), "1c 2o ");
}
