// Several stations on one database file: eight at once doing every step of the
// order road, stations killed in the middle of a write, and a disk that fills
// during an add. Afterwards the file must hold every line that was stored and
// none that was refused, with whole numbering and a sound file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <random>

#include "../store/TestDb.h"
#include "Ledger.h"
#include "orders/LineCalc.h"
#include "orders/LineWriter.h"
#include "store/Access.h"
#include "store/Engine.h"
#include "store/Globals.h"
#include "store/OrderNumbers.h"
#include "store/OrdersCheck.h"

using namespace tarvex;
using namespace tarvex::stations;
using namespace std::chrono_literals;
using store::Value;

namespace {

const char* const kSeries =
    "INSERT INTO Serials (Name, Mashkof_W, Mashkof_H, Kanaf_W, Kanaf_H, Glass_W, Glass_H, Reshet_W, Reshet_H, "
    "Nativ_Num, Kanaf_Num, Rem) VALUES "
    "('סדרה 1', -0.5, -0.5, 2.5, -6.5, -15, -14.25, 1.5, -7, 2, 1, NULL),"
    "('סדרה 2', -0.5, -0.5, 2.5, -6.5, -15, -14.25, 1.5, -7, 2, 2, NULL),"
    "('סדרה 3', -1, -1, 3, -5, -10, -15, 1, -6, 3, 3, 'הערה');";

// Runs until the log at `path` holds `lines` lines starting with `what`, or the station ends.
bool waitForLog(Station& s, const std::string& path, const std::string& what, int lines,
                std::chrono::milliseconds limit = 20s) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end && s.running()) {
    std::ifstream in(path);
    std::string line;
    int n = 0;
    while (std::getline(in, line))
      if (line.rfind(what + " ", 0) == 0) ++n;
    if (n >= lines) return true;
    std::this_thread::sleep_for(50us);
  }
  return false;
}

// Numbers that follow one another without a gap or a repeat.
bool consecutive(const std::vector<std::int64_t>& nums) {
  for (std::size_t i = 1; i < nums.size(); ++i)
    if (nums[i] != nums[i - 1] + 1) return false;
  return true;
}

class Stations : public ::testing::Test {
 protected:
  void SetUp() override {
    file.exec(kSeries);
    logs = file.dir() + "/logs";
    std::filesystem::create_directory(logs);
  }
  // A journal beside the file that the next open must play back: its header written.
  bool hotJournal() const {
    const std::string journal = file.path() + "-journal";
    std::ifstream in(journal, std::ios::binary);
    char first = 0;
    return in.get(first) && first != 0;
  }
  std::string logOf(int station) const { return logs + "/station-" + std::to_string(station) + ".log"; }
  std::shared_ptr<store::Database> open() const { return store::Database::open(file.path()); }

  test::TestDb file;
  std::string logs;
};

}  // namespace

TEST_F(Stations, EightStationsDoingEveryStepKeepEveryOrderAndLine) {
  constexpr int kStations = 8;
  // Each station takes this many random steps; TARVEX_STATIONS_SEED varies the mix.
  constexpr int kRounds = 40;
  const char* seedText = std::getenv("TARVEX_STATIONS_SEED");
  const unsigned seed = seedText ? static_cast<unsigned>(std::atoi(seedText)) : 20240501u;
  std::vector<std::unique_ptr<Station>> stations;
  for (int s = 1; s <= kStations; ++s)
    stations.push_back(std::make_unique<Station>(std::vector<std::string>{
        "work", file.path(), std::to_string(s), std::to_string(seed + 7919u * s), std::to_string(kRounds), logOf(s)}));
  for (auto& s : stations) {
    ASSERT_TRUE(s->started());
    EXPECT_EQ(s->wait(60s), 0) << "a station failed or hung";
  }

  Ledger log;
  for (int s = 1; s <= kStations; ++s) log.read(logOf(s));
  ASSERT_FALSE(log.added.empty());
  // A line deleted on one station while another was about to delete or number it
  // gives the engine's "record is deleted"; nothing else may fail: no lock wait
  // runs out, no number is taken twice.
  for (const auto& e : log.errors) EXPECT_TRUE(e.ends_with(" 3167")) << "step failed: " << e;

  auto db = open();
  EXPECT_EQ(integrity(*db), "ok");
  expectEveryLineAccountedFor(*db, log);
  expectNumbersUnique(*db);

  // Orders: numbered 1, 2, 3 ... with none taken twice; every order but the newest
  // is closed, since a new one is made only after the newest was closed.
  auto orders = db->openTable("Orders");
  orders->setIndex(db->tableDef("Orders").indexes().at(0).name);
  ASSERT_GT(orders->recordCount(), 0);
  int expected = 1;
  for (orders->moveFirst(); !orders->eof(); orders->moveNext(), ++expected) {
    const int number = static_cast<int>(orders->value("Number").toInt());
    ASSERT_EQ(number, expected) << "order numbers skip or repeat";
    const bool closed = orders->value("Open_Close").toBool();
    if (expected < orders->recordCount()) {
      EXPECT_TRUE(closed) << "order " << number << " left open";
    }
    if (log.closed.count(number)) {
      EXPECT_TRUE(closed) << "order " << number << " was closed and is open again";
    }
    // The customer name is one that a station saved into this order, whole.
    const Value name = orders->value("CustomerName");
    if (!name.isNull()) {
      EXPECT_TRUE(log.savedNames[number].count(name.toText())) << name.toText();
    }
  }
  for (const auto& [marker, where] : log.added) EXPECT_LT(where.first, expected) << "line of a missing order";

  // Printing every order now numbers its lines 1..N.
  for (int order = 1; order < expected; ++order) {
    orders::renumberLines(*db, order);
    const auto nums = lineNumbers(*db, order);
    for (std::size_t i = 0; i < nums.size(); ++i) ASSERT_EQ(nums[i], static_cast<std::int64_t>(i + 1));
  }
}

