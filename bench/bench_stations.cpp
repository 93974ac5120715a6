// The whole program on a full database (32,767 orders, 330,000 lines, 500 series),
// step by step as a user takes them: start-up to the main window, "הזמנות" to the
// order window, adding a line, the search dialog moving to and loading another
// order, printing a 200-line order to PDF, opening the series editor.
// Each step's database work is measured again (Store_…) through the engine layer
// alone and, in turns with it, as the same statements on raw sqlite3 with the
// file opened as the program opens it.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QAction>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QToolButton>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench_app.h"
#include "catalogue/FrSerials.h"
#include "child_process.h"
#include "full_db.h"
#include "orders/DataReport1.h"
#include "orders/FormFindOrder.h"
#include "orders/FormSelectSerial.h"
#include "orders/FrOrder.h"
#include "orders/LineCalc.h"
#include "orders/LineWriter.h"
#include "program_driver.h"
#include "shell/DataSource.h"
#include "shell/Program.h"
#include "shell/Windows.h"
#include "store/Access.h"
#include "store/Engine.h"
#include "store/Globals.h"
#include "store/OrderNumbers.h"
#include "store/OrdersCheck.h"

using namespace tarvex;
using tarvex::bench::app;
using tarvex::bench::endProgramNow;
using tarvex::bench::mainWindow;
using tarvex::bench::settle;
using tarvex::bench::unload;

