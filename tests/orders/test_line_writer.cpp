// Writing order lines: the values of a new Cuts row, the line numbers, deleting
// and renumbering, the customer details, and several stations at once.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <set>

#include "../store/RowsRead.h"
#include "../store/TestDb.h"
#include "orders/LineWriter.h"

using namespace tarvex;
using namespace tarvex::orders;
using store::Value;

namespace {

// The empty third colour stands for a list showing no text, which newLineRow stores as Null at
// position 19. The fixed date lets position 38 be checked.
LineEntry entry(std::int64_t order, std::int64_t sashes = 2) {
  LineEntry e;
  e.Name = "סדרה 7000";
  e.Kinds = {"אלומיניום", "כנף רגילה", "שקוף", "רשת אפורה"};
  e.Colors = {"לבן", "שחור", "", "אפור"};
  e.Kanaf_Num = sashes;
  e.Order_Num = order;
  e.Order_Date = store::Date{2024, 3, 5};
  return e;
}

// A computed plain line of 120 x 100.
LineCalc plainLine() {
  // The opening is computed before the parts, with sash allowances of 3 in width and -5 in height
  // and two sashes.
  LineCalc r;
  calcOpening(r, 120, 100);
  SeriesAmounts s;
  s.Kanaf_W = 3;
  s.Kanaf_H = -5;
  s.Kanaf_Num = 2;
  calcParts(r, s, 4, "רגיל");
  return r;
}

// Monoblock cut and allowance values chosen so later checks can be traced. For example, the inner
// width is 120 - 2.8, the stored U thickness is the text "6.5" read as 6.5, and the box height is
// 18.
LineCalc monoblockLine(const std::string& kind, bool door = false) {
  LineCalc r;
  r.IsMonoblock = true;
  r.IsDoorSeries = door;
  r.MonoWidthCut = 2.8;
  r.MonoHeightCut = 18;
  r.UThick = std::string("6.5");
  r.UAllowance = 12.7;
  r.SlatThick = 4.5;
  calcOpening(r, 120, 150);
  SeriesAmounts s;
  calcParts(r, s, 4, kind);
  return r;
}

// Returns at once when the order has no lines, before any move on the set. Otherwise it collects
// Num in the order linesByNumberSql gives.
std::vector<std::int64_t> numbers(store::Database& db, std::int64_t order) {
  auto rs = db.openDynaset(linesByNumberSql(order));
  std::vector<std::int64_t> out;
  if (rs->recordCount() == 0) return out;
  for (rs->moveFirst(); !rs->eof(); rs->moveNext()) out.push_back(rs->value("Num").toInt());
  return out;
}

}  // namespace

// Ties go to the even neighbour: 12.5 gives 12, 13.5 gives 14, -0.5 gives 0 and -1.5 gives -2.
// Values off a tie round to the nearest, so 142/4.5 (about 31.56) gives 32.
TEST(LineWriter, RoundingHalvesToEven) {
  const std::pair<double, double> cases[] = {{12.5, 12}, {13.5, 14}, {12.51, 13}, {12.49, 12},
                                             {0.5, 0},   {1.5, 2},   {2.5, 2},    {142 / 4.5, 32},
                                             {0, 0},     {-0.5, 0},  {-1.5, -2},  {7, 7}};
  for (auto [x, want] : cases) EXPECT_EQ(roundHalfEven(x), want) << x;
}

// Lengths count characters, not UTF-8 bytes. Twenty Hebrew letters, two bytes each, stay whole,
// and the 21-character kind loses only its final "5".
TEST(LineWriter, TextsAreCutInCharacters) {
  EXPECT_EQ(leftChars("מונובלוק : 20 מכסה 15", 20), "מונובלוק : 20 מכסה 1");
  EXPECT_EQ(leftChars("מונו בלוק : 10", 20), "מונו בלוק : 10");
  EXPECT_EQ(leftChars("abcdefghijklmnopqrstuvwxyz", 20), "abcdefghijklmnopqrst");
  EXPECT_EQ(leftChars("אבגדהוזחטיכלמנסעפצקר", 20), "אבגדהוזחטיכלמנסעפצקר");  // exactly 20
  EXPECT_EQ(leftChars("", 20), "");
}