// A station killed while adding lines or while printing (renumbering every line
// of a long order): the next open rolls the cut-off write back, the file is
// sound, every line whose add finished is there and the numbers stay whole.
TEST_F(Stations, StationKilledInTheMiddleOfAWriteLosesNothingStored) {
  // A long order, so that a print's renumbering is a long write.
  constexpr int kLines = 300;
  std::string sql = "INSERT INTO Orders (Number, Order_Date, Open_Close) VALUES (1, '2024-05-01', 0);";
  std::ofstream setup(logOf(0));
  for (int n = 1; n <= kLines; ++n) {
    sql += "INSERT INTO Cuts (Num, Name, MyWidth, MYHeight, Kind, Order_Num, Order_Date) VALUES (" + std::to_string(n) +
           ", 'סדרה 1', " + std::to_string(n) + ".5, 100, 'אור', 1, '2024-05-01');";
    setup << "T " << n << ".5\nA " << n << ".5 1 " << n << "\n";
  }
  setup.close();
  file.exec(sql);

  std::mt19937 rng(7);  // the waits before each kill
  int journals = 0;
  const char* modes[] = {"add", "churn"};
  for (int round = 1; round <= 16; ++round) {
    const std::string mode = modes[round % 2];
    Station s({mode, file.path(), std::to_string(round), "1", logOf(round)});
    ASSERT_TRUE(s.started());
    // Let a few steps finish, then kill it at a random moment of the step that begins
    // next; or, every other time, while that step writes the file (its journal synced).
    ASSERT_TRUE(waitForLog(s, logOf(round), mode == "add" ? "T" : "p", 4)) << mode << " station did not work";
    if (round % 4 < 2) {
      std::this_thread::sleep_for(std::chrono::microseconds(rng() % 3000));
    } else {
      const auto end = std::chrono::steady_clock::now() + 2s;
      while (!hotJournal() && std::chrono::steady_clock::now() < end) std::this_thread::yield();
      std::this_thread::sleep_for(std::chrono::microseconds(rng() % 200));
    }
    s.kill(SIGKILL);
    ASSERT_EQ(s.wait(5s), 128 + SIGKILL);
    if (hotJournal()) ++journals;

    Ledger log;
    for (int r = 0; r <= round; ++r) log.read(logOf(r));
    auto db = open();  // rolls back what the killed station left half done
    ASSERT_EQ(integrity(*db), "ok") << "after killing the " << mode << " station";
    expectEveryLineAccountedFor(*db, log, round);  // each killed station's last add
    const auto nums = lineNumbers(*db, 1);
    EXPECT_TRUE(consecutive(nums)) << "line numbers torn after killing the " << mode << " station";
    // A journal cut off before it was synced (its header still zero) is not hot: the file
    // was not touched yet, the journal is ignored and the next write starts it anew.
    EXPECT_FALSE(hotJournal()) << "the open did not roll back the cut-off write";
  }
  // Not an assertion: how often the kill caught the file half written.
  RecordProperty("kills_mid_write", journals);
}