namespace {

// The newest order (open) and the order given 200 lines for printing.
constexpr int kNewestOrder = tarvex::bench::kFullOrders;
constexpr int kPrintOrder = tarvex::bench::kFullOrders - 1;
constexpr int kPrintLines = 200;
// Rows a list shows on the screen at once.
constexpr int kRowsShown = 25;

void check(int rc, sqlite3* db, const char* what) {
  if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
    throw std::runtime_error(std::string(what) + ": " + sqlite3_errmsg(db));
}

// A program folder: the full database as Aluminium.mdb, one order of 200 lines
// and a logo. Made once, removed when the benchmark program ends.
struct ProgramFolder {
  std::string dir;
  std::string db;
  ProgramFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tarvex-program-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    dir = pattern;
    db = dir + "/Aluminium.mdb";
    std::filesystem::copy_file(tarvex::bench::fullDbPath(), db);
    sqlite3* h = nullptr;
    check(sqlite3_open(db.c_str(), &h), h, "open");
    const std::string n = std::to_string(kPrintOrder);
    const std::string sql =
        "BEGIN; DELETE FROM Cuts WHERE Order_Num = " + n +
        "; CREATE TEMP TABLE t AS SELECT * FROM Cuts WHERE rowid <= " + std::to_string(kPrintLines) +
        "; UPDATE t SET Num = rowid, Order_Num = " + n +
        ", Order_Date = (SELECT Order_Date FROM Orders WHERE Number = " + n +
        "); INSERT INTO Cuts SELECT * FROM t; COMMIT;";
    check(sqlite3_exec(h, sql.c_str(), nullptr, nullptr, nullptr), h, "200-line order");
    sqlite3_close(h);
    app();
    QImage logo(1200, 300, QImage::Format_RGB32);
    logo.fill(Qt::darkBlue);
    logo.save(QString::fromStdString(dir + "/Logo.jpg"), "JPG");
    ::sync();
  }
  ~ProgramFolder() {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
};

const ProgramFolder& folder() {
  static ProgramFolder f;
  return f;
}

// ---------------------------------------------------------------------------------------------
// Driving the program.

// The program running on the full database, its main window shown.
QMainWindow* program() {
  if (QMainWindow* w = mainWindow(); w && !programEnded()) return w;
  if (!startProgram(QString::fromStdString(folder().dir))) throw std::runtime_error("start-up failed");
  settle();
  return mainWindow();
}

void press(const char* tag) { tarvex::bench::press(program(), tag); }

// The order window on the newest order with the first series picked through the picker.
FrOrder* orderWindowWithSeries() {
  program();
  if (!loadedWindow<FrOrder>()) press("Order");
  FrOrder* f = loadedWindow<FrOrder>();
  f->findChild<QPushButton*>(QStringLiteral("CmdPicSerial"))->click();
  auto* picker = loadedWindow<FormSelectSerial>();
  picker->findChild<DataSource*>(QStringLiteral("DataSerials"))->moveTo(0);
  picker->findChild<QPushButton*>(QStringLiteral("CmdPic"))->click();
  settle();
  return f;
}

void typeOpening(FrOrder* f) {
  f->findChild<QLineEdit*>(QStringLiteral("TextNum_0"))->setText("120");
  f->findChild<QLineEdit*>(QStringLiteral("TextNum_1"))->setText("50");
  f->findChild<QLineEdit*>(QStringLiteral("TextNum_2"))->setText("100");
  f->findChild<QLineEdit*>(QStringLiteral("TextNum_3"))->setText("00");
}

// The program started as a new process: the benchmark program run again with
// TARVEX_BENCH_START set to a program folder starts the program there, draws its
// main window and ends at once, before any benchmark runs.
const bool startedAlone = [] {
  const char* dir = std::getenv("TARVEX_BENCH_START");
  if (!dir) return false;
  app();
  const bool ok = startProgram(QString::fromLocal8Bit(dir)) != nullptr;
  settle();
  std::_Exit(ok ? 0 : 1);
}();

// ---------------------------------------------------------------------------------------------
// The steps through the windows.

// From the start of a new process to its main window drawn: loading the program and Qt,
// the application object, the start-up check, the main window.
void Program_StartUpNewProcess(benchmark::State& state) {
  folder();
  for (auto _ : state) {
    try {
      tarvex::bench::runChild("TARVEX_BENCH_START=" + folder().dir);
    } catch (const std::exception&) {
      state.SkipWithError("the program did not start");
    }
  }
}

void Program_StartUp(benchmark::State& state) {
  folder();
  endProgramNow();
  for (auto _ : state) {
    if (!startProgram(QString::fromStdString(folder().dir))) state.SkipWithError("start-up failed");
    settle();
    state.PauseTiming();
    endProgramNow();
    state.ResumeTiming();
  }
}

void Program_OrdersPressed(benchmark::State& state) {
  program();
  unload<FrOrder>();
  for (auto _ : state) {
    press("Order");
    settle();
    state.PauseTiming();
    unload<FrOrder>();
    state.ResumeTiming();
  }
}

void Program_LineAdded(benchmark::State& state) {
  FrOrder* f = orderWindowWithSeries();
  sqlite3* raw = nullptr;
  sqlite3_open(folder().db.c_str(), &raw);
  sqlite3_busy_timeout(raw, 10000);
  for (auto _ : state) {
    state.PauseTiming();
    typeOpening(f);
    state.ResumeTiming();
    f->findChild<QPushButton*>(QStringLiteral("CmdAdd"))->click();
    settle();
    state.PauseTiming();
    // The order keeps its size: the line goes again.
    sqlite3_exec(raw, "DELETE FROM Cuts WHERE rowid = (SELECT MAX(rowid) FROM Cuts)", nullptr, nullptr, nullptr);
    state.ResumeTiming();
  }
  sqlite3_close(raw);
}

void Program_FindOrderAndLoad(benchmark::State& state) {
  program();
  if (!loadedWindow<FrOrder>()) press("Order");
  int row = 16000;
  for (auto _ : state) {
    FormFindOrder* find = window<FormFindOrder>();
    find->show();
    settle();
    find->findChild<DataSource*>(QStringLiteral("DataOrders"))->moveTo(row++ % 2 ? 16001 : 16000);
    find->Get_Order();  // what its timer runs 100 ms after the move
    settle();
    find->Sel_Order();  // "טען הזמנה"
    settle();
  }
}

void Program_Print200Lines(benchmark::State& state) {
  program();
  unload<FrOrder>();
  globals().CurOrderNum = kPrintOrder;
  FrOrder* f = window<FrOrder>();
  showChild(f);
  settle();
  const QString pdf = QString::fromStdString(folder().dir + "/order.pdf");
  for (auto _ : state) {
    f->findChild<QPushButton*>(QStringLiteral("CmdPrint"))->click();
    auto* report = loadedWindow<DataReport1>();
    if (!report || !report->exportPdf(pdf)) state.SkipWithError("no PDF");
    settle();
  }
  state.counters["pages"] = loadedWindow<DataReport1>() ? loadedWindow<DataReport1>()->pageCount() : 0;
  unload<DataReport1>();
  unload<FrOrder>();
}

void Program_SeriesEditorOpened(benchmark::State& state) {
  program();
  for (auto _ : state) {
    press("Serials");
    settle();
    state.PauseTiming();
    unload<FrSerials>();
    state.ResumeTiming();
  }
}

// ---------------------------------------------------------------------------------------------
// The same steps' database work: through the engine layer, and as the same statements
// on raw sqlite3. A list on screen reads the rows it shows, every column of each.

using store::Database;
using store::Recordset;
using store::Value;

std::shared_ptr<Database> open() { return Database::open(folder().db); }

// Reads every column of up to `rows` rows from the start (or, with fromEnd, the last ones).
void readRows(Recordset& rs, int rows, bool fromEnd = false) {
  const int n = rs.recordCount();
  const int first = fromEnd ? std::max(0, n - rows) : 0;
  const int columns = static_cast<int>(rs.fields().size());
  for (int r = first; r < std::min(n, first + rows); ++r) {
    rs.setAbsolutePosition(r);
    for (int c = 0; c < columns; ++c) benchmark::DoNotOptimize(rs.value(c));
  }
}

// A list bound to a fresh recordset: its keys read, its shown rows read.
std::unique_ptr<Recordset> list(std::unique_ptr<Recordset> rs, int rows = kRowsShown, bool fromEnd = false) {
  benchmark::DoNotOptimize(rs->absolutePosition());
  readRows(*rs, rows, fromEnd);
  return rs;
}

// A handle on raw sqlite3, opened with the engine's settings and checks.
class Raw {
 public:
  explicit Raw(const std::string& path, bool readOnly = false) {
    check(sqlite3_open_v2(path.c_str(), &db_, readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE, nullptr), db_,
          "open");
    sqlite3_busy_timeout(db_, 10000);
    exec("PRAGMA synchronous=FULL");
    keys("SELECT name FROM sqlite_master");
    if (!readOnly) keys("PRAGMA journal_mode");
  }
  ~Raw() {
    for (auto& [sql, st] : cache_) sqlite3_finalize(st);
    sqlite3_close_v2(db_);
  }
  Raw(const Raw&) = delete;
  Raw& operator=(const Raw&) = delete;

