/*
 * Tests insertWithNextNumber, which runs a caller's MAX query with its parameters, hands the
 * callback that maximum plus one, and returns the number used. The cases cover the first number,
 * following a hand-inserted highest value, numbering scoped by a query parameter, leaving no row
 * when the callback throws, and forked processes drawing numbers from one file at once.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "TestDb.h"
#include "store/Numbering.h"

using namespace tarvex::store;
using tarvex::test::TestDb;

namespace {

// Each call asks for MAX(Number)+1 across all of Orders, with no parameters, and inserts one row
// carrying it.
std::int64_t addOrder(Database& db) {
  return insertWithNextNumber(db, "SELECT MAX(Number) FROM Orders", {}, [&](std::int64_t next) {
    db.execute("INSERT INTO Orders (Number, Order_Date) VALUES (?, '2024-01-01')", {next});
  });
}

}  // namespace

TEST(Numbering, StartsAtOneAndFollowsTheHighest) {
  TestDb t;
  auto db = Database::open(t.path());
  EXPECT_EQ(addOrder(*db), 1);
  EXPECT_EQ(addOrder(*db), 2);
  db->execute("INSERT INTO Orders (Number) VALUES (40)");
  // The next number follows the highest stored value, not a count of calls: after 1, 2 and a
  // manual 40, the next is 41.
  EXPECT_EQ(addOrder(*db), 41);
  // Lines number within their order.
  auto line = [&](int order) {
    return insertWithNextNumber(*db, "SELECT MAX(Num) FROM Cuts WHERE Order_Num = ?", {order}, [&](std::int64_t n) {
      db->execute("INSERT INTO Cuts (Num, Order_Num) VALUES (?, ?)", {n, order});
    });
  };
  EXPECT_EQ(line(1), 1);
  EXPECT_EQ(line(1), 2);
  // Order 2 has no cuts yet, so its query's maximum is empty and numbering restarts at 1.
  EXPECT_EQ(line(2), 1);
}

TEST(Numbering, NothingIsWrittenWhenTheInsertFails) {
  TestDb t;
  auto db = Database::open(t.path());
  EXPECT_THROW(insertWithNextNumber(*db, "SELECT MAX(Number) FROM Orders", {},
                                    [&](std::int64_t next) {
                                      db->execute("INSERT INTO Orders (Number) VALUES (?)", {next});
                                      throw std::runtime_error("refused");
                                    }),
               std::runtime_error);
  EXPECT_EQ(db->scalar("SELECT count(*) FROM Orders"), Value(0));
}

// Several stations taking numbers at once never get the same one.
TEST(Numbering, StationsNeverShareANumber) {
  TestDb t;
  t.exec("DROP INDEX PrimaryKey");  // no unique index to hide a duplicate
  const int stations = 4, each = 40;
  std::vector<pid_t> children;
  for (int s = 0; s < stations; ++s) {
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      int status = 0;
      try {
        for (int i = 0; i < each; ++i) {
          auto db = Database::open(t.path());  // a new handle every time, as the program does
          addOrder(*db);
        }
      } catch (...) {
        status = 1;
      }
      // _exit ends the forked copy without running exit handlers or destructors, so only the
      // status code reaches the parent.
      _exit(status);
    }
    children.push_back(pid);
  }
  for (pid_t pid : children) {
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  auto db = Database::open(t.path());
  EXPECT_EQ(db->scalar("SELECT count(*) FROM Orders"), Value(stations * each));
  EXPECT_EQ(db->scalar("SELECT count(DISTINCT Number) FROM Orders"), Value(stations * each));
  // With 160 rows, 160 distinct numbers and a maximum of 160, the numbers are exactly 1 to 160,
  // with no repeats or gaps.
  EXPECT_EQ(db->scalar("SELECT MAX(Number) FROM Orders"), Value(stations * each));
}