// A stored Number names an order's lines only when it is a whole number.
TEST(LineWriter, WholeOrderNumbers) {
  // An integer or a whole double names the order. A fraction, Null or text does not. Nor does
  // 1e16, whole though it is, nor infinity.
  const struct {
    Value stored;
    std::optional<std::int64_t> order;
  } cases[] = {{Value(std::int64_t{7}), 7}, {Value(7.0), 7},
               {Value(-3.0), -3},           {Value(7.5), std::nullopt},
               {Value(), std::nullopt},     {Value("7"), std::nullopt},
               {Value(1e16), std::nullopt}, {Value(HUGE_VAL), std::nullopt}};
  for (const auto& c : cases) EXPECT_EQ(wholeOrderNumber(c.stored), c.order) << c.stored.toText();
}

TEST(LineWriter, NewRowValues) {
  struct Case {
    const char* name;
    LineCalc r;
    std::int64_t sashes;
    std::array<std::int64_t, 4> counts;
    const char* kind;
  };
  // Expected counts show the rules. A window of three sashes gives 2, 6, 3, 3, and a monoblock of
  // two gives 2, 4, 2, 2. A door stores the sash count once, also when it is picked as a
  // monoblock. A plain or door line stores "אור" as its kind, whatever kind is passed; a monoblock
  // stores its kind cut to 20 characters.
  const Case cases[] = {
      {"window of three sashes", plainLine(), 3, {2, 6, 3, 3}, "אור"},
      {"door of two sashes",
       [] {
         LineCalc r;
         r.IsDoorSeries = true;
         calcOpening(r, 90, 210);
         calcParts(r, SeriesAmounts{}, 4, "רגיל");
         return r;
       }(),
       2,
       {2, 2, 2, 2},
       "אור"},
      {"monoblock, short kind", monoblockLine("מונו בלוק : 10"), 2, {2, 4, 2, 2}, "מונו בלוק : 10"},
      {"monoblock, 21 characters", monoblockLine("מונובלוק : 20 מכסה 15"), 2, {2, 4, 2, 2}, "מונובלוק : 20 מכסה 1"},
      {"door picked as monoblock", monoblockLine("מונו בלוק : 30", true), 3, {2, 3, 3, 3}, "מונו בלוק : 30"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each CutsRow position is optional; an empty one is a column newLineRow does not fill.
    CutsRow row = newLineRow(c.r, entry(7, c.sashes));
    EXPECT_FALSE(row[0]);   // Num: set when stored
    EXPECT_FALSE(row[33]);  // Sign
    EXPECT_FALSE(row[34]);  // Rem
    EXPECT_EQ(*row[1], Value("סדרה 7000"));
    // Positions 2 to 11 mirror CutSizes in the same order.
    for (std::size_t i = 0; i < 10; ++i) EXPECT_EQ(*row[i + 2], Value(c.r.CutSizes[i]));
    EXPECT_EQ(*row[12], Value("אלומיניום"));
    EXPECT_EQ(*row[13], Value("לבן"));
    EXPECT_EQ(*row[19], Value());  // a list showing no text stores Null
    EXPECT_EQ(*row[21], Value("רשת אפורה"));
    // The part counts sit at positions 14, 17, 20 and 23.
    for (std::size_t part = 0; part < 4; ++part) EXPECT_EQ(*row[14 + 3 * part], Value(c.counts[part]));
    EXPECT_EQ(*row[24], Value(c.kind));
    EXPECT_EQ(*row[37], Value(std::int64_t{7}));
    EXPECT_EQ(*row[38], Value(store::Date{2024, 3, 5}));
  }

  // A plain line stores 0 for the inner opening, U profile, slats and box.
  CutsRow plain = newLineRow(plainLine(), entry(7));
  // Every inner-opening, U, slat and box position of a plain line holds 0.0, not Null.
  for (std::size_t pos : {25, 26, 27, 28, 29, 30, 31, 32, 35, 36}) EXPECT_EQ(*plain[pos], Value(0.0)) << pos;

  // A monoblock line stores the U thickness text as its number and rounds the slat count.
  CutsRow mono = newLineRow(monoblockLine("מונו בלוק : 10"), entry(7));
  // Position 25 is the width less MonoWidthCut, 31 the width less UAllowance and 35 the full
  // width. Position 32 is the rounded slat count and 36 is MonoHeightCut.
  EXPECT_EQ(*mono[25], Value(120 - 2.8));
  EXPECT_EQ(*mono[26], Value(132.0));
  EXPECT_EQ(*mono[27], Value(6.5));
  EXPECT_EQ(*mono[28], Value(136.0));
  EXPECT_EQ(*mono[29], Value(150 - 17.6));
  EXPECT_EQ(*mono[30], Value(4.5));
  EXPECT_EQ(*mono[31], Value(120 - 12.7));
  EXPECT_EQ(*mono[32], Value(32.0));
  EXPECT_EQ(*mono[35], Value(120.0));
  EXPECT_EQ(*mono[36], Value(18.0));
}

// Members are built in declaration order, so each test's fresh file exists before the Database is
// opened on it.
class LineStore : public ::testing::Test {
 protected:
  test::TestDb file;
  std::shared_ptr<store::Database> db = store::Database::open(file.path());
};

TEST_F(LineStore, StoredRowReadsBack) {
  AddedLine a = addLine(db, monoblockLine("מונובלוק : 20 מכסה 15"), entry(3));
  // The first line of an empty order gets number 1.
  EXPECT_EQ(a.Num, 1);
  auto rs = db->openDynaset(linesByNumberSql(3));
  ASSERT_EQ(rs->recordCount(), 1);
  rs->moveFirst();
  EXPECT_EQ(rs->value("Num").toInt(), 1);
  EXPECT_EQ(rs->value("Name").toText(), "סדרה 7000");
  EXPECT_EQ(rs->value("Kind").toText(), "מונובלוק : 20 מכסה 1");
  EXPECT_DOUBLE_EQ(rs->value("U_Thick").toDouble(), 6.5);
  EXPECT_DOUBLE_EQ(rs->value("Shalav_Count").toDouble(), 32);
  // Four sash pieces for two sashes: twice the sash count, as in the new-row values.
  EXPECT_EQ(rs->value("Kanaf_Count").toInt(), 4);
  // The empty colour reads back as Null, not as an empty text.
  EXPECT_TRUE(rs->value("Glass_Color").isNull());
  EXPECT_TRUE(rs->value("Sign").isNull());
  EXPECT_TRUE(rs->value("Rem").isNull());
  EXPECT_EQ(rs->value("Order_Num").toInt(), 3);
  EXPECT_EQ(rs->value("Order_Date").toDate(), (store::Date{2024, 3, 5}));
  // Positions follow the table: 2 is MyWidth, 36 Argaz_Height.
  EXPECT_DOUBLE_EQ(rs->value(2).toDouble(), 120);
  EXPECT_DOUBLE_EQ(rs->value(36).toDouble(), 18);
}

// Positions written by newLineRow are only meaningful if columnName(i) matches the table's i-th
// field, so every position is compared.
TEST_F(LineStore, ColumnNamesAreTheTablesOwn) {
  const auto fields = db->tableDef("Cuts").fields();
  ASSERT_EQ(fields.size(), static_cast<std::size_t>(cuts::ColumnCount));
  for (int i = 0; i < cuts::ColumnCount; ++i) EXPECT_EQ(cuts::columnName(i), fields[static_cast<std::size_t>(i)].name);
}

// A Cuts table that lacks a column: each value still reaches its own column, and a
// column the line needs is refused by its name, with nothing stored.
TEST_F(LineStore, CutsWithoutAColumn) {
  struct Case {
    const char* missing;
    bool stored;
  };
  // Rem and Sign may be missing and the line is still stored. A missing Argaz_Height or Mashkof_W
  // refuses the line.
  for (const Case& c : {Case{"Rem", true}, Case{"Sign", true}, Case{"Argaz_Height", false}, Case{"Mashkof_W", false}}) {
    test::TestDb spoilt;
    // Each case drops its column from a file of its own, so one case's schema never leaks into the
    // next.
    spoilt.exec(std::string("ALTER TABLE Cuts DROP COLUMN ") + c.missing);
    auto file = store::Database::open(spoilt.path());
    try {
      addLine(file, monoblockLine("מונו בלוק : 10"), entry(3));
      EXPECT_TRUE(c.stored) << c.missing << " missing, yet the line was stored";
    } catch (const store::EngineError& e) {
      EXPECT_FALSE(c.stored) << c.missing << ": " << e.description();
      // A refusal must carry ItemNotFound and quote the missing column's name in single quotes.
      EXPECT_EQ(e.number(), store::err::ItemNotFound) << c.missing;
      EXPECT_NE(e.description().find(std::string("'") + c.missing + "'"), std::string::npos) << e.description();
    }
    // The row count is checked in both outcomes; zero after a refusal shows nothing was partly
    // written.
    EXPECT_EQ(file->scalar("SELECT count(*) FROM Cuts").toInt(), c.stored ? 1 : 0) << c.missing;
    if (!c.stored) continue;
    auto rs = file->openDynaset(linesByNumberSql(3));
    ASSERT_EQ(rs->recordCount(), 1) << c.missing << ": the line is not in its order";
    EXPECT_EQ(rs->value("Num"), Value(1));
    EXPECT_EQ(rs->value("Kind"), Value("מונו בלוק : 10"));
    // Values after the dropped column still land by name, so nothing is shifted by the missing
    // position.
    EXPECT_DOUBLE_EQ(rs->value("MyWidth_2").toDouble(), 120 - 2.8);
    EXPECT_DOUBLE_EQ(rs->value("Argaz_Width").toDouble(), 120);
    EXPECT_DOUBLE_EQ(rs->value("Argaz_Height").toDouble(), 18);
    EXPECT_EQ(rs->value("Order_Date").toDate(), (store::Date{2024, 3, 5}));
  }
}

TEST_F(LineStore, NextNumberIsHighestPlusOne) {
  for (int want = 1; want <= 3; ++want) EXPECT_EQ(addLine(db, plainLine(), entry(5)).Num, want);
  EXPECT_EQ(addLine(db, plainLine(), entry(6)).Num, 1);                    // every order counts its own
  db->execute("UPDATE Cuts SET Num = 5 WHERE Order_Num = 5 AND Num = 3");  // lines 1, 2, 5
  EXPECT_EQ(addLine(db, plainLine(), entry(5)).Num, 6);
  db->execute("DELETE FROM Cuts WHERE Order_Num = 5 AND Num IN (5, 6)");  // lines 1, 2
  EXPECT_EQ(addLine(db, plainLine(), entry(5)).Num, 3);
  EXPECT_EQ(numbers(*db, 5), (std::vector<std::int64_t>{1, 2, 3}));
  // A spoilt line whose number is a text counts for nothing: the numbers go on from 3.
  db->execute("INSERT INTO Cuts (Num, Order_Num) VALUES ('abc', 5), ('', 6)");
  // Text numbers such as 'abc' and '' are passed over when finding the highest.
  EXPECT_EQ(addLine(db, plainLine(), entry(5)).Num, 4);
  EXPECT_EQ(addLine(db, plainLine(), entry(5)).Num, 5);
  EXPECT_EQ(addLine(db, plainLine(), entry(6)).Num, 2);
}

// The next number comes from the order's highest, not from reading its lines.
TEST_F(LineStore, NextNumberOfALongOrderReadsNoLines) {
  db->immediate([&] {
    for (int n = 1; n <= 3000; ++n) db->execute("INSERT INTO Cuts (Num, Order_Num) VALUES (?, 5)", {n});
  });
  std::int64_t num = 0;
  // rowsRead counts the rows the engine reads during the call. Ten or fewer means the highest
  // number of 3000 lines is found without reading the lines.
  EXPECT_LE(test::rowsRead(*db, [&] { num = addLine(db, plainLine(), entry(5)).Num; }), 10);
  EXPECT_EQ(num, 3001);
}

TEST_F(LineStore, RefusedRowStoresNothing) {
  addLine(db, plainLine(), entry(4));
  LineEntry longName = entry(4);
  longName.Name = std::string(51, 'x');
  try {
    addLine(db, plainLine(), longName);
    FAIL() << "a name over 50 characters was stored";
  } catch (const store::EngineError& e) {
    EXPECT_EQ(e.number(), store::err::FieldTooSmall);
  }
  EXPECT_EQ(numbers(*db, 4), (std::vector<std::int64_t>{1}));

  // With the highest number at 32767, the next line is refused with LineLimitReached and the order
  // is unchanged.
  db->execute("UPDATE Cuts SET Num = 32767 WHERE Order_Num = 4");
  EXPECT_THROW(addLine(db, plainLine(), entry(4)), LineLimitReached);
  EXPECT_EQ(numbers(*db, 4), (std::vector<std::int64_t>{32767}));
}

TEST_F(LineStore, LockedFileStoresNothing) {
  // The short timeout applies to the handle opened in between. The later value is set back for
  // every handle opened after it.
  store::Database::setBusyTimeout(300);
  auto waiting = store::Database::open(file.path());
  store::Database::setBusyTimeout(10000);
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(file.path().c_str(), &other), SQLITE_OK);
  // A separate raw connection takes an exclusive lock, so addLine on the waiting handle fails with
  // EngineError.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  EXPECT_THROW(addLine(waiting, plainLine(), entry(2)), store::EngineError);
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  EXPECT_TRUE(numbers(*db, 2).empty());
  // Once the lock is released the same handle stores the order's first line, so the failure left
  // it usable.
  EXPECT_EQ(addLine(waiting, plainLine(), entry(2)).Num, 1);  // and the handle still works
}