  sqlite3_stmt* prepare(const std::string& sql) {
    auto it = cache_.find(sql);
    if (it != cache_.end()) return it->second;
    sqlite3_stmt* st = nullptr;
    check(sqlite3_prepare_v3(db_, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &st, nullptr), db_, sql.c_str());
    return cache_[sql] = st;
  }
  void bind(sqlite3_stmt* st, const std::vector<Value>& params) {
    for (std::size_t i = 0; i < params.size(); ++i) {
      const int at = static_cast<int>(i + 1);
      const Value& v = params[i];
      if (v.kind() == Value::Kind::Int)
        sqlite3_bind_int64(st, at, v.toInt());
      else if (v.kind() == Value::Kind::Double)
        sqlite3_bind_double(st, at, v.toDouble());
      else if (v.isNull())
        sqlite3_bind_null(st, at);
      else
        sqlite3_bind_text(st, at, v.toText().c_str(), -1, SQLITE_TRANSIENT);
    }
  }
  void exec(const std::string& sql, const std::vector<Value>& params = {}) {
    sqlite3_stmt* st = prepare(sql);
    bind(st, params);
    while (sqlite3_step(st) == SQLITE_ROW) {
    }
    check(sqlite3_reset(st), db_, sql.c_str());
  }
  // The first column of every row: a keyset.
  std::vector<std::int64_t> keys(const std::string& sql, const std::vector<Value>& params = {}) {
    sqlite3_stmt* st = prepare(sql);
    bind(st, params);
    std::vector<std::int64_t> out;
    while (sqlite3_step(st) == SQLITE_ROW) out.push_back(sqlite3_column_int64(st, 0));
    check(sqlite3_reset(st), db_, sql.c_str());
    return out;
  }
  // Every column of one row, read as the program reads a row.
  void row(const std::string& table, std::int64_t key) {
    sqlite3_stmt* st = prepare("SELECT * FROM " + table + " WHERE rowid = ?1");
    sqlite3_bind_int64(st, 1, key);
    if (sqlite3_step(st) == SQLITE_ROW)
      for (int c = 0; c < sqlite3_column_count(st); ++c) {
        switch (sqlite3_column_type(st, c)) {
          case SQLITE_INTEGER: benchmark::DoNotOptimize(sqlite3_column_int64(st, c)); break;
          case SQLITE_FLOAT: benchmark::DoNotOptimize(sqlite3_column_double(st, c)); break;
          case SQLITE_TEXT:
            benchmark::DoNotOptimize(std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, c))));
            break;
          default: break;
        }
      }
    sqlite3_reset(st);
  }
  // A list: its keys, then its shown rows.
  std::vector<std::int64_t> list(const std::string& table, const std::string& keySql, int rows = kRowsShown,
                                 bool fromEnd = false, const std::vector<Value>& params = {}) {
    auto k = keys(keySql, params);
    const int n = static_cast<int>(k.size());
    const int first = fromEnd ? std::max(0, n - rows) : 0;
    for (int r = first; r < std::min(n, first + rows); ++r) row(table, k[static_cast<std::size_t>(r)]);
    return k;
  }
  std::int64_t lastInsert() const { return sqlite3_last_insert_rowid(db_); }
  sqlite3* handle() const { return db_; }

 private:
  sqlite3* db_ = nullptr;
  std::map<std::string, sqlite3_stmt*> cache_;
};