// A disk that fills while lines are added: the add that does not fit is refused
// with the engine's disk-full error and leaves no part of its row; every line
// before it stays, and once there is room again adding goes on.
TEST_F(Stations, DiskFillingDuringAnAddRefusesItWholeAndKeepsTheRest) {
  globals().DbPath = file.path();
  file.exec("INSERT INTO Orders (Number, Order_Date, Open_Close) VALUES (1, '2024-05-01', 0);");
  auto db = open();
  auto serials = db->openTable("Serials");
  serials->moveFirst();
  const orders::SeriesAmounts amounts = *orders::seriesAmounts(*serials);

  // The handle may not grow the file past its present size: as if the disk were full.
  const auto pages = db->scalar("PRAGMA page_count").toInt();
  db->execute("PRAGMA max_page_count = " + std::to_string(pages));

  orders::LineCalc r;
  orders::LineEntry e;
  e.Name = "סדרה 1";
  e.Order_Num = 1;
  e.Order_Date = store::Date::today();
  std::optional<store::EngineError> refused;
  int stored = 0;
  for (int k = 1; k <= 5000 && !refused; ++k) {
    orders::calcOpening(r, k + 0.5, 100);
    orders::calcParts(r, amounts, 0, "רגיל");
    try {
      EXPECT_EQ(orders::addLine(db, r, e).Num, k);
      ++stored;
    } catch (const store::EngineError& err) {
      refused = err;
    }
  }
  ASSERT_TRUE(refused) << "the file never filled";
  EXPECT_EQ(refused->number(), store::err::DiskFull);
  EXPECT_NE(refused->description().find(file.path()), std::string::npos) << refused->description();
  EXPECT_FALSE(db->inTransaction());

  auto check = open();
  EXPECT_EQ(integrity(*check), "ok");
  EXPECT_EQ(check->scalar("SELECT COUNT(*) FROM Cuts").toInt(), stored);
  EXPECT_EQ(check->scalar("SELECT COUNT(*) FROM Cuts WHERE MyWidth = ?", {Value(stored + 1.5)}).toInt(), 0);
  const auto nums = lineNumbers(*check, 1);
  EXPECT_TRUE(consecutive(nums));

  // Room again (a handle without the limit): the next add is line stored + 1.
  orders::calcOpening(r, stored + 1.5, 100);
  orders::calcParts(r, amounts, 0, "רגיל");
  EXPECT_EQ(orders::addLine(OpenMyDataBase(), r, e).Num, stored + 1);
}

// The start-up check killed again and again while it makes Orders: every time the
// file is sound and holds either no Orders or the whole table with its index, and
// the next start takes order 1.
TEST_F(Stations, StartUpCheckKilledLeavesNoHalfBuiltOrders) {
  std::mt19937 rng(11);
  const std::vector<std::string> whole{"Number",       "Order_Date",      "Open_Close",
                                       "CustomerName", "CustomerAddress", "CustomerTel"};
  for (int round = 1; round <= 12; ++round) {
    Station s({"check", file.path(), std::to_string(round), "0", logOf(round)});
    ASSERT_TRUE(s.started());
    ASSERT_TRUE(waitForLog(s, logOf(round), "c", 1 + static_cast<int>(rng() % 4))) << "the check did not run";
    if (round % 2) {
      std::this_thread::sleep_for(std::chrono::microseconds(rng() % 2000));
    } else {
      const auto end = std::chrono::steady_clock::now() + 2s;
      while (!hotJournal() && std::chrono::steady_clock::now() < end) std::this_thread::yield();
    }
    s.kill(SIGKILL);
    ASSERT_EQ(s.wait(5s), 128 + SIGKILL);

    auto db = open();
    ASSERT_EQ(integrity(*db), "ok");
    const auto names = db->tableNames();
    if (std::find(names.begin(), names.end(), "Orders") != names.end()) {
      std::vector<std::string> columns;
      for (const auto& f : db->tableDef("Orders").fields()) columns.push_back(f.name);
      EXPECT_EQ(columns, whole) << "Orders left half built";
      EXPECT_FALSE(db->tableDef("Orders").indexes().empty()) << "Orders left without its index";
    }
    db->close();

    std::vector<int> reported;
    store::OrdersCheckUi ui;
    ui.DbErrorHandler = [&](int n, const std::string&) {
      if (n) reported.push_back(n);
    };
    ui.notUpdatable = [&] { reported.push_back(store::err::NotUpdatable); };
    store::BuildOrdersTable(file.path(), ui);
    EXPECT_TRUE(reported.empty());
    const store::OrderChoice taken = store::openOrCreateOrder(*open());
    EXPECT_EQ(taken.number, 1);
    EXPECT_TRUE(taken.created);
  }
}