// Deleting through order 8's list removes only its lines. Order 9's lines and order 8's own Orders
// row stay.
TEST_F(LineStore, DeleteAllTouchesOnlyItsOrder) {
  for (int i = 0; i < 3; ++i) addLine(db, plainLine(), entry(8));
  for (int i = 0; i < 2; ++i) addLine(db, plainLine(), entry(9));
  db->execute("INSERT INTO Orders (Number, Open_Close) VALUES (8, 0)");
  auto list = db->openDynaset(linesByDateSql(8));
  deleteAllLines(*list);
  EXPECT_TRUE(numbers(*db, 8).empty());
  EXPECT_EQ(numbers(*db, 9), (std::vector<std::int64_t>{1, 2}));
  EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM Orders WHERE Number = 8").toInt(), 1);
}

TEST_F(LineStore, RenumberingKeepsTheOrder) {
  for (int i = 0; i < 3; ++i) addLine(db, plainLine(), entry(1));
  addLine(db, plainLine(), entry(2));
  // Lines 2, 5 and 6 remain, told apart by their widths.
  db->execute("UPDATE Cuts SET Num = 6, MyWidth = 60 WHERE Order_Num = 1 AND Num = 3");
  db->execute("UPDATE Cuts SET Num = 5, MyWidth = 50 WHERE Order_Num = 1 AND Num = 2");
  db->execute("UPDATE Cuts SET Num = 2, MyWidth = 20 WHERE Order_Num = 1 AND Num = 1");
  for (int round = 0; round < 2; ++round) {
    renumberLines(*db, 1);
    auto check = db->openDynaset(printLinesSql(1));
    std::vector<std::pair<std::int64_t, double>> got;
    for (check->moveFirst(); !check->eof(); check->moveNext())
      got.emplace_back(check->value("Num").toInt(), check->value("MyWidth").toDouble());
    EXPECT_EQ(got, (std::vector<std::pair<std::int64_t, double>>{{1, 20}, {2, 50}, {3, 60}}));
  }
  EXPECT_EQ(numbers(*db, 2), (std::vector<std::int64_t>{1}));
}