std::string linesKeys(int order, const char* by) {
  return "SELECT rowid FROM CUTS WHERE ORDER_NUM = " + std::to_string(order) + " ORDER BY " + by + ", rowid";
}
std::string orderKeys(int order) {
  return "SELECT rowid FROM Orders WHERE Number = " + std::to_string(order) + " ORDER BY rowid";
}

const char* const kLookups[] = {"MashkofColor", "KanafColor", "GlassColor", "ReshetColor",
                                "MashkofKind",  "KanafKind",  "GlassKind",  "ReshetKind"};

// A step's database work done in turns through the engine layer and on raw sqlite3,
// so that both meet the same load of the machine. The benchmark's time is the
// layer's; the counters give both means and their ratio.
struct Step {
  std::function<void()> layer, raw;
  std::function<void()> reset = [] {};  // after each run, not timed
};

void compare(benchmark::State& state, const std::function<Step()>& make) {
  folder();
  Step step = make();
  using Clock = std::chrono::steady_clock;
  double layer = 0, raw = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    step.layer();
    const double l = std::chrono::duration<double>(Clock::now() - t0).count();
    step.reset();
    const auto t1 = Clock::now();
    step.raw();
    const double r = std::chrono::duration<double>(Clock::now() - t1).count();
    step.reset();
    state.SetIterationTime(l);
    layer += l;
    raw += r;
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["layer_ms"] = layer / n * 1e3;
  state.counters["raw_ms"] = raw / n * 1e3;
  state.counters["layer/raw"] = raw > 0 ? layer / raw : 0;
}

// Start-up: the check of Orders (two handles, the list of tables, each column looked for).
Step startUp() {
  store::OrdersCheckUi ui;
  ui.DbErrorHandler = [](int, const std::string&) {};
  ui.notUpdatable = [] {};
  return {
      [ui] { store::BuildOrdersTable(folder().db, ui); },
      [] {
        Raw check(folder().db);
        {
          Raw tables(folder().db);
          benchmark::DoNotOptimize(tables.keys("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY rowid"));
        }
        for (int column = 0; column < 6; ++column) {
          benchmark::DoNotOptimize(::access(folder().db.c_str(), W_OK) + ::access(folder().dir.c_str(), W_OK));
          benchmark::DoNotOptimize(check.keys("SELECT name, type, pk FROM pragma_table_info('Orders')"));
        }
      }};
}

