/*
 * Runs the store engine through GoogleTest: recordsets over tables and dynasets, value conversion,
 * moves and positions, indexes and seek, table definitions, statements, transactions, locks and
 * write notices. Each test makes its own TestDb from the schema, opens it with Database::open and
 * checks results either as EngineError numbers caught by errorOf or as SQL quote() text read back
 * by quoted. Station is a second raw SQLite connection on the same file, used to change rows or
 * hold locks behind a recordset's back. The busy timeout and write observers are set through
 * static calls on Database, so every test that lowers the timeout sets it back to 10000 before it
 * ends.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <thread>

#include "RowsRead.h"
#include "TestDb.h"
#include "store/Engine.h"
#include "store/RawHandle.h"

using namespace tarvex::store;
using tarvex::test::rowsRead;
using tarvex::test::TestDb;

namespace {

// Returns the engine's error number, or 0 when f runs without throwing, so 0 means "accepted" in
// the case tables; exceptions of any other type are not caught and fail the test.
int errorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const EngineError& e) {
    return e.number();
  }
  return 0;
}

// Reads the first column of the first row as text; paired with SQL quote() it shows the stored
// type as well, e.g. '2024-01-02' for text, 0 for an integer, NULL for null.
std::string quoted(Database& db, const std::string& sql) { return db.scalar(sql).toText(); }

// Another station: a raw connection of its own on the same file.
class Station {
 public:
  // Opens read-write without the create flag, so the file must already exist; exec hands back the
  // raw SQLite result code, which the tests assert where a lock must really be taken.
  explicit Station(const std::string& path) { sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr); }
  ~Station() { sqlite3_close(db_); }
  int exec(const std::string& sql) { return sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr); }

 private:
  // Null until sqlite3_open_v2 fills it; the destructor closes whatever it holds.
  sqlite3* db_ = nullptr;
};

// Inserts through the engine with both values bound; the date defaults so that tests which care
// only about Number can pass one argument.
void addOrder(Database& db, int number, const char* date = "2024-01-01") {
  db.execute("INSERT INTO Orders (Number, Order_Date) VALUES (?, ?)", {number, date});
}

// The count check comes first because moveFirst on an empty recordset throws NoCurrentRecord; the
// loop walks from first to eof, so the cursor is left at eof.
std::vector<std::int64_t> column(Recordset& rs, const std::string& name) {
  std::vector<std::int64_t> out;
  if (rs.recordCount() == 0) return out;
  for (rs.moveFirst(); !rs.eof(); rs.moveNext()) out.push_back(rs.value(name).toInt());
  return out;
}

}  // namespace

// The table name is matched case-insensitively and reported as stored; an empty recordset is at
// bof and eof together, and moveFirst there throws.
TEST(Engine, OpensAddsAndReadsBack) {
  TestDb t;
  auto db = Database::open(t.path());
  auto rs = db->openTable("orders");
  EXPECT_EQ(rs->tableName(), "Orders");
  EXPECT_TRUE(rs->isTable());
  EXPECT_EQ(rs->recordCount(), 0);
  EXPECT_TRUE(rs->bof());
  EXPECT_TRUE(rs->eof());
  EXPECT_EQ(errorOf([&] { rs->moveFirst(); }), err::NoCurrentRecord);
  rs->addNew();
  // Field names are matched case-insensitively, here "NUMBER" for Number.
  rs->setValue("NUMBER", 1);
  rs->setValue("Order_Date", Date{2024, 1, 2});
  rs->setValue("CustomerName", "שלום");
  rs->update();
  EXPECT_EQ(rs->recordCount(), 1);
  rs->moveLast();
  EXPECT_EQ(rs->value("Number"), Value(1));
  EXPECT_EQ(rs->value(1), Value(Date{2024, 1, 2}));
  // Open_Close was never set, yet it reads false: a Boolean column never reads as Null through a
  // recordset.
  EXPECT_EQ(rs->value("Open_Close"), Value(false));
  EXPECT_EQ(rs->value("customername"), Value("שלום"));
  EXPECT_TRUE(rs->value("CustomerTel").isNull());
  // Orders has six columns, so CustomerTel at index 5 is the last one and index 6 is out of range.
  EXPECT_EQ(rs->fieldIndex("CUSTOMERTEL"), 5);
  EXPECT_EQ(rs->fieldIndex("Nothing"), -1);
  EXPECT_EQ(errorOf([&] { rs->value("Nothing"); }), err::ItemNotFound);
  // By index the same ItemNotFound is raised as by an unknown name.
  EXPECT_EQ(errorOf([&] { rs->value(6); }), err::ItemNotFound);
  // The date is stored as ISO text and the unset Boolean as integer 0, which the quote() pair
  // shows as '2024-01-02' and 0.
  EXPECT_EQ(quoted(*db, "SELECT quote(Order_Date) || quote(Open_Close) FROM Orders"), "'2024-01-02'0");
}

// ---------------------------------------------------------------------------------------------
// Writing converts to the column's type.

TEST(Engine, WriteConversions) {
  // A table of one column per type, so that each case tests exactly one conversion against its
  // declared type.
  TestDb t;
  t.exec("CREATE TABLE Conv (L LONG, B BYTE, D DOUBLE, F BOOLEAN, T TEXT(5), W DATE, S SHORT)");
  struct Case {
    const char* column;
    Value in;
    const char* stored;  // SQL quote() of the stored value, or nullptr when refused
    // The EngineError number setValue should raise, 0 when the value is taken.
    int error;
    // clang-format off
  } cases[] = {
      {"D", "12.5", "12.5", 0},
      {"D", "+3", "3.0", 0},
      {"D", "-0.75", "-0.75", 0},
      {"D", " 4.25 ", "4.25", 0},
      {"D", 7, "7.0", 0},
      {"D", Value(), "NULL", 0},
      {"D", "abc", nullptr, err::TypeConversion},
      {"D", "", nullptr, err::TypeConversion},
      {"D", "1,5", nullptr, err::TypeConversion},
      {"D", Date{2024, 1, 1}, nullptr, err::TypeConversion},
      {"L", "42", "42", 0},
      {"L", "-7", "-7", 0},
      {"L", 3.6, "4", 0},
      {"L", "2.5", "2", 0},
      {"L", std::int64_t{2147483647}, "2147483647", 0},
      {"L", std::int64_t{2147483648}, nullptr, err::NumericOverflow},
      {"L", "x1", nullptr, err::TypeConversion},
      {"S", 32767, "32767", 0},
      {"S", -32769, nullptr, err::NumericOverflow},
      {"B", 255, "255", 0},
      {"B", "12", "12", 0},
      {"B", 256, nullptr, err::NumericOverflow},
      {"B", -1, nullptr, err::NumericOverflow},
      {"F", 5, "1", 0},
      {"F", -1, "1", 0},
      {"F", 0, "0", 0},
      {"F", true, "1", 0},
      {"F", 0.5, "1", 0},
      {"F", "-1", "1", 0},
      {"F", Value(), "0", 0},
      {"F", "x", nullptr, err::TypeConversion},
      {"W", Date{2024, 1, 31}, "'2024-01-31'", 0},
      {"W", "2024-02-01", "'2024-02-01'", 0},
      {"W", "01/02/2024", nullptr, err::TypeConversion},
      {"W", 5, nullptr, err::TypeConversion},
      {"T", "abcde", "'abcde'", 0},
      {"T", "אבגדה", "'אבגדה'", 0},
      {"T", "abcdef", nullptr, err::FieldTooSmall},
      {"T", 12, "'12'", 0},
      {"T", 2.5, "'2.5'", 0},
  };
  // clang-format on
  auto db = Database::open(t.path());
  // One table recordset is opened once and reused; each case empties the table and adds a single
  // fresh row.
  auto rs = db->openTable("Conv");
  for (const auto& c : cases) {
    // Names the failing case, e.g. "L <- 3.6", in GoogleTest's output.
    SCOPED_TRACE(std::string(c.column) + " <- " + c.in.toText());
    // Leaves at most one row, so the single-row quote() read below sees only this case's value.
    db->execute("DELETE FROM Conv");
    rs->addNew();
    // A refused value is reported at setValue, not at update; e.g. 2147483648 into L gives
    // NumericOverflow, and L takes 3.6 as 4 and the text "2.5" as 2.
    EXPECT_EQ(errorOf([&] { rs->setValue(c.column, c.in); }), c.error);
    // Update runs even after a refusal, so the row is stored with the column as a new row has it,
    // which the else branch checks.
    rs->update();
    // Worked cases: F stores 1 for any non-zero value and 0 for Null; T, declared TEXT(5), takes
    // five Hebrew letters (ten bytes) but refuses six ASCII letters, so the size counts
    // characters.
    if (c.stored)
      EXPECT_EQ(quoted(*db, std::string("SELECT quote(") + c.column + ") FROM Conv"), c.stored);
    else  // the refused value left the column as a new row has it
      EXPECT_EQ(quoted(*db, std::string("SELECT quote(") + c.column + ") FROM Conv"),
                c.column[0] == 'F' ? "0" : "NULL");
  }
}

// Raw inserts store values off the declared type (7.0 in LONG, 3 in DOUBLE, 12 in TEXT); reads
// must turn them back into the column's type.
TEST(Engine, ReadsInTheColumnsType) {
  TestDb t;
  t.exec(
      "CREATE TABLE Conv (L LONG, D DOUBLE, F BOOLEAN, T TEXT(5), W DATE);"
      "INSERT INTO Conv VALUES (7.0, 3, NULL, 12, '2024-03-04');"
      "INSERT INTO Conv VALUES (NULL, NULL, 1, NULL, NULL);");
  auto db = Database::open(t.path());
  auto rs = db->openTable("Conv");
  EXPECT_EQ(rs->value("L"), Value(7));
  EXPECT_EQ(rs->value("D"), Value(3.0));
  EXPECT_EQ(rs->value("F"), Value(false));  // Null reads false in a Boolean column
  EXPECT_EQ(rs->value("T"), Value("12"));
  EXPECT_EQ(rs->value("W"), Value(Date{2024, 3, 4}));
  // The second row holds Nulls everywhere except F, to show that only the Boolean column maps Null
  // to false.
  rs->moveNext();
  EXPECT_TRUE(rs->value("L").isNull());
  EXPECT_TRUE(rs->value("D").isNull());
  EXPECT_EQ(rs->value("F"), Value(true));
  EXPECT_TRUE(rs->value("T").isNull());
  EXPECT_TRUE(rs->value("W").isNull());
}

// Name accepts 50 characters and refuses 51; Kind takes 20 Hebrew letters in 40 bytes, so the
// limit again counts characters, not bytes.
TEST(Engine, TooLongTextWritesNothing) {
  TestDb t;
  auto db = Database::open(t.path());
  auto rs = db->openTable("Cuts");
  rs->addNew();
  rs->setValue("Order_Num", 1);
  rs->setValue("Name", std::string(50, 'x'));
  rs->setValue("Kind", "אבגדהוזחטיכלמנסעפצקר");  // 20 letters in 40 bytes
  EXPECT_EQ(errorOf([&] { rs->setValue("NAME", std::string(51, 'y')); }), err::FieldTooSmall);
  // A refused setValue leaves the earlier pending value in place rather than clearing or
  // truncating it.
  EXPECT_EQ(rs->value("Name"), Value(std::string(50, 'x')));  // the earlier value stays pending
  // Cancelling the add drops every pending value, so no row reaches the file.
  rs->cancelUpdate();
  EXPECT_EQ(db->scalar("SELECT count(*) FROM Cuts"), Value(0));

  // Nothing reaches the row being edited either.
  db->execute("INSERT INTO Cuts (Name, Order_Num) VALUES ('old', 1)");
  // The table recordset was opened before this insert, so requery is needed for it to see the row.
  rs->requery();
  rs->edit();
  rs->setValue("Order_Num", 2);
  try {
    rs->setValue("Name", std::string(51, 'z'));
    FAIL() << "a too long text was taken";
  } catch (const EngineError& e) {
    EXPECT_EQ(e.number(), err::FieldTooSmall);
    // The description names the column as Table.Column.
    EXPECT_NE(e.description().find("Cuts.Name"), std::string::npos) << e.description();
  }
  rs->cancelUpdate();
  // Both pending changes were dropped: Name is still "old" and Order_Num still 1, giving "old1".
  EXPECT_EQ(quoted(*db, "SELECT Name || Order_Num FROM Cuts"), "old1");
}

// ---------------------------------------------------------------------------------------------
// Moves, keyset and deletion.

TEST(Engine, KeysetReadsRowsWhenVisited) {
  // The keyset is fixed when the rows are first counted, but each row's values are read only when
  // the cursor reaches it.
  TestDb t;
  auto db = Database::open(t.path());
  for (int n : {1, 2, 3}) addOrder(*db, n);
  auto rs = db->openTable("Orders");
  EXPECT_EQ(rs->recordCount(), 3);

  // Changed and deleted by another station after the recordset was opened.
  Station other(t.path());
  other.exec("UPDATE Orders SET CustomerName = 'fresh' WHERE Number = 1");
  other.exec("DELETE FROM Orders WHERE Number = 2");
  other.exec("INSERT INTO Orders (Number) VALUES (4)");
  // Row 1 was never read before the other station changed it, so the new name shows.
  EXPECT_EQ(rs->value("CustomerName"), Value("fresh"));
  rs->moveNext();
  // Order 2 is still in the keyset though gone from the file; reading or editing it raises
  // RecordDeleted instead of skipping it.
  EXPECT_TRUE(rs->currentDeleted());
  EXPECT_EQ(errorOf([&] { rs->value("Number"); }), err::RecordDeleted);
  EXPECT_EQ(errorOf([&] { rs->edit(); }), err::RecordDeleted);
  rs->moveNext();
  EXPECT_EQ(rs->value("Number"), Value(3));
  rs->moveNext();
  // Order 4 was inserted after the keyset was taken, so the list ends after order 3.
  EXPECT_TRUE(rs->eof());  // the row added elsewhere comes with requery
  rs->requery();
  EXPECT_EQ(column(*rs, "Number"), (std::vector<std::int64_t>{1, 3, 4}));
}

// Positions count from 0; -1 means before the first row.
TEST(Engine, MovesAndPositions) {
  TestDb t;
  auto db = Database::open(t.path());
  for (int n : {10, 20, 30}) addOrder(*db, n);
  auto rs = db->openTable("Orders");
  EXPECT_EQ(rs->absolutePosition(), 0);
  // Moving back from the first row goes to bof without error; a second movePrevious at bof then
  // throws.
  rs->movePrevious();
  EXPECT_TRUE(rs->bof());
  EXPECT_FALSE(rs->eof());
  EXPECT_EQ(rs->absolutePosition(), -1);
  EXPECT_EQ(errorOf([&] { rs->value(0); }), err::NoCurrentRecord);
  EXPECT_EQ(errorOf([&] { rs->movePrevious(); }), err::NoCurrentRecord);
  rs->moveNext();
  EXPECT_EQ(rs->value(0), Value(10));
  rs->setAbsolutePosition(2);
  EXPECT_EQ(rs->value(0), Value(30));
  // The current row id is the SQLite rowid: order 30 was the third row inserted, so its id is 3;
  // at eof it reads 0.
  EXPECT_EQ(rs->currentRowId(), 3);
  rs->moveNext();
  EXPECT_TRUE(rs->eof());
  EXPECT_EQ(rs->currentRowId(), 0);
  EXPECT_EQ(errorOf([&] { rs->moveNext(); }), err::NoCurrentRecord);
  // Valid positions run from 0 to recordCount - 1, so 3 is refused with three rows.
  EXPECT_EQ(errorOf([&] { rs->setAbsolutePosition(3); }), err::InvalidArgument);
  rs->setAbsolutePosition(1);
  EXPECT_EQ(rs->value(0), Value(20));
}

// Trace on rows 1 to 4: the cursor moves to 2 (position 1) and deletes it; it stays on the deleted
// row, the count drops to 3 at once, and moveNext reaches 3, now at position 1 since the deleted
// row is no longer counted.
TEST(Engine, DeleteThenMove) {
  TestDb t;
  auto db = Database::open(t.path());
  for (int n : {1, 2, 3, 4}) addOrder(*db, n);
  auto rs = db->openDynaset("SELECT * FROM Orders ORDER BY Number");
  rs->moveNext();
  rs->deleteCurrent();
  EXPECT_TRUE(rs->currentDeleted());
  EXPECT_EQ(errorOf([&] { rs->value("Number"); }), err::RecordDeleted);
  EXPECT_EQ(errorOf([&] { rs->deleteCurrent(); }), err::RecordDeleted);
  EXPECT_EQ(rs->recordCount(), 3);
  rs->moveNext();
  EXPECT_EQ(rs->value("Number"), Value(3));
  EXPECT_EQ(rs->absolutePosition(), 1);

  // The last row deleted, moveNext goes to eof; the first row deleted, movePrevious goes to bof;
  // moveNext from bof then reaches 3, the only row left.
  rs->moveLast();
  rs->deleteCurrent();
  rs->moveNext();
  EXPECT_TRUE(rs->eof());
  rs->moveFirst();
  rs->deleteCurrent();
  rs->movePrevious();
  EXPECT_TRUE(rs->bof());
  rs->moveNext();
  EXPECT_EQ(rs->value("Number"), Value(3));
  EXPECT_EQ(rs->recordCount(), 1);
  EXPECT_EQ(db->scalar("SELECT group_concat(Number) FROM Orders"), Value("3"));
}

// A station still holding a deleted row must never reach a row added after it:
// the newest row's id is not given again once that row is deleted.
TEST(Engine, DeletedRowIdIsNeverGivenToANewRow) {
  // Two handles on one file: A keeps a keyset holding order 2's rowid while B deletes order 2, the
  // row with the highest rowid, and adds order 3. Had that rowid been given to order 3, A's keyset
  // would reach it; instead A finds its entry deleted and the file keeps orders 1 and 3.
  TestDb t;
  auto a = Database::open(t.path());
  auto b = Database::open(t.path());
  for (int n : {1, 2}) addOrder(*a, n);
  auto held = a->openDynaset("SELECT * FROM Orders ORDER BY Number");  // station A's list
  ASSERT_EQ(held->recordCount(), 2);
  auto other = b->openDynaset("SELECT * FROM ORDERS ORDER BY Number");
  other->moveLast();
  other->deleteCurrent();  // station B deletes the newest order...
  other->addNew();         // ...and adds another
  other->setValue("Number", Value(3));
  other->update();
  held->moveLast();  // A still has order 2 in its list and deletes it
  EXPECT_EQ(errorOf([&] { held->value("Number"); }), err::RecordDeleted);
  EXPECT_EQ(errorOf([&] { held->deleteCurrent(); }), err::RecordDeleted);
  EXPECT_EQ(a->scalar("SELECT group_concat(Number) FROM Orders ORDER BY Number"), Value("1,3"));
  EXPECT_EQ(a->scalar("PRAGMA integrity_check"), Value("ok"));
}

// Deleting every row in a loop, as "delete all lines" does.
TEST(Engine, DeleteAllRowsInALoop) {
  // Delete followed by moveNext walks the filtered list: each move leaves a deleted row for the
  // next live one until eof, and the row of order 8 outside the filter survives.
  TestDb t;
  auto db = Database::open(t.path());
  for (int n : {1, 2, 3}) db->execute("INSERT INTO Cuts (Num, Order_Num) VALUES (?, 7)", {n});
  db->execute("INSERT INTO Cuts (Num, Order_Num) VALUES (1, 8)");
  auto rs = db->openDynaset("SELECT * FROM CUTS WHERE ORDER_NUM = 7 ORDER BY NUM ASC");
  int deleted = 0;
  while (!rs->eof()) {
    rs->deleteCurrent();
    ++deleted;
    rs->moveNext();
  }
  EXPECT_EQ(deleted, 3);
  EXPECT_EQ(rs->recordCount(), 0);
  EXPECT_EQ(db->scalar("SELECT count(*) FROM Cuts"), Value(1));
}

// ---------------------------------------------------------------------------------------------
// Reading a row by position, and the writes a view learns of.

TEST(Engine, RowAtLeavesTheCursorAndThePendingEditAlone) {
  // rowAt and valueAt read stored rows by position without moving the cursor or touching a pending
  // edit.
  TestDb t;
  auto db = Database::open(t.path());
  for (int n : {10, 20, 30}) addOrder(*db, n);
  auto rs = db->openDynaset("SELECT * FROM Orders ORDER BY Number");
  const int number = rs->fieldIndex("Number"), name = rs->fieldIndex("CustomerName");
  rs->moveNext();
  rs->edit();
  rs->setValue("CustomerName", "pending");
  EXPECT_EQ(rs->rowAt(2).at(static_cast<std::size_t>(number)), Value(30));
  // Position 1 is the row being edited; valueAt gives its stored Null, not the pending "pending".
  EXPECT_TRUE(rs->valueAt(1, name).isNull());  // as stored, not as being edited
  EXPECT_EQ(rs->absolutePosition(), 1);
  EXPECT_TRUE(rs->editing());
  EXPECT_EQ(rs->value("CustomerName"), Value("pending"));
  rs->update();
  // Once updated, the stored value is what valueAt returns.
  EXPECT_EQ(rs->valueAt(1, name), Value("pending"));

  // Three rows give valid positions 0 to 2; column 99 is past the field list and raises
  // ItemNotFound.
  for (int bad : {-1, 3}) EXPECT_EQ(errorOf([&] { rs->rowAt(bad); }), err::InvalidArgument) << bad;
  EXPECT_EQ(errorOf([&] { rs->valueAt(0, 99); }), err::ItemNotFound);

  // The row deleted under the cursor is no longer counted; the later rows move up.
  rs->deleteCurrent();
  // Deleting order 20 at position 1 moves order 30 up from position 2 to 1, and position 2 is then
  // out of range.
  EXPECT_EQ(rs->valueAt(0, number), Value(10));
  EXPECT_EQ(rs->valueAt(1, number), Value(30));
  EXPECT_EQ(errorOf([&] { rs->rowAt(2); }), err::InvalidArgument);
  rs->moveNext();
  // moveNext from the deleted row lands on order 30, which keeps position 1.
  EXPECT_EQ(rs->valueAt(1, number), Value(30));

  // The temporary Station deletes order 10 behind the recordset; the keyset still counts it, so
  // rowAt(0) raises RecordDeleted while the current row still reads.
  Station(t.path()).exec("DELETE FROM Orders WHERE Number = 10");
  EXPECT_EQ(errorOf([&] { rs->rowAt(0); }), err::RecordDeleted);
  EXPECT_EQ(rs->value("Number"), Value(30));
}

// Each write reaches the listener once it is stored; what the listener reads then is the new state.
TEST(Engine, WritesReachTheChangeListener) {
  // Each case starts from orders 10, 20 and 30 with the cursor on 20 (position 1); the expected
  // strings are kind, position and count, plus the Number found at that position for edits and
  // adds.
  struct Case {
    const char* name;
    std::function<void(Database&, Recordset&)> write;
    std::vector<std::string> heard;  // kind position count [number at the position]
  };
  // Takes a Recordset already in edit mode; the edit cases capture it by reference.
  auto setName = [](Recordset& rs, const char* v) { rs.setValue("CustomerName", v); };
  // clang-format off
  const std::vector<Case> cases = {
      {"edit", [&](Database&, Recordset& rs) { rs.edit(); setName(rs, "x"); rs.update(); }, {"E 1 3 20"}},
      {"edit with nothing set", [](Database&, Recordset& rs) { rs.edit(); rs.update(); }, {"E 1 3 20"}},
      {"add", [](Database&, Recordset& rs) { rs.addNew(); rs.setValue("Number", 40); rs.update(); }, {"A 3 4 40"}},
      {"delete", [](Database&, Recordset& rs) { rs.deleteCurrent(); }, {"R 1 2"}},
      {"delete, then add",
       [](Database&, Recordset& rs) {
         // After the delete the count is 2, so the added row lands at position 2 and brings the
         // count back to 3.
         rs.deleteCurrent();
         rs.addNew();
         rs.setValue("Number", 40);
         rs.update();
       },
       {"R 1 2", "A 2 3 40"}},
      {"delete a row another station deleted",
       [](Database& db, Recordset& rs) {
         // The row is deleted outside the recordset; deleteCurrent throws RecordDeleted, yet the
         // listener still hears the row leave the list.
         db.execute("DELETE FROM Orders WHERE Number = 20");
         EXPECT_EQ(errorOf([&] { rs.deleteCurrent(); }), err::RecordDeleted);
       },
       {"R 1 2"}},
      {"requery", [](Database& db, Recordset& rs) { addOrder(db, 5); rs.requery(); }, {"X -1 4"}},
      {"cancelled edit", [&](Database&, Recordset& rs) { rs.edit(); setName(rs, "x"); rs.cancelUpdate(); }, {}},
      {"refused add",
       [](Database&, Recordset& rs) {
         rs.addNew();
         rs.setValue("Number", 10);
         // Number 10 is already stored and Number is the unique key, so the add is refused and
         // nothing is heard.
         EXPECT_EQ(errorOf([&] { rs.update(); }), err::DuplicateKey);
       },
       {}},
      {"moves and reads",
       [](Database&, Recordset& rs) {
         // Moves and positional reads change nothing stored, so no notice comes.
         rs.moveLast();
         rs.rowAt(0);
         rs.moveFirst();
       },
       {}},
  };
  // clang-format on
  for (const auto& c : cases) {
    // A fresh file per case, so writes of earlier cases cannot shift positions or counts.
    TestDb t;
    auto db = Database::open(t.path());
    for (int n : {10, 20, 30}) addOrder(*db, n);
    auto rs = db->openDynaset("SELECT * FROM Orders ORDER BY Number");
    rs->moveNext();
    std::vector<std::string> heard;
    // The listener reads recordCount and valueAt while being called, which shows that the write is
    // already stored and counted when the notice comes.
    rs->setChangeListener([&](RecordsetChange kind, int position) {
      // Letters indexed by the enum's value; the expectations tie E to edits, A to adds and X to
      // Reset.
      static const char* const letters[] = {"E", "A", "R", "X"};
      std::string h = std::string(letters[static_cast<int>(kind)]) + " " + std::to_string(position) + " " +
                      std::to_string(rs->recordCount());
      // Only edits and adds name a live row at the position; a removal or a reset (position -1)
      // has none to read.
      if (kind == RecordsetChange::Edited || kind == RecordsetChange::Added)
        h += " " + rs->valueAt(position, rs->fieldIndex("Number")).toText();
      heard.push_back(h);
    });
    c.write(*db, *rs);
    EXPECT_EQ(heard, c.heard) << c.name;
  }
}

// Choosing an index reorders the whole list, so the listener hears one Reset; 3, 1, 2 in rowid
// order become 1, 2, 3.
TEST(Engine, NewIndexResetsTheViews) {
  TestDb t;
  auto db = Database::open(t.path());
  for (int n : {3, 1, 2}) addOrder(*db, n);
  auto rs = db->openTable("Orders");
  std::vector<RecordsetChange> heard;
  rs->setChangeListener([&](RecordsetChange kind, int) { heard.push_back(kind); });
  rs->setIndex("PrimaryKey");
  EXPECT_EQ(heard, std::vector<RecordsetChange>{RecordsetChange::Reset});
  EXPECT_EQ(rs->valueAt(0, 0), Value(1));
  // An empty function removes the listener, so the requery that follows adds nothing to heard.
  rs->setChangeListener({});
  rs->requery();
  EXPECT_EQ(heard.size(), 1u);
}

// ---------------------------------------------------------------------------------------------
// Reading what a step needs.

namespace {

// Wrapping the inserts in immediate makes them one transaction, so thousands of rows commit once;
// Num runs 1 to count within the order.
void addLines(Database& db, int order, int count) {
  db.immediate([&] {
    for (int n = 1; n <= count; ++n)
      db.execute("INSERT INTO Cuts (Num, Order_Num, Order_Date) VALUES (?, ?, '2024-01-01')", {n, order});
  });
}

}  // namespace

// rowsRead counts every row the SQLite statements hand back during a step; with 2000 rows in each
// list, the limits show that no step reads its whole list.
TEST(Engine, ReadsOnlyWhatTheStepNeeds) {
  TestDb t;
  auto db = Database::open(t.path());
  addLines(*db, 7, 2000);
  db->immediate([&] {
    for (int n = 1; n <= 2000; ++n) db->execute("INSERT INTO Serials (Name) VALUES (?)", {std::to_string(n)});
  });
  struct Case {
    const char* name;
    std::function<void()> step;
    int most;  // rows the step may read, well below the 2000 of the list
  };
  // Shared by the cases, which run in order: the second and third act on the dynaset opened by the
  // first, and the last leaves a Serials recordset for the final check.
  std::unique_ptr<Recordset> rs;
  // clang-format off
  const std::vector<Case> cases = {
      {"a list nothing shows",
       [&] {
         rs = db->openTable("Cuts");
         rs->absolutePosition();
         rs->bof();
         rs = db->openDynaset("SELECT * FROM CUTS WHERE ORDER_NUM = 7 ORDER BY ORDER_DATE ASC");
         rs->eof();
       },
       2},
      {"the count and the first row", [&] { rs->recordCount(); rs->value("Num"); }, 300},
      {"the last row", [&] { rs->moveLast(); rs->value("Num"); }, 300},
      {"a seek on the key",
       [&] {
         rs = db->openTable("Serials");
         rs->setIndex("PrimaryKey");
         rs->seek(1500);
         rs->value("Name");
       },
       12},  // the index list, the found row
  };
  // clang-format on
  for (const auto& c : cases) EXPECT_LE(rowsRead(*db, c.step), c.most) << c.name;
  // AutoNum starts at 1 and Name was set to the loop number, so the row with key 1500 has Name
  // "1500".
  EXPECT_EQ(rs->value("Name"), Value("1500"));
}

// Opening reads nothing of the file: another station's lock is met at the first read.
TEST(Engine, OpeningReadsNothing) {
  // A short busy timeout makes the lock failure come quickly instead of waiting.
  Database::setBusyTimeout(100);
  TestDb t;
  auto db = Database::open(t.path());
  addLines(*db, 7, 3);
  Station other(t.path());
  ASSERT_EQ(other.exec("BEGIN EXCLUSIVE"), SQLITE_OK);
  // Both opens succeed under another station's exclusive lock, since they read nothing of the
  // file.
  auto table = db->openTable("Cuts");
  auto lines = db->openDynaset("SELECT * FROM Cuts WHERE Order_Num = ? ORDER BY Num", {Value(7)});
  // The first real read meets the lock; after the rollback the same recordsets read normally, so
  // the failed read left them usable.
  EXPECT_EQ(errorOf([&] { lines->recordCount(); }), err::CouldNotLock);
  other.exec("ROLLBACK");
  Database::setBusyTimeout(10000);
  EXPECT_EQ(lines->recordCount(), 3);
  EXPECT_EQ(table->value("Num"), Value(1));
}

// Reading the rows again while another station holds the file: the read fails, and the
// recordset keeps the rows and the row it stood on; once the lock is gone it reads them anew.
TEST(Engine, RequeryMeetingALockKeepsTheRows) {
  // Checks that a failed requery keeps the old keyset, position and current row.
  Database::setBusyTimeout(100);
  TestDb t;
  auto db = Database::open(t.path());
  addLines(*db, 7, 3);
  auto lines = db->openDynaset("SELECT * FROM Cuts WHERE Order_Num = 7 ORDER BY Num");
  lines->setAbsolutePosition(1);
  // The rowid at position 1, to compare after the failed requery.
  const std::int64_t second = lines->currentRowId();
  // Adds a fourth matching row, so a successful requery would count 4.
  addLines(*db, 7, 1);
  Station other(t.path());
  ASSERT_EQ(other.exec("BEGIN EXCLUSIVE"), SQLITE_OK);
  EXPECT_EQ(errorOf([&] { lines->requery(); }), err::CouldNotLock);
  EXPECT_EQ(lines->recordCount(), 3);
  EXPECT_EQ(lines->absolutePosition(), 1);
  EXPECT_EQ(lines->currentRowId(), second);
  other.exec("ROLLBACK");
  Database::setBusyTimeout(10000);
  lines->requery();
  EXPECT_EQ(lines->recordCount(), 4);
}

// A list longer than what is read at once: every position, move and write lands where the
// whole list read at once would put it, in whatever order the list runs.
TEST(Engine, LongListReadInParts) {
  TestDb t;
  auto db = Database::open(t.path());
  addLines(*db, 7, 1000);
  struct Case {
    const char* sql;  // empty: the table in rowid order
    bool descending;
  };
  // Ascending with a leading equal key, descending on a column, descending on an expression, and
  // the table in rowid order.
  for (const Case& c : {Case{"SELECT * FROM Cuts WHERE Order_Num = 7 ORDER BY Num DESC", true},
                        Case{"SELECT * FROM Cuts WHERE Order_Num = 7 ORDER BY Order_Num, Num asc", false},
                        Case{"SELECT * FROM Cuts WHERE Order_Num = 7 ORDER BY abs(Num) DESC", true}, Case{"", false}}) {
    SCOPED_TRACE(c.sql);
    // An empty SQL text picks the table recordset.
    auto rs = *c.sql ? db->openDynaset(c.sql) : db->openTable("Cuts");
    const int num = rs->fieldIndex("Num");
    // E.g. p = 999 expects Num 1 in a descending list and Num 1000 in an ascending one.
    auto expected = [&](int p) { return c.descending ? 1000 - p : p + 1; };
    // The positions probe both sides of 255/256, 511, 767/768 and both ends, visited out of order,
    // so each value must come from the right place whatever was read before.
    for (int p : {999, 0, 255, 256, 511, 700, 257, 767, 768}) EXPECT_EQ(rs->valueAt(p, num).toInt(), expected(p)) << p;
    rs->moveLast();
    rs->movePrevious();
    // moveLast then movePrevious stands at position 998: Num 2 descending, 999 ascending.
    EXPECT_EQ(rs->value("Num"), Value(expected(998)));
    EXPECT_EQ(rs->absolutePosition(), 998);
  }

  // In this descending list position p holds Num 1000 - p, so position 300 holds 700.
  auto rs = db->openDynaset("SELECT * FROM Cuts WHERE Order_Num = 7 ORDER BY Num DESC");
  auto numAt = [&](int p) { return rs->valueAt(p, rs->fieldIndex("Num")).toInt(); };
  rs->setAbsolutePosition(300);
  rs->deleteCurrent();
  rs->moveNext();
  // Deleting 700 and moving on reaches 699, which was at position 301.
  EXPECT_EQ(rs->value("Num"), Value(1000 - 301));
  // After the delete every later row sits one place earlier, so position 600 holds what was at
  // 601: Num 399.
  EXPECT_EQ(numAt(600), 1000 - 601);  // a part not read before the delete
  EXPECT_EQ(numAt(998), 1);           // the last part, read from the end
  EXPECT_EQ(numAt(400), 1000 - 401);
  rs->addNew();
  // An added row goes to the end of the keyset whatever its sort key; the count returns to 1000
  // (999 + 1).
  rs->setValue("Num", 5000);  // first in the list's order, yet added at its end
  rs->setValue("Order_Num", 7);
  rs->update();
  EXPECT_EQ(rs->recordCount(), 1000);
  rs->moveLast();
  EXPECT_EQ(rs->value("Num"), Value(5000));
  rs->requery();
  EXPECT_EQ(rs->value("Num"), Value(5000));
}

// A seek finds its row with one lookup; the position it then stands on is the row's place
// in the index's order, Nulls first.
TEST(Engine, SeekPositionFollowsTheIndexOrder) {
  // Numbers 5, Null, 3, Null, 9, 7 sorted by the key give Null, Null, 3, 5, 7, 9.
  TestDb t;
  auto db = Database::open(t.path());
  for (const Value& n : {Value(5), Value(), Value(3), Value(), Value(9), Value(7)})
    db->execute("INSERT INTO Orders (Number) VALUES (?)", {n});
  const std::vector<std::int64_t> order = {0, 0, 3, 5, 7, 9};  // Null reads as 0 here
  auto rs = db->openTable("Orders");
  rs->setIndex("PrimaryKey");
  // Seeks 3, 5, 7 and 9 should stand at positions 2 to 5, each moveNext reaching the next key in
  // index order.
  for (int p = 2; p < 6; ++p) {
    rs->seek(order[static_cast<std::size_t>(p)]);
    EXPECT_EQ(rs->absolutePosition(), p);
    if (p < 5) {
      rs->moveNext();
      EXPECT_EQ(rs->value("Number"), Value(order[static_cast<std::size_t>(p + 1)]));
    }
  }
  // From 7, moving back reaches 5, its neighbour in the index rather than in rowid order.
  rs->seek(7);
  rs->movePrevious();
  EXPECT_EQ(rs->value("Number"), Value(5));
  rs->seek(4);
  // A key that is not there sets noMatch and leaves the cursor at eof.
  EXPECT_TRUE(rs->noMatch());
  EXPECT_TRUE(rs->eof());
}

// ---------------------------------------------------------------------------------------------
// Add, edit, AutoNumber.

TEST(Engine, AddNewAssignsAutoNumberAndKeepsPosition) {
  // Serials' AutoNum is assigned by the engine; setting it raises FieldNotUpdatable even during
  // addNew.
  TestDb t;
  auto db = Database::open(t.path());
  auto rs = db->openTable("Serials");
  rs->addNew();
  EXPECT_EQ(errorOf([&] { rs->setValue("AutoNum", 5); }), err::FieldNotUpdatable);
  rs->setValue("Name", "first");
  // Text "-1.50" is converted into the Double column and reads back as -1.5.
  rs->setValue("Mashkof_W", "-1.50");
  rs->update();
  // The empty table was at bof before the add, and update does not move to the new row.
  EXPECT_TRUE(rs->bof());  // the position stays where it was
  rs->moveFirst();
  EXPECT_EQ(rs->value("AutoNum"), Value(1));
  EXPECT_EQ(rs->value("Mashkof_W"), Value(-1.5));
  EXPECT_TRUE(rs->value("Nativ_Num").isNull());

  rs->addNew();
  rs->setValue("Name", "second");
  // During addNew, value reads the pending new row: AutoNum is Null until stored, Name is what was
  // set.
  EXPECT_TRUE(rs->value("AutoNum").isNull());
  EXPECT_EQ(rs->value("Name"), Value("second"));
  rs->update();
  // After update the cursor is back on the row it stood on before addNew.
  EXPECT_EQ(rs->value("Name"), Value("first"));
  EXPECT_EQ(rs->recordCount(), 2);
  rs->moveLast();
  EXPECT_EQ(rs->value("AutoNum"), Value(2));
  EXPECT_EQ(rs->value("Name"), Value("second"));

  // Numbers of deleted rows are not given again.
  rs->deleteCurrent();
  rs->addNew();
  rs->update();
  rs->moveLast();
  EXPECT_EQ(rs->value("AutoNum"), Value(3));
}

// A row added to a list whose rows were never counted, sorting before the current row: the
// current row, the count and the last row agree whichever is asked for first.
TEST(Engine, AddNewOnAnUncountedListKeepsItsPromise) {
  // Orders 3 and 5 exist; each run adds order 1, which sorts first yet is appended to the keyset
  // after 5.
  TestDb t;
  auto db = Database::open(t.path());
  addOrder(*db, 3);
  addOrder(*db, 5);
  struct Case {
    const char* name;
    std::function<std::vector<std::int64_t>(Recordset&)> after;  // what the calls show, in their order
    std::vector<std::int64_t> expected;
  };
  // Reads the current row's Number, throwing as value does when there is no current row.
  auto number = [](Recordset& rs) { return rs.value("Number").toInt(); };
  // clang-format off
  const std::vector<Case> cases = {
      {"count, current, last",
       [&](Recordset& rs) {
         // Trace: the count is 3, the cursor still on order 3 where it opened, and the last row is
         // the added order 1.
         const std::int64_t n = rs.recordCount(), c = number(rs);
         rs.moveLast();
         return std::vector<std::int64_t>{n, c, number(rs)};
       },
       {3, 3, 1}},
      {"current, count, current",
       [&](Recordset& rs) {
         // Asking the count between two reads does not move the cursor.
         const std::int64_t c = number(rs), n = rs.recordCount();
         return std::vector<std::int64_t>{c, n, number(rs)};
       },
       {3, 3, 3}},
      {"last, count",
       [&](Recordset& rs) {
         rs.moveLast();
         const std::int64_t l = number(rs);
         return std::vector<std::int64_t>{l, rs.recordCount()};
       },
       {1, 3}},
      {"next, next",
       [&](Recordset& rs) {
         // From order 3 the next rows are 5 then 1, as the keyset holds them.
         rs.moveNext();
         const std::int64_t a = number(rs);
         rs.moveNext();
         return std::vector<std::int64_t>{a, number(rs)};
       },
       {5, 1}},
  };
  // clang-format on
  for (const auto& c : cases) {
    // Runs each case with the current row read before the add and without, so both paths must give
    // the same answers.
    for (const bool lookedAt : {true, false}) {  // the current row read before the add, or not
      // Removes the order 1 added by the previous run so that every run starts from 3 and 5.
      db->execute("DELETE FROM Orders WHERE Number = 1");
      auto rs = db->openDynaset("SELECT * FROM Orders ORDER BY Number");
      if (lookedAt) {
        ASSERT_EQ(number(*rs), 3) << c.name;
      }
      rs->addNew();
      rs->setValue("Number", 1);
      rs->update();
      EXPECT_EQ(c.after(*rs), c.expected) << c.name << (lookedAt ? "" : ", nothing read before");
    }
  }
}

TEST(Engine, EditUpdateAndCancel) {
  TestDb t;
  auto db = Database::open(t.path());
  addOrder(*db, 1);
  addOrder(*db, 2);
  // Lowercase SQL keywords and names are accepted.
  auto rs = db->openDynaset("select * from orders where number = 2");
  EXPECT_FALSE(rs->isTable());
  // update, setValue and cancelUpdate without edit or addNew all raise UpdateWithoutEdit.
  EXPECT_EQ(errorOf([&] { rs->update(); }), err::UpdateWithoutEdit);
  EXPECT_EQ(errorOf([&] { rs->setValue("Open_Close", true); }), err::UpdateWithoutEdit);
  EXPECT_EQ(errorOf([&] { rs->cancelUpdate(); }), err::UpdateWithoutEdit);
  rs->edit();
  EXPECT_TRUE(rs->editing());
  rs->setValue("Open_Close", true);
  rs->setValue("CustomerName", "Dana");
  EXPECT_EQ(rs->value("Open_Close"), Value(true));
  rs->cancelUpdate();
  // cancelUpdate brings back the stored value.
  EXPECT_EQ(rs->value("Open_Close"), Value(false));
  rs->edit();
  rs->setValue("Open_Close", true);
  // Setting Value() stores SQL NULL in a text column.
  rs->setValue("CustomerName", Value());
  rs->update();
  EXPECT_FALSE(rs->editing());
  EXPECT_EQ(rs->value("Open_Close"), Value(true));
  // Order 1 was inserted without Open_Close, so its file value stays NULL though a recordset reads
  // it as false; order 2 was written and holds 1.
  EXPECT_EQ(quoted(*db, "SELECT group_concat(quote(Open_Close) || quote(CustomerName)) FROM Orders"), "NULLNULL,1NULL");

  // A row deleted by another station between Edit and Update.
  rs->edit();
  rs->setValue("CustomerTel", "123");
  // Deleted through the same handle but outside the recordset, which learns of it only at update.
  db->execute("DELETE FROM Orders WHERE Number = 2");
  EXPECT_EQ(errorOf([&] { rs->update(); }), err::RecordDeleted);
}

// ---------------------------------------------------------------------------------------------
// Indexes and seek.

TEST(Engine, IndexOrderAndSeek) {
  // Without an index the table runs in rowid order, 3, 1, 2, and seek has no index to use.
  TestDb t;
  auto db = Database::open(t.path());
  for (int n : {3, 1, 2}) addOrder(*db, n);
  auto rs = db->openTable("Orders");
  EXPECT_EQ(column(*rs, "Number"), (std::vector<std::int64_t>{3, 1, 2}));
  EXPECT_EQ(errorOf([&] { rs->seek(1); }), err::NoCurrentIndex);
  // The name comes from the table definition, whose first index on Orders is PrimaryKey.
  rs->setIndex(db->tableDef("Orders").indexes().at(0).name);
  EXPECT_EQ(rs->index(), "PrimaryKey");
  EXPECT_EQ(column(*rs, "Number"), (std::vector<std::int64_t>{1, 2, 3}));
  rs->moveLast();
  EXPECT_EQ(rs->value("Number"), Value(3));

  rs->seek(2);
  EXPECT_FALSE(rs->noMatch());
  EXPECT_EQ(rs->value("Number"), Value(2));
  EXPECT_EQ(rs->absolutePosition(), 1);
  // A text key "3" finds the numeric 3.
  rs->seek("3");
  EXPECT_EQ(rs->value("Number"), Value(3));
  rs->seek(9);
  EXPECT_TRUE(rs->noMatch());
  // A failed seek leaves no current row: position -1, and reading raises NoCurrentRecord.
  EXPECT_EQ(rs->absolutePosition(), -1);
  EXPECT_EQ(errorOf([&] { rs->value("Number"); }), err::NoCurrentRecord);

  // A row added since the recordset opened is found too.
  addOrder(*db, 5);
  // The seek finds a row inserted after the recordset was opened.
  rs->seek(5);
  EXPECT_FALSE(rs->noMatch());
  EXPECT_EQ(rs->value("Number"), Value(5));

  EXPECT_EQ(errorOf([&] { rs->setIndex("NoSuchIndex"); }), err::ItemNotFound);
  auto dyn = db->openDynaset("SELECT * FROM Orders");
  // seek and setIndex work only on table recordsets; on a dynaset they raise NotSupported.
  EXPECT_EQ(errorOf([&] { dyn->seek(1); }), err::NotSupported);
  EXPECT_EQ(errorOf([&] { dyn->setIndex("PrimaryKey"); }), err::NotSupported);
}

TEST(Engine, SeekOnAutoNumberKey) {
  TestDb t;
  auto db = Database::open(t.path());
  for (const char* name : {"a", "b", "c"}) db->execute("INSERT INTO Serials (Name) VALUES (?)", {name});
  auto rs = db->openTable("Serials");
  rs->setIndex("PrimaryKey");
  // A 16-bit key still matches the Long AutoNum 2, whose row is "b".
  rs->seek(std::int16_t{2});
  ASSERT_FALSE(rs->noMatch());
  EXPECT_EQ(rs->value("Name"), Value("b"));
  // AutoNum starts at 1, so key 0 finds nothing.
  rs->seek(0);
  EXPECT_TRUE(rs->noMatch());
}

// ---------------------------------------------------------------------------------------------
// Dynasets.

TEST(Engine, DynasetOrderWhereAndColumns) {
  // Five lines of order 5 on two dates plus one line of order 6.
  TestDb t;
  auto db = Database::open(t.path());
  // Lines of order 5 with equal dates keep the order in which they were added.
  // clang-format off
  const char* rows[][2] = {{"1", "2024-01-02"}, {"2", "2024-01-01"}, {"3", "2024-01-02"},
                           {"4", "2024-01-01"}, {"5", "2024-01-02"}};
  // Num is bound as text and converted to the column's numeric type on insert.
  for (auto& r : rows)
    db->execute("INSERT INTO Cuts (Num, Order_Num, Order_Date) VALUES (?, 5, ?)", {Value(r[0]), Value(r[1])});
  db->execute("INSERT INTO Cuts (Num, Order_Num, Order_Date) VALUES (9, 6, '2023-01-01')");
  // clang-format on

  auto rs = db->openDynaset("SELECT * FROM CUTS WHERE ORDER_NUM = 5 ORDER BY ORDER_DATE ASC");
  EXPECT_EQ(rs->tableName(), "Cuts");
  EXPECT_EQ(rs->recordCount(), 5);
  EXPECT_EQ(column(*rs, "NUM"), (std::vector<std::int64_t>{2, 4, 1, 3, 5}));
  ASSERT_EQ(rs->fields().size(), 39u);
  EXPECT_EQ(rs->fields()[0].name, "Num");
  EXPECT_EQ(rs->fields()[2].name, "MyWidth");
  EXPECT_EQ(rs->fields()[38].name, "Order_Date");
  EXPECT_EQ(rs->fields()[1].size, 50);

  EXPECT_EQ(column(*db->openDynaset("SELECT * FROM Cuts WHERE ORDER_NUM = 5 ORDER BY NUM DESC;"), "Num"),
            (std::vector<std::int64_t>{5, 4, 3, 2, 1}));
  EXPECT_EQ(db->openDynaset("SELECT * FROM Cuts")->recordCount(), 6);
  EXPECT_EQ(db->openDynaset("  select  *  from  [Cuts]  where (Num > 3) and Name is null order by Num")->recordCount(),
            3);
  auto bound = db->openDynaset("SELECT * FROM Cuts WHERE Order_Num = ? ORDER BY Num", {6});
  EXPECT_EQ(column(*bound, "Num"), (std::vector<std::int64_t>{9}));
  auto none = db->openDynaset("SELECT * FROM Cuts WHERE ORDER_NUM = 77 ORDER BY ORDER_DATE ASC");
  EXPECT_EQ(none->recordCount(), 0);
  EXPECT_TRUE(none->bof() && none->eof());

  // Statements the dynaset parser refuses: only SELECT * from one table with an optional WHERE and
  // ORDER BY passes.
  struct Bad {
    const char* sql;
    int error;
    // clang-format off
  } bad[] = {
      {"SELECT Num FROM Cuts", err::SyntaxError},
      {"SELECT * FROM Cuts GROUP BY Num", err::SyntaxError},
      {"SELECT * FROM Cuts WHERE", err::SyntaxError},
      {"SELECT * FROM Cuts WHERE Num = = 1", err::SyntaxError},
      {"SELECT * FROM Cuts; DELETE FROM Cuts", err::SyntaxError},
      {"SELECT * FROM NoTable", err::InputTableNotFound},
      {"SELECT * FROM Cuts WHERE NoColumn = 1", err::ItemNotFound},
  };
  // clang-format on
  for (const auto& b : bad) {
    SCOPED_TRACE(b.sql);
    EXPECT_EQ(errorOf([&] { db->openDynaset(b.sql); }), b.error);
    // readRows refuses the same statements with the same numbers as openDynaset.
    EXPECT_EQ(errorOf([&] { db->readRows(b.sql); }), b.error);
  }
  // Still six rows, so the DELETE after the semicolon never ran.
  EXPECT_EQ(db->scalar("SELECT count(*) FROM Cuts"), Value(6));

  // The same rows read at once: in the dynaset's order, values as a recordset gives them.
  const auto read = db->readRows("SELECT * FROM CUTS WHERE ORDER_NUM = ? ORDER BY ORDER_DATE ASC", {5});
  ASSERT_EQ(read.fields.size(), 39u);
  std::vector<std::int64_t> nums;
  for (const auto& row : read.values) nums.push_back(row[0].toInt());
  EXPECT_EQ(nums, (std::vector<std::int64_t>{2, 4, 1, 3, 5}));
  // Index 38 is Order_Date, read as a Date; index 2 is MyWidth, never set and Null.
  EXPECT_EQ(read.values[0][38], Value(Date{2024, 1, 1}));
  EXPECT_EQ(read.values[0][2], Value());
}

TEST(Engine, UnknownTables) {
  TestDb t;
  auto db = Database::open(t.path());
  // An unknown table raises InputTableNotFound when opened but ItemNotFound from tableDef;
  // SQLite's own sqlite_sequence is not listed as a table.
  EXPECT_EQ(errorOf([&] { db->openTable("NoTable"); }), err::InputTableNotFound);
  EXPECT_EQ(errorOf([&] { db->tableDef("NoTable"); }), err::ItemNotFound);
  EXPECT_EQ(errorOf([&] { db->tableDef("sqlite_sequence"); }), err::ItemNotFound);
}

// ---------------------------------------------------------------------------------------------
// Table definitions.

TEST(Engine, TableDefinitions) {
  TestDb t;
  auto db = Database::open(t.path());
  // Table names come in schema order.
  EXPECT_EQ(db->tableNames(),
            (std::vector<std::string>{"Orders", "Cuts", "Serials", "MashkofKind", "KanafKind", "GlassKind",
                                      "ReshetKind", "MashkofColor", "KanafColor", "GlassColor", "ReshetColor"}));
  auto orders = db->tableDef("ORDERS");
  EXPECT_EQ(orders.name(), "Orders");
  EXPECT_TRUE(orders.updatable());
  auto f = orders.fields();
  ASSERT_EQ(f.size(), 6u);
  EXPECT_EQ(f[0].type, FieldType::Long);
  EXPECT_EQ(f[1].type, FieldType::Date);
  EXPECT_EQ(f[2].type, FieldType::Boolean);
  EXPECT_EQ(f[5].type, FieldType::Text);
  EXPECT_EQ(f[5].size, 20);
  auto cuts = db->tableDef("Cuts").fields();
  EXPECT_EQ(cuts[14].type, FieldType::Byte);
  EXPECT_EQ(cuts[2].type, FieldType::Double);
  auto serials = db->tableDef("Serials").fields();
  EXPECT_TRUE(serials[0].autoNumber);
  EXPECT_EQ(serials[0].type, FieldType::Long);
  EXPECT_FALSE(serials[1].autoNumber);

  auto idx = orders.indexes();
  ASSERT_EQ(idx.size(), 1u);
  EXPECT_EQ(idx[0].name, "PrimaryKey");
  EXPECT_EQ(idx[0].columns, (std::vector<std::string>{"Number"}));
  EXPECT_TRUE(idx[0].unique);
  EXPECT_EQ(db->tableDef("Serials").indexes().at(0).name, "PrimaryKey");
  EXPECT_EQ(db->tableDef("Serials").indexes().at(0).columns, (std::vector<std::string>{"AutoNum"}));
  EXPECT_EQ(db->tableDef("Cuts").indexes().at(0).name, "Cuts_Order_Date");
  EXPECT_TRUE(db->tableDef("GlassKind").indexes().at(0).unique);

  // A Text field given size 0 is created with size 255, as ef[0] shows after A is deleted.
  db->createTable("Extra", {{"A", FieldType::Long}, {"B", FieldType::Text, 0}});
  EXPECT_EQ(db->tableNames().back(), "Extra");
  auto extra = db->tableDef("extra");
  extra.appendField({"C", FieldType::Text, 30});
  extra.appendField({"D", FieldType::Boolean});
  extra.appendField({"E", FieldType::Double});
  extra.appendField({"F", FieldType::Byte});
  extra.appendField({"G", FieldType::Date});
  // Field names clash case-insensitively, so "c" is refused beside "C".
  EXPECT_EQ(errorOf([&] { extra.appendField({"c", FieldType::Long}); }), err::FieldExists);
  extra.deleteField("a");
  // The delete of "a" matched "A"; a second delete finds nothing.
  EXPECT_EQ(errorOf([&] { extra.deleteField("A"); }), err::ItemNotFound);
  auto ef = extra.fields();
  ASSERT_EQ(ef.size(), 6u);
  EXPECT_EQ(ef[0].name, "B");
  EXPECT_EQ(ef[0].size, 255);
  EXPECT_EQ(ef[1].size, 30);
  EXPECT_EQ(ef[2].type, FieldType::Boolean);
  EXPECT_EQ(ef[3].type, FieldType::Double);
  EXPECT_EQ(ef[4].type, FieldType::Byte);
  EXPECT_EQ(ef[5].type, FieldType::Date);
  EXPECT_EQ(extra.fieldCount(), 6);
  EXPECT_TRUE(extra.indexes().empty());

  // Table names clash case-insensitively too; a table with no fields is refused, and a column used
  // by an index cannot be deleted.
  EXPECT_EQ(errorOf([&] { db->createTable("orders", {{"X", FieldType::Long}}); }), err::TableExists);
  EXPECT_EQ(errorOf([&] { db->createTable("Empty", {}); }), err::NoFieldDefined);
  EXPECT_EQ(errorOf([&] { db->tableDef("Cuts").deleteField("Order_Num"); }), err::FieldInIndex);
}

// The start-up check's way of making Orders: a table with one temporary column, the column
// deleted, the six columns appended.
TEST(Engine, TableWithItsOnlyColumnDeleted) {
  TestDb t;
  // The start-up path needs Orders missing; Old holds a row so that appended columns meet existing
  // data.
  t.exec("DROP TABLE Orders; CREATE TABLE Old (X LONG); INSERT INTO Old VALUES (1);");
  auto db = Database::open(t.path());
  db->createTable("Orders", {{"SAMPLE", FieldType::Text}});
  auto def = db->tableDef("Orders");
  def.deleteField("SAMPLE");
  // A table may have no fields between the delete and the appends.
  EXPECT_EQ(def.fieldCount(), 0);
  def.appendField({"Number", FieldType::Long});
  def.appendField({"Order_Date", FieldType::Date});
  def.appendField({"Open_Close", FieldType::Boolean});
  def.appendField({"CustomerName", FieldType::Text, 50});
  std::vector<std::string> names;
  for (const auto& f : def.fields()) names.push_back(f.name);
  EXPECT_EQ(names, (std::vector<std::string>{"Number", "Order_Date", "Open_Close", "CustomerName"}));
  // The file's own column list agrees with the definition: four columns, the temporary one gone.
  EXPECT_EQ(db->scalar("SELECT count(*) FROM pragma_table_info('Orders')"), Value(4));

  // Existing rows read an appended Boolean column as false.
  EXPECT_EQ(db->openTable("Old")->fields().size(), 1u);
  auto old = db->tableDef("Old");
  old.appendField({"Flag", FieldType::Boolean});
  old.appendField({"Note", FieldType::Text, 10});
  auto rs = db->openTable("Old");
  EXPECT_EQ(rs->fields().size(), 3u);
  // Existing rows read the new Boolean as false and the new text as Null.
  EXPECT_EQ(rs->value("Flag"), Value(false));
  EXPECT_TRUE(rs->value("Note").isNull());
  EXPECT_EQ(rs->value("X"), Value(1));
}

TEST(Engine, ReadOnlyHandle) {
  TestDb t;
  auto db = Database::openReadOnly(t.path());
  EXPECT_FALSE(db->tableDef("Orders").updatable());
  auto rs = db->openTable("Orders");
  // addNew and setValue are accepted on a read-only handle; the refusal comes when the row is
  // written.
  rs->addNew();
  rs->setValue("Number", 1);
  EXPECT_EQ(errorOf([&] { rs->update(); }), err::NotUpdatable);
  EXPECT_EQ(errorOf([&] { db->execute("DELETE FROM Orders"); }), err::NotUpdatable);
}

// ---------------------------------------------------------------------------------------------
// Opening: every failure gets its number.

class OpenErrors : public ::testing::Test {
 protected:
  // A short wait makes lock failures quick; TearDown sets the usual 10000 back for later tests.
  void SetUp() override { Database::setBusyTimeout(200); }
  void TearDown() override { Database::setBusyTimeout(10000); }
  TestDb t;
};

// Each way a path can fail gets its own number, and the description names the path.
TEST_F(OpenErrors, NumbersNameTheFile) {
  {
    // The file is closed at the end of the block, so its text is on disk before open reads it.
    std::ofstream junk(t.dir() + "/junk.mdb");
    junk << "This is a text file and no database at all; it is long enough to hold a header.\n";
  }
  struct Case {
    std::string path;
    int error;
    // clang-format off
  } cases[] = {
      {t.dir() + "/missing.mdb", err::FileNotFound},
      {t.dir() + "/no/such/folder.mdb", err::InvalidPath},
      {"", err::InvalidPath},
      {t.path() + "/inside.mdb", err::InvalidPath},  // a file used as a folder
      {t.dir(), err::InvalidPath},                    // a folder given as the file
      {t.dir() + "/junk.mdb", err::NotADatabase},
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    try {
      Database::open(c.path);
      ADD_FAILURE() << "opened";
    } catch (const EngineError& e) {
      EXPECT_EQ(e.number(), c.error);
      EXPECT_NE(e.description().find(c.path), std::string::npos) << e.description();
    }
    // Opening read-only raises the same numbers as opening for writing.
    EXPECT_EQ(errorOf([&] { Database::openReadOnly(c.path); }), c.error);
  }
  // Opening a missing file does not create it.
  EXPECT_FALSE(std::filesystem::exists(t.dir() + "/missing.mdb"));  // never created
}

// An exclusive lock refuses a new open (DatabaseLocked) and every read or write on an open handle
// (CouldNotLock).
TEST_F(OpenErrors, LockedByAnotherStation) {
  auto db = Database::open(t.path());
  addOrder(*db, 1);
  auto rs = db->openTable("Orders");
  {
    Station other(t.path());
    ASSERT_EQ(other.exec("BEGIN EXCLUSIVE"), SQLITE_OK);
    EXPECT_EQ(errorOf([&] { Database::open(t.path()); }), err::DatabaseLocked);
    EXPECT_EQ(errorOf([&] { rs->requery(); }), err::CouldNotLock);
    // The row was never read before the lock, so this is the first read and meets it.
    EXPECT_EQ(errorOf([&] { rs->value("Number"); }), err::CouldNotLock);
    EXPECT_EQ(errorOf([&] { db->execute("DELETE FROM Orders"); }), err::CouldNotLock);
    other.exec("ROLLBACK");
  }
  {
    // A writer holding its write lock: reading goes on, writing waits and then fails.
    Station other(t.path());
    // BEGIN IMMEDIATE takes the write lock and leaves reading open.
    ASSERT_EQ(other.exec("BEGIN IMMEDIATE; INSERT INTO Orders (Number) VALUES (2)"), SQLITE_OK);
    auto second = Database::open(t.path());
    // The other station's insert is not committed, so a reader still counts one order.
    EXPECT_EQ(second->openTable("Orders")->recordCount(), 1);
    rs->edit();
    rs->setValue("CustomerName", "x");
    try {
      rs->update();
      ADD_FAILURE() << "written under another station's lock";
    } catch (const EngineError& e) {
      EXPECT_EQ(e.number(), err::CouldNotLock);
      EXPECT_NE(e.description().find("Orders"), std::string::npos) << e.description();
    }
    // Even an empty immediate transaction needs the write lock and fails.
    EXPECT_EQ(errorOf([&] { db->immediate([] {}); }), err::CouldNotLock);
    other.exec("COMMIT");
  }
  // The failed update left the edit pending; once the lock is gone the same update stores it.
  rs->update();  // still pending: written once the lock is gone
  EXPECT_EQ(db->scalar("SELECT CustomerName FROM Orders WHERE Number = 1"), Value("x"));
}

// A lock held for a moment is waited for, at open and on writing.
TEST_F(OpenErrors, ShortLocksAreWaitedFor) {
  // The 5000 ms wait is longer than the 300 ms the lock is held, so open and insert wait instead
  // of failing.
  Database::setBusyTimeout(5000);
  auto db = Database::open(t.path());
  int number = 0;
  for (const char* lock : {"BEGIN EXCLUSIVE", "BEGIN IMMEDIATE"}) {
    SCOPED_TRACE(lock);
    Station other(t.path());
    ASSERT_EQ(other.exec(lock), SQLITE_OK);
    // The thread captures other by reference and is joined before other leaves scope at the end of
    // the iteration.
    std::thread release([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      other.exec("COMMIT");
    });
    EXPECT_NO_THROW({
      auto second = Database::open(t.path());
      addOrder(*second, ++number);
    });
    // Joining here also ensures the commit is done before the next lock kind is tried.
    release.join();
  }
  // One order was added under each of the two lock kinds.
  EXPECT_EQ(db->scalar("SELECT count(*) FROM Orders"), Value(2));
}

TEST_F(OpenErrors, DiskFull) {
  auto db = Database::open(t.path());
  // The file may grow only two pages beyond its present size, so inserts fill it quickly.
  int pages = static_cast<int>(db->scalar("PRAGMA page_count").toInt());
  db->execute("PRAGMA max_page_count = " + std::to_string(pages + 2));
  auto rs = db->openTable("Cuts");
  int error = 0;
  // Stops at the first error; the 10000 cap ends the loop if none ever comes.
  for (int i = 0; i < 10000 && !error; ++i) {
    error = errorOf([&] {
      rs->addNew();
      rs->setValue("Name", std::string(50, 'n'));
      rs->setValue("Rem", std::string(50, 'r'));
      rs->update();
    });
  }
  EXPECT_EQ(error, err::DiskFull);
}

// A file left in WAL mode is switched back to rollback journal on open, with synchronous at 2.
TEST(Engine, WalFileIsSetBackToRollbackJournal) {
  TestDb t;
  t.exec("PRAGMA journal_mode=WAL");
  {
    auto db = Database::open(t.path());
    EXPECT_EQ(db->scalar("PRAGMA journal_mode"), Value("delete"));
    EXPECT_EQ(db->scalar("PRAGMA synchronous"), Value(2));
  }
  // After the handle closes no WAL file remains beside the database.
  EXPECT_FALSE(std::filesystem::exists(t.path() + "-wal"));
}

// Each open gets its own SQLite handle; closing one ends its recordsets with ObjectClosed and
// leaves the other handle working.
TEST(Engine, EveryOpenIsANewHandle) {
  TestDb t;
  auto a = Database::open(t.path());
  auto b = Database::open(t.path());
  EXPECT_NE(rawHandle(*a), rawHandle(*b));
  auto rs = a->openTable("Orders");
  a->close();
  EXPECT_FALSE(a->isOpen());
  EXPECT_EQ(errorOf([&] { rs->moveFirst(); }), err::ObjectClosed);
  EXPECT_EQ(errorOf([&] { a->scalar("SELECT 1"); }), err::ObjectClosed);
  EXPECT_EQ(b->scalar("SELECT 1"), Value(1));
}

// ---------------------------------------------------------------------------------------------
// Statements and transactions.

TEST(Engine, StatementsBindTheirParameters) {
  TestDb t;
  auto db = Database::open(t.path());
  // Quotes and SQL text inside a bound value are stored as text and never run.
  const std::string name = "O'Brien\"; DROP TABLE Orders; --";
  // execute returns the number of rows changed.
  EXPECT_EQ(db->execute("INSERT INTO Orders (Number, CustomerName, Order_Date) VALUES (?, ?, ?)",
                        {1, name, Date{2024, 6, 1}}),
            1);
  EXPECT_EQ(db->scalar("SELECT CustomerName FROM Orders WHERE Order_Date = ?", {Date{2024, 6, 1}}), Value(name));
  EXPECT_TRUE(db->scalar("SELECT Number FROM Orders WHERE Number = ?", {2}).isNull());
  EXPECT_EQ(db->scalar("SELECT 2.5"), Value(2.5));
  EXPECT_EQ(db->execute("UPDATE Orders SET Number = Number + 1"), 1);
  // A statement with a parameter and no value for it raises Generic.
  EXPECT_EQ(errorOf([&] { db->scalar("SELECT ?", {}); }), err::Generic);
  EXPECT_EQ(errorOf([&] { db->execute("SELEC 1"); }), err::SyntaxError);
}

// A nested immediate joins the outer transaction; an exception in the inner one rolls back the
// outer too, and the exception reaches the caller.
TEST(Engine, ImmediateCommitsRollsBackAndNests) {
  TestDb t;
  auto db = Database::open(t.path());
  db->immediate([&] {
    EXPECT_TRUE(db->inTransaction());
    addOrder(*db, 1);
    db->immediate([&] { addOrder(*db, 2); });
  });
  EXPECT_FALSE(db->inTransaction());
  EXPECT_THROW(db->immediate([&] {
    addOrder(*db, 3);
    db->immediate([&] {
      addOrder(*db, 4);
      throw std::runtime_error("stop");
    });
  }),
               std::runtime_error);
  EXPECT_FALSE(db->inTransaction());
  // Only orders 1 and 2 from the committed block remain; 3 and 4 were rolled back together.
  EXPECT_EQ(db->scalar("SELECT group_concat(Number) FROM Orders"), Value("1,2"));
}

// ---------------------------------------------------------------------------------------------
// Notices of stored writes.

// Each stored write is told once per table it changed, naming the handle that wrote it by an
// identity that no later handle takes, even one opened after it was released.
TEST(Engine, WriteNoticesNameTheirWriter) {
  // Twenty handles, each opened and released in turn, must all have distinct ids, and a handle
  // opened after them takes none of those ids.
  TestDb t;
  std::vector<Database::WriteNotice> told;
  const int key = Database::addWriteObserver([&](const Database::WriteNotice& n) { told.push_back(n); });
  std::vector<std::uint64_t> ids;
  for (int i = 0; i < 20; ++i) {
    auto db = Database::open(t.path());
    ids.push_back(db->id());
  }
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end());

  auto db = Database::open(t.path());
  EXPECT_TRUE(std::find(ids.begin(), ids.end(), db->id()) == ids.end());
  // writesTold counts commits, with or without observers.
  const std::uint64_t before = Database::writesTold();
  // One transaction writing two tables gives two notices, in the order the tables were first
  // written, sharing one sequence number.
  db->immediate([&] {
    addOrder(*db, 1);
    db->execute("INSERT INTO GlassKind (Name) VALUES ('שקוף')");
  });
  // A read commits nothing and tells nothing.
  db->scalar("SELECT count(*) FROM Orders");  // a read tells nothing
  Database::removeWriteObserver(key);
  // Written after the observer was removed: counted by writesTold, not heard by the observer.
  addOrder(*db, 2);
  ASSERT_EQ(told.size(), 2u);
  for (const auto& n : told) {
    EXPECT_EQ(n.writer, db->id());
    EXPECT_EQ(n.path, t.path());
    EXPECT_EQ(n.sequence, before + 1);  // one commit, one count
  }
  EXPECT_EQ(told[0].table + "," + told[1].table, "Orders,GlassKind");
  EXPECT_EQ(Database::writesTold(), before + 2);
}

// A write on another thread: removing the observer while it is being told waits
// for that call to end, and no call comes after the removal.
TEST(Engine, RemovingAnObserverWaitsForTheCallInFlight) {
  // The observer sleeps 200 ms inside its call, so removal very likely comes while the call runs.
  TestDb t;
  std::atomic<bool> inCall{false};
  std::atomic<int> calls{0};
  const int key = Database::addWriteObserver([&](const Database::WriteNotice&) {
    inCall = true;
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    ++calls;
    inCall = false;
  });
  std::atomic<bool> removed{false};
  // The writer's second insert waits until removal is done, so any call for it would come after
  // the removal.
  std::thread writer([&] {
    auto db = Database::open(t.path());
    addOrder(*db, 1);
    while (!removed) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    addOrder(*db, 2);
  });
  while (!inCall) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  // Returns only after the running call ends, so inCall is already false and one call is counted.
  Database::removeWriteObserver(key);
  EXPECT_FALSE(inCall);
  EXPECT_EQ(calls, 1);
  removed = true;
  writer.join();
  // The second write came after the removal and was not told.
  EXPECT_EQ(calls, 1);
}

// Whether a file is in WAL is read from its header: also while another station holds
// it locked, when the question cannot be asked of the engine.
TEST(Engine, WalIsToldByTheFileHeader) {
  // A missing file reads as not WAL rather than raising an error.
  TestDb t;
  EXPECT_FALSE(Database::fileInWal(t.path()));
  EXPECT_FALSE(Database::fileInWal(t.path() + ".missing"));
  {
    Station other(t.path());
    // An exclusive lock with a pending write; the header still says rollback journal.
    ASSERT_EQ(other.exec("BEGIN EXCLUSIVE; UPDATE Orders SET Number = Number;"), SQLITE_OK);
    EXPECT_FALSE(Database::fileInWal(t.path()));
  }
  Station walUser(t.path());
  ASSERT_EQ(walUser.exec("PRAGMA journal_mode=WAL; SELECT count(*) FROM Orders;"), SQLITE_OK);
  EXPECT_TRUE(Database::fileInWal(t.path()));
}