// Fifty two-byte Hebrew letters and twenty digits must round-trip whole.
TEST_F(LineStore, CustomerDetailsRoundTrip) {
  db->execute("INSERT INTO Orders (Number, Order_Date, Open_Close) VALUES (12, '2024-01-02', 0)");
  std::string hebrew50, hebrew20;
  for (int i = 0; i < 50; ++i) hebrew50 += "א";
  for (int i = 0; i < 20; ++i) hebrew20 += "5";
  auto rs = db->openDynaset(orderRowSql(12));
  saveOrderDetails(*rs, hebrew50, hebrew50, hebrew20, false);
  auto back = db->openDynaset(orderRowSql(12));
  back->moveFirst();
  EXPECT_EQ(back->value("CustomerName").toText(), hebrew50);
  EXPECT_EQ(back->value("CustomerAddress").toText(), hebrew50);
  EXPECT_EQ(back->value("CustomerTel").toText(), hebrew20);
  EXPECT_FALSE(back->value("Open_Close").toBool());

  rs = db->openDynaset(orderRowSql(12));
  // An empty text is stored as Null, while a blank is kept. The last argument sets Open_Close.
  saveOrderDetails(*rs, "", " ", "", true);
  back = db->openDynaset(orderRowSql(12));
  back->moveFirst();
  EXPECT_TRUE(back->value("CustomerName").isNull());
  EXPECT_EQ(back->value("CustomerAddress").toText(), " ");  // blanks are stored as typed
  EXPECT_TRUE(back->value("CustomerTel").isNull());
  EXPECT_TRUE(back->value("Open_Close").toBool());
  // The window reads back what was saved: Null as nothing, blanks as typed.
  const auto shown = readOrderDetails(*back);
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->Order_Date, (store::Date{2024, 1, 2}));
  EXPECT_EQ(shown->CustomerName, std::nullopt);
  EXPECT_EQ(shown->CustomerAddress, " ");
  EXPECT_EQ(shown->CustomerTel, std::nullopt);

  // For an order that does not exist, saving does nothing and reading gives no details.
  rs = db->openDynaset(orderRowSql(99));  // no such order: nothing happens
  EXPECT_NO_THROW(saveOrderDetails(*rs, "x", "y", "z", true));
  EXPECT_FALSE(readOrderDetails(*rs));
}