// "הזמנות": the open-or-create rule, the order window's load (its eight lists, the Cuts
// table, the order's row), the order's lines twice (the load, then the order step).
Step ordersPressed() {
  return {[] {
            auto rule = open();
            benchmark::DoNotOptimize(store::openOrCreateOrder(*rule));
            auto orders = list(rule->openTable("Orders"), 0);
            std::vector<std::unique_ptr<Recordset>> kept;
            for (const char* t : kLookups) kept.push_back(list(open()->openTable(t), 100));
            kept.push_back(list(open()->openTable("Cuts"), 0));
            kept.push_back(list(open()->openDynaset(orders::orderRowSql(kNewestOrder)), 1));
            kept.push_back(list(open()->openDynaset(orders::linesByDateSql(kNewestOrder)), 0));
            rule->close();
            kept.push_back(list(open()->openDynaset(orders::linesByDateSql(kNewestOrder))));
          },
          [] {
            auto rule = std::make_unique<Raw>(folder().db);
            rule->exec("BEGIN IMMEDIATE");
            const auto newest = rule->keys("SELECT rowid FROM Orders ORDER BY Number, rowid");
            rule->row("Orders", newest.back());
            rule->exec("COMMIT");
            benchmark::DoNotOptimize(rule->keys("SELECT rowid FROM Orders"));
            std::vector<std::unique_ptr<Raw>> kept;
            for (const char* t : kLookups) {
              kept.push_back(std::make_unique<Raw>(folder().db));
              kept.back()->list(t, std::string("SELECT rowid FROM ") + t, 100);
            }
            kept.push_back(std::make_unique<Raw>(folder().db));
            benchmark::DoNotOptimize(kept.back()->keys("SELECT rowid FROM Cuts"));
            kept.push_back(std::make_unique<Raw>(folder().db));
            kept.back()->list("Orders", orderKeys(kNewestOrder), 1);
            kept.push_back(std::make_unique<Raw>(folder().db));
            kept.back()->keys(linesKeys(kNewestOrder, "ORDER_DATE ASC"));
            rule.reset();
            kept.push_back(std::make_unique<Raw>(folder().db));
            kept.back()->list("Cuts", linesKeys(kNewestOrder, "ORDER_DATE ASC"));
          }};
}

// Adding a line: the series row sought, the line stored as the order's next (one
// immediate transaction), the line list read again, the customer details saved.
// The line goes again after each run, so the order keeps its size.
Step lineAdded() {
  struct State {
    orders::LineCalc calc;
    orders::LineEntry entry;
    std::vector<Value> values;  // the same line as raw values
    std::unique_ptr<Recordset> lines = open()->openDynaset(orders::linesByDateSql(kNewestOrder));
    Raw rawLines{folder().db};
    Raw cleaner{folder().db};
  };
  auto st = std::make_shared<State>();
  orders::SeriesAmounts amounts;
  amounts.Kanaf_Num = 2;
  orders::calcOpening(st->calc, 120.5, 100);
  orders::calcParts(st->calc, amounts, 0, "רגיל");
  st->entry.Name = "סדרה 7001";
  st->entry.Kinds = {"אלומיניום", "אלומיניום", "שקוף", "רגילה"};
  st->entry.Colors = {"לבן", "לבן", "שקוף", "אפור"};
  st->entry.Kanaf_Num = 2;
  st->entry.Order_Num = kNewestOrder;
  st->entry.Order_Date = store::Date{2024, 5, 1};
  for (const auto& v : orders::newLineRow(st->calc, st->entry)) st->values.push_back(v.value_or(Value()));
  st->values[orders::cuts::Order_Date] = Value("2024-05-01");
  return {
      [st] {
        {
          auto db = open();
          auto serials = db->openTable("Serials");
          orders::seekSeries(*serials, 1);
          benchmark::DoNotOptimize(orders::seriesAmounts(*serials));
        }
        benchmark::DoNotOptimize(orders::addLine(open(), st->calc, st->entry));
        st->lines->requery();
        readRows(*st->lines, kRowsShown, true);
        auto db = open();
        auto order = db->openDynaset(orders::orderRowSql(kNewestOrder));
        orders::saveOrderDetails(*order, "ישראל ישראלי", "רחוב הרצל 12, נתניה", "09-8765432", false);
        db->close();
      },
      [st] {
        {
          Raw db(folder().db);
          db.row("Serials",
                 db.keys("SELECT rowid FROM Serials WHERE AutoNum = ?1 ORDER BY rowid LIMIT 1", {Value(1)}).at(0));
        }
        {
          Raw db(folder().db);
          db.exec("BEGIN IMMEDIATE");
          const auto k = db.keys(linesKeys(kNewestOrder, "NUM ASC"));
          db.row("Cuts", k.back());
          st->values[0] = Value(static_cast<std::int64_t>(k.size() + 1));
          db.exec(
              "INSERT INTO Cuts VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
              st->values);
          db.exec("COMMIT");
        }
        st->rawLines.list("Cuts", linesKeys(kNewestOrder, "ORDER_DATE ASC"), kRowsShown, true);
        Raw db(folder().db);
        const auto k = db.list("Orders", orderKeys(kNewestOrder), 1);
        db.exec("UPDATE Orders SET CustomerName = ?, CustomerAddress = ?, CustomerTel = ? WHERE rowid = ?",
                {Value("ישראל ישראלי"), Value("רחוב הרצל 12, נתניה"), Value("09-8765432"), Value(k.at(0))});
      },
      [st] { st->cleaner.exec("DELETE FROM Cuts WHERE rowid = (SELECT MAX(rowid) FROM Cuts)"); }};
}

