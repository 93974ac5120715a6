// Order lines on the full database: adding a line to an order of 200 lines
// against one raw sqlite3 insert transaction, and opening the order window's
// line list (and the whole window) on such an order.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QApplication>
#include <QLabel>
#include <memory>
#include <stdexcept>
#include <string>

#include "full_db.h"
#include "orders/FrOrder.h"
#include "orders/LineWriter.h"
#include "shell/DataSource.h"
#include "shell/Windows.h"
#include "store/Engine.h"
#include "store/Globals.h"

using namespace tarvex;

namespace {

constexpr int kOrder = 31000;  // gets exactly 200 lines
constexpr int kLines = 200;

// A copy of the full database whose order kOrder holds 200 lines.
const std::string& dbWith200Lines() {
  static const std::string path = [] {
    std::string p = bench::copyOfFullDb("orders200.mdb");
    auto db = store::Database::open(p);
    db->execute("DELETE FROM Cuts WHERE Order_Num = ?", {store::Value(kOrder)});
    db->immediate([&] {
      for (int n = 1; n <= kLines; ++n)
        db->execute(
            "INSERT INTO Cuts (Num, Name, MyWidth, MYHeight, Kind, Order_Num, Order_Date) "
            "VALUES (?, 'סדרה 7001', 120, 100, 'אור', ?, '2024-05-01')",
            {store::Value(n), store::Value(kOrder)});
    });
    return p;
  }();
  return path;
}

orders::LineCalc computedLine() {
  orders::LineCalc r;
  r.IsMonoblock = true;
  r.MonoWidthCut = 2.8;
  r.MonoHeightCut = 18.0;
  r.UThick = std::string("6.5");
  r.UAllowance = 12.7;
  r.SlatThick = 4.5;
  orders::calcOpening(r, 120, 150);
  orders::SeriesAmounts s;
  s.Kanaf_W = 3;
  s.Kanaf_H = -5;
  s.Kanaf_Num = 2;
  orders::calcParts(r, s, 4, "מונו בלוק : 10");
  return r;
}

orders::LineEntry entry() {
  orders::LineEntry e;
  e.Name = "סדרה 7001";
  e.Kinds = {"אלומיניום", "אלומיניום", "שקוף", "רשת"};
  e.Colors = {"לבן", "לבן", "שקוף", "אפור"};
  e.Kanaf_Num = 2;
  e.Order_Num = kOrder;
  e.Order_Date = store::Date::today();
  return e;
}

// Takes the added line out again, outside the timing, so every add meets 200 lines.
void removeAdded(store::Database& db) {
  db.execute("DELETE FROM Cuts WHERE Order_Num = ? AND Num > ?", {store::Value(kOrder), store::Value(kLines)});
}

// The add as "הוסף להזמנה" stores it: next number and insert in one immediate
// transaction, through the order's dynaset by number. The window opens a new
// handle for every add; with an open handle the engine's own share shows.
void addLineBench(benchmark::State& state, bool newHandle) {
  const std::string& path = dbWith200Lines();
  const orders::LineCalc r = computedLine();
  const orders::LineEntry e = entry();
  auto cleaner = store::Database::open(path);
  auto kept = store::Database::open(path);
  for (auto _ : state) {
    auto db = newHandle ? store::Database::open(path) : kept;
    orders::AddedLine a = orders::addLine(db, r, e);
    benchmark::DoNotOptimize(a.Num);
    state.PauseTiming();
    a.rs.reset();
    db.reset();
    removeAdded(*cleaner);
    state.ResumeTiming();
  }
}
void BM_AddLine_Order200(benchmark::State& state) { addLineBench(state, true); }
void BM_AddLine_Order200_OpenHandle(benchmark::State& state) { addLineBench(state, false); }
BENCHMARK(BM_AddLine_Order200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AddLine_Order200_OpenHandle)->Unit(benchmark::kMillisecond);

// One raw sqlite3 insert transaction of a Cuts row on the same file, handle open.
void BM_RawInsertTransaction(benchmark::State& state) {
  const std::string& path = dbWith200Lines();
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
    throw std::runtime_error("open failed");
  sqlite3_busy_timeout(db, 10000);
  sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
  std::string sql = "INSERT INTO Cuts VALUES (";
  for (int i = 0; i < 39; ++i) sql += i ? ",?" : "?";
  sql += ")";
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr);
  auto cleaner = store::Database::open(path);
  for (auto _ : state) {
    sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    sqlite3_bind_int(st, 1, kLines + 1);
    sqlite3_bind_text(st, 2, "סדרה 7001", -1, SQLITE_STATIC);
    for (int i = 3; i <= 12; ++i) sqlite3_bind_double(st, i, 100.0 + i);
    for (int i = 13; i <= 37; ++i) sqlite3_bind_double(st, i, 1.0);
    sqlite3_bind_int(st, 38, kOrder);
    sqlite3_bind_text(st, 39, "2024-05-01", -1, SQLITE_STATIC);
    if (sqlite3_step(st) != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(db));
    sqlite3_reset(st);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    state.PauseTiming();
    removeAdded(*cleaner);
    state.ResumeTiming();
  }
  sqlite3_finalize(st);
  sqlite3_close(db);
}
BENCHMARK(BM_RawInsertTransaction)->Unit(benchmark::kMillisecond);

// The line list as GetOrderAllCuts binds it, every row read as the grid shows them.
void BM_OpenLineList_Order200(benchmark::State& state) {
  const std::string& path = dbWith200Lines();
  for (auto _ : state) {
    auto db = store::Database::open(path);
    auto rs = db->openDynaset(orders::linesByDateSql(kOrder));
    double sum = 0;
    for (rs->moveFirst(); !rs->eof(); rs->moveNext()) sum += rs->value("MyWidth").toDouble();
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_OpenLineList_Order200)->Unit(benchmark::kMillisecond);

// Windows need an application; the benchmarks run on the offscreen platform.
void ensureApplication() {
  static int argc = 1;
  static char name[] = "bench";
  static char* argv[] = {name, nullptr};
  if (qApp) return;
  qputenv("QT_QPA_PLATFORM", "offscreen");
  new QApplication(argc, argv);
}

// The whole order window loading on that order: lookup lists, the Cuts table,
// the order row and its line list, shown and painted once.
void BM_LoadOrderWindow_Order200(benchmark::State& state) {
  ensureApplication();
  globals().DbPath = dbWith200Lines();
  globals().CurOrderNum = kOrder;
  for (auto _ : state) {
    FrOrder* w = window<FrOrder>();
    w->resize(1280, 900);
    w->show();
    QCoreApplication::processEvents();
    benchmark::DoNotOptimize(w->findChild<QLabel*>(QStringLiteral("LabelLinesInOrder"))->text());
    state.PauseTiming();
    unloadWindow(w);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_LoadOrderWindow_Order200)->Unit(benchmark::kMillisecond);

// The load step alone: the window built and its order read, not yet shown.
void BM_OrderWindowLoadStep_Order200(benchmark::State& state) {
  ensureApplication();
  globals().DbPath = dbWith200Lines();
  globals().CurOrderNum = kOrder;
  for (auto _ : state) {
    FrOrder* w = window<FrOrder>();
    benchmark::DoNotOptimize(w);
    state.PauseTiming();
    unloadWindow(w);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_OrderWindowLoadStep_Order200)->Unit(benchmark::kMillisecond);

}  // namespace