// Row 'a' has every amount. Row 'b' lacks Kanaf_H and row 'c' lacks Kanaf_Num, and either gap
// means no series.
TEST_F(LineStore, MissingAmountsAreNoSeries) {
  db->execute(
      "INSERT INTO Serials (Name, Mashkof_W, Mashkof_H, Kanaf_W, Kanaf_H, Glass_W, Glass_H, Reshet_W, Reshet_H, "
      "Kanaf_Num) VALUES ('a', 0, 0, 3, -5, -10, -15, 1, -6, 2), ('b', 0, 0, 3, NULL, -10, -15, 1, -6, 2), "
      "('c', 0, 0, 3, -5, -10, -15, 1, -6, NULL)");
  auto rs = db->openTable("Serials");
  rs->moveFirst();
  auto a = seriesAmounts(*rs);
  ASSERT_TRUE(a);
  EXPECT_EQ(a->Kanaf_H, -5);
  EXPECT_EQ(a->Kanaf_Num, 2);
  rs->moveNext();
  EXPECT_FALSE(seriesAmounts(*rs));
  rs->moveNext();
  EXPECT_FALSE(seriesAmounts(*rs));
}

// The series is found by its key, whatever the rows' order; a deleted key is no series.
TEST_F(LineStore, SeriesSeekFindsTheKey) {
  // Keys are inserted out of order and key 3 is deleted. seekSeries must position on 7 and 12 and
  // report false for 3, 5 and 0.
  db->execute("INSERT INTO Serials (AutoNum, Name) VALUES (12, 'c'), (3, 'a'), (7, 'b')");
  db->execute("DELETE FROM Serials WHERE AutoNum = 3");
  const struct {
    int key;
    const char* name;  // nullptr: not found
  } cases[] = {{7, "b"}, {12, "c"}, {3, nullptr}, {5, nullptr}, {0, nullptr}};
  for (const auto& c : cases) {
    auto rs = db->openTable("Serials");
    SCOPED_TRACE(c.key);
    ASSERT_EQ(seekSeries(*rs, c.key), c.name != nullptr);
    if (c.name) {
      EXPECT_EQ(rs->value("Name"), Value(c.name));
    }
  }
}