// The search dialog: every order by number (the newest current, its lines listed),
// a move to another order and its lines, then that order loaded into the order window.
Step findOrderAndLoad() {
  constexpr int kTarget = 16000;
  return {[] {
            auto all = list(open()->openDynaset("SELECT * FROM Orders Order by Number"), kRowsShown, true);
            auto lines = list(open()->openDynaset(orders::linesByDateSql(kNewestOrder)));
            all->setAbsolutePosition(kTarget - 1);
            readRows(*all, 1);
            const auto number = static_cast<int>(all->value("Number").toInt());
            lines = list(open()->openDynaset(orders::linesByDateSql(number)));
            auto row = list(open()->openDynaset(orders::orderRowSql(number)), 1);
            auto shown = list(open()->openDynaset(orders::linesByDateSql(number)));
          },
          [] {
            Raw all(folder().db);
            const auto orders = all.list("Orders", "SELECT rowid FROM Orders ORDER BY Number, rowid", kRowsShown, true);
            Raw lines(folder().db);
            lines.list("Cuts", linesKeys(kNewestOrder, "ORDER_DATE ASC"));
            all.row("Orders", orders.at(kTarget - 1));
            Raw moved(folder().db);
            moved.list("Cuts", linesKeys(kTarget, "ORDER_DATE ASC"));
            Raw row(folder().db);
            row.list("Orders", orderKeys(kTarget), 1);
            Raw shown(folder().db);
            shown.list("Cuts", linesKeys(kTarget, "ORDER_DATE ASC"));
          }};
}

// Printing a 200-line order: the customer details saved, the lines renumbered 1..N in
// one transaction, and the report's rows read at once through its own read-only connection.
Step print200Lines() {
  return {[] {
            {
              auto db = open();
              auto order = db->openDynaset(orders::orderRowSql(kPrintOrder));
              orders::saveOrderDetails(*order, "ישראל ישראלי", "רחוב הרצל 12, נתניה", "09-8765432", false);
            }
            orders::renumberLines(*open(), kPrintOrder);
            const auto report = Database::openReadOnly(folder().db)->readRows(orders::printLinesSql(kPrintOrder));
            if (report.values.size() != kPrintLines) std::abort();
          },
          [] {
            {
              Raw db(folder().db);
              const auto k = db.list("Orders", orderKeys(kPrintOrder), 1);
              db.exec("UPDATE Orders SET CustomerName = ?, CustomerAddress = ?, CustomerTel = ? WHERE rowid = ?",
                      {Value("ישראל ישראלי"), Value("רחוב הרצל 12, נתניה"), Value("09-8765432"), Value(k.at(0))});
            }
            {
              Raw db(folder().db);
              const auto k = db.keys(linesKeys(kPrintOrder, "NUM ASC"));
              db.exec("BEGIN IMMEDIATE");
              std::int64_t num = 0;
              for (auto key : k) {
                db.row("Cuts", key);
                db.exec("UPDATE Cuts SET Num = ? WHERE rowid = ?", {Value(++num), Value(key)});
              }
              db.exec("COMMIT");
            }
            Raw report(folder().db, true);
            report.list("Cuts", linesKeys(kPrintOrder, "NUM ASC"), kPrintLines);
          }};
}

// The series editor: every series as a table, the shown rows read.
Step seriesEditorOpened() {
  return {[] { list(open()->openTable("Serials")); },
          [] {
            Raw db(folder().db);
            db.list("Serials", "SELECT rowid FROM Serials");
          }};
}

}  // namespace

BENCHMARK(Program_StartUpNewProcess)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);
BENCHMARK(Program_StartUp)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Program_OrdersPressed)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Program_LineAdded)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Program_FindOrderAndLoad)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Program_Print200Lines)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Program_SeriesEditorOpened)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_CAPTURE(compare, Store_StartUp, startUp)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK_CAPTURE(compare, Store_OrdersPressed, ordersPressed)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK_CAPTURE(compare, Store_LineAdded, lineAdded)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK_CAPTURE(compare, Store_FindOrderAndLoad, findOrderAndLoad)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK_CAPTURE(compare, Store_Print200Lines, print200Lines)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK_CAPTURE(compare, Store_SeriesEditorOpened, seriesEditorOpened)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();
