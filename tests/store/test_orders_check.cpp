// The start-up check of Orders: a table made whole in one step, a table that an
// earlier start left half built completed, and a file that is not the program's
// database refused before anything is written into it.
#include <gtest/gtest.h>

#include "TestDb.h"
#include "store/Engine.h"
#include "store/OrdersCheck.h"

using namespace tarvex;
using namespace tarvex::store;

namespace {

// The columns a whole Orders table has, in this order; columnNames gives them in table order, so a
// leftover SAMPLE column or a column out of place fails the comparison.
const std::vector<std::string> kWhole{"Number",       "Order_Date",      "Open_Close",
                                      "CustomerName", "CustomerAddress", "CustomerTel"};

// Collects what BuildOrdersTable reports through the callbacks of ui(): an error number 0 is not
// recorded, so an empty numbers means the check reported nothing, and notUpdatable adds
// err::NotUpdatable to the same list.
struct Reported {
  std::vector<int> numbers;
  std::vector<std::string> descriptions;
  OrdersCheckUi ui() {
    OrdersCheckUi u;
    // The lambdas capture this, so the Reported must outlive every use of the returned
    // OrdersCheckUi; number and description are pushed under the same test, keeping the two lists
    // in step for DbErrorHandler calls.
    u.DbErrorHandler = [this](int n, const std::string& d) {
      if (n) numbers.push_back(n);
      if (n) descriptions.push_back(d);
    };
    u.notUpdatable = [this] { numbers.push_back(err::NotUpdatable); };
    return u;
  }
};

std::vector<std::string> columnNames(Database& db) {
  std::vector<std::string> names;
  for (const auto& f : db.tableDef("Orders").fields()) names.push_back(f.name);
  return names;
}

struct HalfBuilt {
  const char* name;
  const char* sql;  // run on a fresh file after Orders was dropped
};

// Lets gtest name a failing case by its name rather than by its bytes.
void PrintTo(const HalfBuilt& h, std::ostream* os) { *os << h.name; }

class OrdersCheckCompletes : public ::testing::TestWithParam<HalfBuilt> {};

TEST_P(OrdersCheckCompletes, TheTableEndsWholeWithItsUniqueIndexAndTakesAnOrder) {
  test::TestDb file;
  // A fresh TestDb already holds Orders, so it is dropped first; the case's SQL then leaves a
  // half-built one, or none for Missing.
  file.exec(std::string("DROP TABLE Orders;") + GetParam().sql);
  Reported r;
  BuildOrdersTable(file.path(), r.ui());
  EXPECT_TRUE(r.numbers.empty());
  auto db = Database::open(file.path());
  EXPECT_EQ(columnNames(*db), kWhole);
  // Only the first index is checked, so it must be the unique one on Number alone.
  const auto idx = db->tableDef("Orders").indexes();
  ASSERT_FALSE(idx.empty());
  EXPECT_EQ(idx.front().columns, std::vector<std::string>{"Number"});
  EXPECT_TRUE(idx.front().unique);
  // The index refuses a number taken twice.
  db->execute("INSERT INTO Orders (Number) VALUES (1)");
  // The first insert is taken; the same number again must throw EngineError, showing the engine
  // enforces the index and does not only list it in tableDef.
  EXPECT_THROW(db->execute("INSERT INTO Orders (Number) VALUES (1)"), EngineError);
}

INSTANTIATE_TEST_SUITE_P(
    Tables, OrdersCheckCompletes,
    ::testing::Values(
        HalfBuilt{"Missing", ""}, HalfBuilt{"OnlyTheTemporaryColumn", "CREATE TABLE Orders (SAMPLE TEXT(255));"},
        HalfBuilt{
            "TemporaryColumnAndSomeColumns",
            "CREATE TABLE Orders (SAMPLE TEXT(255), Number LONG, Order_Date DATE, Open_Close BOOLEAN DEFAULT 0);"},
        HalfBuilt{"AllColumnsAndTheTemporaryOne",
                  "CREATE TABLE Orders (SAMPLE TEXT(255), Number LONG, Order_Date DATE, Open_Close BOOLEAN DEFAULT 0,"
                  " CustomerName TEXT(50), CustomerAddress TEXT(50), CustomerTel TEXT(20));"},
        HalfBuilt{"AllColumnsNoIndex",
                  "CREATE TABLE Orders (Number LONG, Order_Date DATE, Open_Close BOOLEAN DEFAULT 0,"
                  " CustomerName TEXT(50), CustomerAddress TEXT(50), CustomerTel TEXT(20));"}),
    [](const auto& info) { return std::string(info.param.name); });

// A whole table with a row in it: the file's bytes are compared before and after, so any write
// that changes the file fails the test.
TEST(OrdersCheck, WholeTableIsLeftAsItIs) {
  test::TestDb file;
  file.exec("INSERT INTO Orders VALUES (3, '2026-01-02', 1, 'א', NULL, NULL);");
  const std::string before = test::readFile(file.path());
  Reported r;
  BuildOrdersTable(file.path(), r.ui());
  EXPECT_TRUE(r.numbers.empty());
  EXPECT_EQ(test::readFile(file.path()), before);
}

// Messages that name what is really there: the doubled number, the index that exists.
TEST(OrdersCheck, ReportsNameTheRealObject) {
  struct Case {
    const char* name;
    const char* sql;  // run on a fresh file
    std::vector<int> numbers;
    const char* named;  // in the last description
  };
  // Replaces Orders with one whose key column is spelled number; only the case whose first
  // expected number is FieldExists starts from it, the others run their SQL on the fresh file.
  const char* const lowerCase =
      "DROP TABLE Orders; CREATE TABLE Orders (number LONG, Order_Date DATE, Open_Close BIT, CustomerName TEXT(50), "
      "CustomerAddress TEXT(50), CustomerTel TEXT(20));";
  // clang-format off
  const Case cases[] = {
      // The engine refuses "Number" beside "number"; its unique index is the one needed.
      {"number in lower case", "CREATE UNIQUE INDEX PrimaryKey ON Orders (number);", {err::FieldExists}, "Number"},
      {"doubled numbers", "DROP INDEX PrimaryKey; INSERT INTO Orders (Number) VALUES (7), (3), (7), (9), (9);",
       {err::DuplicateKey}, "the number 7 is held by more than one order"},
      {"the index's name taken", "DROP INDEX PrimaryKey; CREATE INDEX PrimaryKey ON Orders (Order_Date);",
       {err::IndexExists}, "index named 'PrimaryKey'"},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TestDb file;
    file.exec(std::string(c.numbers.front() == err::FieldExists ? lowerCase : "") + c.sql);
    Reported r;
    BuildOrdersTable(file.path(), r.ui());
    EXPECT_EQ(r.numbers, c.numbers);
    ASSERT_FALSE(r.descriptions.empty());
    // The last description must name the real object and, by the next check, must not carry the
    // file's path.
    EXPECT_NE(r.descriptions.back().find(c.named), std::string::npos) << r.descriptions.back();
    EXPECT_EQ(r.descriptions.back().find(file.path()), std::string::npos) << r.descriptions.back();
  }
}

struct Foreign {
  const char* name;
  const char* sql;  // nullptr: an empty file of 0 bytes
};

void PrintTo(const Foreign& f, std::ostream* os) { *os << f.name; }

class OrdersCheckRefuses : public ::testing::TestWithParam<Foreign> {};

TEST_P(OrdersCheckRefuses, NotADatabaseOfThisProgramAndNothingWritten) {
  const std::string dir = test::makeTempDir();
  const std::string path = dir + "/Aluminium.mdb";
  // With SQL, a database holding only what it creates; with nullptr, a file of 0 bytes.
  if (GetParam().sql)
    test::execSql(path, GetParam().sql);
  else
    std::ofstream(path, std::ios::binary).flush();
  const std::string before = test::readFile(path);
  Reported r;
  try {
    // Returning normally fails the test; the check must refuse by throwing EngineError with
    // NotADatabase and a description naming the path.
    BuildOrdersTable(path, r.ui());
    ADD_FAILURE() << "the check took the file";
  } catch (const EngineError& e) {
    EXPECT_EQ(e.number(), err::NotADatabase);
    EXPECT_NE(e.description().find(path), std::string::npos) << e.description();
  }
  // The bytes must match those read before the check, whether it threw or not.
  EXPECT_EQ(test::readFile(path), before);
  std::filesystem::remove_all(dir);
}

// OnlyOrders is refused although its table is named Orders, while the half-built tables above, in
// files made by TestDb, are completed.
INSTANTIATE_TEST_SUITE_P(Files, OrdersCheckRefuses,
                         ::testing::Values(Foreign{"EmptyFile", nullptr},
                                           Foreign{"AnotherProgramsDatabase",
                                                   "CREATE TABLE Customers (Id INTEGER, Name TEXT);"},
                                           Foreign{"OnlyOrders", "CREATE TABLE Orders (Number LONG);"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