// Two stations adding lines to one order at the same moment store distinct numbers.
TEST_F(LineStore, TwoProcessesStoreDistinctNumbers) {
  constexpr int kPerProcess = 40;
  // The parent closes its handle before forking, so no child inherits an open connection.
  db->close();
  pid_t children[2];
  for (pid_t& child : children) {
    child = fork();
    ASSERT_GE(child, 0);
    // Each child opens a Database of its own and adds forty lines to order 11. Any exception
    // becomes exit code 1, and _exit skips the test framework's teardown in the child.
    if (child == 0) {
      int rc = 0;
      try {
        auto mine = store::Database::open(file.path());
        for (int i = 0; i < kPerProcess; ++i) addLine(mine, plainLine(), entry(11));
      } catch (...) {
        rc = 1;
      }
      _exit(rc);
    }
  }
  for (pid_t child : children) {
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  auto check = store::Database::open(file.path());
  std::vector<std::int64_t> got = numbers(*check, 11);
  std::set<std::int64_t> distinct(got.begin(), got.end());
  EXPECT_EQ(got.size(), 2u * kPerProcess);
  EXPECT_EQ(distinct.size(), got.size());
  // Eighty numbers, all distinct, the highest 80: the two processes shared the numbers 1 to 80
  // with no gap and no repeat.
  EXPECT_EQ(*distinct.rbegin(), 2 * kPerProcess);
}
