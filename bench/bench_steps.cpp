// The window steps on databases of three sizes, each beside raw sqlite3 running only the
// statements the step needs:
//   a  1,000 orders, 10,000 lines, 500 series
//   b  32,767 orders, 330,000 lines, 500 series
//   c  32,767 orders, 3,000,000 lines, 50,000 series
//   e  one order, one series: the windows' own work, with next to no data
// In each, the newest order (open) has 10 lines, the one below it 1,000 and the next 10,000
// (on top of the lines above). Steps: "הזמנות" to the order window drawn, the order window on
// orders of 10, 1,000 and 10,000 lines, adding a line, the search dialog opened, the series
// picker opened. Peak memory of a step is taken in a child process (the benchmark program run
// again with TARVEX_BENCH_STEP set), so that earlier steps do not hide it. The start-up is
// compared, also in child processes, with a bare maximized right-to-left QMainWindow + QMdiArea.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sqlite3.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QAction>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QPushButton>
#include <QToolButton>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench_app.h"
#include "child_process.h"
#include "full_db.h"
#include "orders/FormFindOrder.h"
#include "orders/FormSelectSerial.h"
#include "orders/FrOrder.h"
#include "program_driver.h"
#include "shell/DataSource.h"
#include "shell/Program.h"
#include "shell/Windows.h"
#include "store/Globals.h"

using namespace tarvex;
using namespace tarvex::bench;

namespace {

// A window's button by its name, as the user's tools find it.
QAbstractButton* button(QWidget* window, const char* name) {
  return window->findChild<QAbstractButton*>(QString::fromLatin1(name));
}

constexpr int kRowsShown = 25;  // rows a list shows at once
const std::vector<int> kLongOrders = {10, 1000, 10000};
const char* const kSizeNames[] = {"e", "a", "b", "c"};  // benchmark argument 0..3

struct Size {
  const char* name;
  DbShape shape;
};

const std::map<std::string, DbShape>& shapes() {
  static const std::map<std::string, DbShape> s = {
      {"a", {1000, 10000, 500, kLongOrders}},
      {"b", {32767, 330000, 500, kLongOrders}},
      {"c", {32767, 3000000, 50000, kLongOrders}},
      {"e", {1, 0, 1, {10}}},
  };
  return s;
}

void check(int rc, sqlite3* db, const char* what) {
  if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
    throw std::runtime_error(std::string(what) + ": " + sqlite3_errmsg(db));
}

// A program folder whose Aluminium.mdb is the cached database of that size.
std::string folderOf(const std::string& size) {
  static std::map<std::string, std::string> made;
  if (auto it = made.find(size); it != made.end()) return it->second;
  const std::string db = tarvex::bench::sizedDb(size, shapes().at(size));
  const std::string dir = std::string(TARVEX_BENCH_CACHE) + "/program-" + size;
  std::filesystem::create_directories(dir);
  const std::string link = dir + "/Aluminium.mdb";
  std::error_code ec;
  std::filesystem::remove(link, ec);
  std::filesystem::create_symlink(db, link);
  return made[size] = dir;
}

int newestOrder(const std::string& size) { return shapes().at(size).orders; }
// The order of `lines` lines: the newest, or one of the two below it.
int orderWith(const std::string& size, int lines) {
  for (std::size_t i = 0; i < kLongOrders.size(); ++i)
    if (kLongOrders[i] == lines) return newestOrder(size) - static_cast<int>(i);
  throw std::runtime_error("no order of that many lines");
}

// ---------------------------------------------------------------------------------------------
// Driving the program.

std::string running;  // the size the program runs on

QMainWindow* programOn(const std::string& size) {
  app();
  if (running != size || !mainWindow() || programEnded()) {
    if (!running.empty()) endProgramNow();
    running.clear();
    if (!startProgram(QString::fromStdString(folderOf(size)))) throw std::runtime_error("start-up failed");
    running = size;
    settle();
  }
  return mainWindow();
}

void press(const std::string& size, const char* tag) { tarvex::bench::press(programOn(size), tag); }

FrOrder* orderWindow(const std::string& size) {
  programOn(size);
  if (!loadedWindow<FrOrder>()) press(size, "Order");
  settle();
  return loadedWindow<FrOrder>();
}

// A line added during a run goes again, so the order keeps its size.
void dropNewestLine(const std::string& size, int = 0) {
  sqlite3* raw = nullptr;
  check(sqlite3_open(folderOf(size).append("/Aluminium.mdb").c_str(), &raw), raw, "open");
  sqlite3_busy_timeout(raw, 10000);
  check(sqlite3_exec(raw, "DELETE FROM Cuts WHERE rowid = (SELECT max(rowid) FROM Cuts)", nullptr, nullptr, nullptr),
        raw, "delete");
  sqlite3_close(raw);
}

// A step: made ready untimed, run timed, put back untimed. `lines` only for the order window.
struct Step {
  std::function<void(const std::string&, int)> before, run, after;
};

const std::map<std::string, Step>& steps() {
  static const std::map<std::string, Step> s = {
      {"OrdersPressed",
       {[](const std::string& size, int) {
          programOn(size);
          unload<FrOrder>();
        },
        [](const std::string& size, int) {
          press(size, "Order");
          settle();
        },
        [](const std::string&, int) { unload<FrOrder>(); }}},
      {"OrderWindow",
       {[](const std::string& size, int lines) {
          programOn(size);
          unload<FrOrder>();
          globals().CurOrderNum = static_cast<std::int16_t>(orderWith(size, lines));
        },
        [](const std::string&, int) {
          showChild(window<FrOrder>());
          settle();
        },
        [](const std::string&, int) { unload<FrOrder>(); }}},
      {"LineAdded",
       {[](const std::string& size, int) {
          FrOrder* f = orderWindow(size);
          if (!globals().CurSerialNum) {
            button(f, "CmdPicSerial")->click();
            auto* picker = loadedWindow<FormSelectSerial>();
            picker->findChild<DataSource*>(QStringLiteral("DataSerials"))->moveTo(0);
            button(picker, "CmdPic")->click();
            settle();
          }
          const char* typed[] = {"120", "50", "100", "00"};
          for (int i = 0; i < 4; ++i)
            f->findChild<QLineEdit*>(QStringLiteral("TextNum_%1").arg(i))->setText(QString::fromLatin1(typed[i]));
        },
        [](const std::string&, int) {
          button(loadedWindow<FrOrder>(), "CmdAdd")->click();
          settle();
        },
        dropNewestLine}},
      {"SearchDialog",
       {[](const std::string& size, int) {
          orderWindow(size);
          unload<FormFindOrder>();
        },
        [](const std::string&, int) {
          window<FormFindOrder>()->show();
          settle();
        },
        [](const std::string&, int) { unload<FormFindOrder>(); }}},
      {"SeriesPicker",
       {[](const std::string& size, int) {
          orderWindow(size);
          unload<FormSelectSerial>();
        },
        [](const std::string&, int) {
          button(loadedWindow<FrOrder>(), "CmdPicSerial")->click();
          settle();
        },
        [](const std::string&, int) { unload<FormSelectSerial>(); }}},
  };
  return s;
}

// ---------------------------------------------------------------------------------------------
// Peak memory of one step, in a child process.

long statusKb(const char* field) {
  std::ifstream in("/proc/self/status");
  std::string line;
  const std::string key = std::string(field) + ":";
  while (std::getline(in, line))
    if (line.rfind(key, 0) == 0) return std::atol(line.c_str() + key.size());
  return 0;
}

// TARVEX_BENCH_STEP=step:size:lines runs the step once after making it ready, and prints the
// resident memory before it and the peak during it (kB).
const bool stepAlone = [] {
  const char* spec = std::getenv("TARVEX_BENCH_STEP");
  if (!spec) return false;
  const std::string text = spec;
  const auto c1 = text.find(':'), c2 = text.find(':', c1 + 1);
  const std::string name = text.substr(0, c1), size = text.substr(c1 + 1, c2 - c1 - 1);
  const int lines = std::atoi(text.c_str() + c2 + 1);
  const Step& step = steps().at(name);
  step.before(size, lines);
  const long before = statusKb("VmRSS");
  std::ofstream("/proc/self/clear_refs") << "5";  // the peak starts again from here
  step.run(size, lines);
  std::printf("%ld %ld\n", before, statusKb("VmHWM"));
  std::fflush(stdout);
  step.after(size, lines);
  std::_Exit(0);
}();

void memoryOf(benchmark::State& state, const std::string& name, const std::string& size, int lines) {
  folderOf(size);  // made here, not in the child
  const Child c = runChild("TARVEX_BENCH_STEP=" + name + ":" + size + ":" + std::to_string(lines));
  long before = 0, peak = 0;
  if (std::sscanf(c.out.c_str(), "%ld %ld", &before, &peak) != 2) throw std::runtime_error("no memory figures");
  state.counters["peak_MiB"] = static_cast<double>(peak) / 1024;
  state.counters["step_MiB"] = static_cast<double>(peak - before) / 1024;
}

// ---------------------------------------------------------------------------------------------
// The steps through the windows.

// Runs a step (made ready and put back untimed); with `memory`, its peak memory after.
void runStep(benchmark::State& state, const Step& step, const std::string& name, const std::string& size, int lines,
             bool memory) {
  try {
    for (auto _ : state) {
      state.PauseTiming();
      step.before(size, lines);
      state.ResumeTiming();
      step.run(size, lines);
      state.PauseTiming();
      step.after(size, lines);
      state.ResumeTiming();
    }
    if (memory) memoryOf(state, name, size, lines);
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
  }
}

void runStep(benchmark::State& state, const std::string& name, const std::string& size, int lines = 0) {
  runStep(state, steps().at(name), name, size, lines, true);
}

// ---------------------------------------------------------------------------------------------
// The references: raw sqlite3, only the statements each step needs, a new handle as the
// program opens one. A list on screen reads every column of the rows it shows.

class Raw {
 public:
  explicit Raw(const std::string& size) {
    const std::string path = folderOf(size) + "/Aluminium.mdb";
    check(sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr), db_, "open");
    sqlite3_busy_timeout(db_, 10000);
  }
  ~Raw() {
    for (auto& [sql, st] : kept_) sqlite3_finalize(st);
    sqlite3_close(db_);
  }
  Raw(const Raw&) = delete;
  Raw& operator=(const Raw&) = delete;

  // Runs a statement with integer parameters; reads every column of every row.
  std::int64_t run(const std::string& sql, const std::vector<std::int64_t>& params = {}) {
    sqlite3_stmt*& st = kept_[sql];
    if (!st) check(sqlite3_prepare_v2(db_, sql.c_str(), -1, &st, nullptr), db_, sql.c_str());
    for (std::size_t i = 0; i < params.size(); ++i) sqlite3_bind_int64(st, static_cast<int>(i + 1), params[i]);
    std::int64_t first = 0;
    bool any = false;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
      if (!any) first = sqlite3_column_int64(st, 0);
      any = true;
      for (int c = 0; c < sqlite3_column_count(st); ++c) benchmark::DoNotOptimize(sqlite3_column_text(st, c));
    }
    check(rc, db_, sql.c_str());
    sqlite3_reset(st);
    return first;
  }
  sqlite3* handle() const { return db_; }

 private:
  sqlite3* db_ = nullptr;
  std::map<std::string, sqlite3_stmt*> kept_;
};

// The rows of one order's lines the list shows: its count, then the last rows (the window
// moves to the last line) or the first.
void orderLines(Raw& raw, std::int64_t order, bool last) {
  const std::int64_t n = raw.run("SELECT count(*) FROM Cuts WHERE Order_Num = ?", {order});
  raw.run("SELECT * FROM Cuts WHERE Order_Num = ? ORDER BY Order_Date, rowid LIMIT ? OFFSET ?",
          {order, kRowsShown, last ? std::max<std::int64_t>(0, n - kRowsShown) : 0});
}

// The order window's load: its eight lists, the order's row, its lines.
void orderWindowRaw(Raw& raw, std::int64_t order) {
  for (const char* t : {"MashkofColor", "KanafColor", "GlassColor", "ReshetColor", "MashkofKind", "KanafKind",
                        "GlassKind", "ReshetKind"})
    raw.run(std::string("SELECT * FROM ") + t);
  raw.run("SELECT * FROM Orders WHERE Number = ?", {order});
  orderLines(raw, order, true);
}

using Reference = std::function<void(const std::string&, int)>;

const std::map<std::string, Reference>& references() {
  static const std::map<std::string, Reference> r = {
      {"OrdersPressed",
       [](const std::string& size, int) {
         Raw raw(size);
         const std::int64_t newest =
             raw.run("SELECT Number, Open_Close, Order_Date FROM Orders ORDER BY Number DESC LIMIT 1");
         orderWindowRaw(raw, newest);
       }},
      {"OrderWindow",
       [](const std::string& size, int lines) {
         Raw raw(size);
         orderWindowRaw(raw, orderWith(size, lines));
       }},
      {"LineAdded",
       [](const std::string& size, int) {
         Raw raw(size);
         const std::int64_t order = newestOrder(size);
         raw.run("SELECT * FROM Serials WHERE AutoNum = 1");
         raw.run("BEGIN IMMEDIATE");
         const std::int64_t num = raw.run("SELECT max(Num) FROM Cuts WHERE Order_Num = ?", {order}) + 1;
         std::string insert = "INSERT INTO Cuts VALUES (?";
         for (int i = 1; i < 39; ++i) insert += ", ?";
         std::vector<std::int64_t> values(39, 1);
         values[0] = num;
         values[37] = order;
         raw.run(insert + ")", values);
         raw.run("COMMIT");
         orderLines(raw, order, true);
         raw.run("UPDATE Orders SET CustomerName = NULL, CustomerAddress = NULL, CustomerTel = NULL WHERE Number = ?",
                 {order});
       }},
      {"SearchDialog",
       [](const std::string& size, int) {
         Raw raw(size);
         const std::int64_t n = raw.run("SELECT count(*) FROM Orders");
         raw.run("SELECT * FROM Orders ORDER BY Number LIMIT ? OFFSET ?",
                 {kRowsShown, std::max<std::int64_t>(0, n - kRowsShown)});
         orderLines(raw, newestOrder(size), false);
       }},
      {"SeriesPicker",
       [](const std::string& size, int) {
         Raw raw(size);
         raw.run("SELECT count(*) FROM Serials");
         raw.run("SELECT * FROM Serials ORDER BY AutoNum LIMIT ?", {kRowsShown});
       }},
  };
  return r;
}

void runReference(benchmark::State& state, const std::string& name, const std::string& size, int lines = 0) {
  const auto nothing = [](const std::string&, int) {};
  const Step step{nothing, references().at(name), name == "LineAdded" ? Reference(dropNewestLine) : Reference(nothing)};
  runStep(state, step, name, size, lines, false);
}

// ---------------------------------------------------------------------------------------------
// Start-up beside a bare Qt window, both as new processes, in turns.

// The child's own peak (a spawned child's maxrss may still count its parent's pages).
[[noreturn]] void endWithPeak() {
  std::printf("%ld\n", statusKb("VmHWM"));
  std::fflush(stdout);
  std::_Exit(0);
}

// TARVEX_BENCH_PROGRAM=folder: the program started there, its main window drawn, then the end.
const bool programAlone = [] {
  const char* dir = std::getenv("TARVEX_BENCH_PROGRAM");
  if (!dir) return false;
  app();
  if (!startProgram(QString::fromLocal8Bit(dir))) std::_Exit(1);
  settle();
  endWithPeak();
}();

// TARVEX_BENCH_BARE=1: a maximized right-to-left main window with an MDI area, drawn, then the end.
const bool bareAlone = [] {
  if (!std::getenv("TARVEX_BENCH_BARE")) return false;
  app().setLayoutDirection(Qt::RightToLeft);
  QMainWindow w;
  w.setCentralWidget(new QMdiArea(&w));
  w.showMaximized();
  settle();
  endWithPeak();
}();

void StartUp_BesideBareWindow(benchmark::State& state) {
  try {
    const std::string dir = folderOf("b");
    double program = 0, bare = 0;
    long programKb = 0, bareKb = 0;
    for (auto _ : state) {
      const Child p = runChild("TARVEX_BENCH_PROGRAM=" + dir);
      const Child b = runChild("TARVEX_BENCH_BARE=1");
      program += p.seconds;
      bare += b.seconds;
      programKb = std::max(programKb, std::atol(p.out.c_str()));
      bareKb = std::max(bareKb, std::atol(b.out.c_str()));
      state.SetIterationTime(p.seconds);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["program_ms"] = program / n * 1000;
    state.counters["bare_ms"] = bare / n * 1000;
    state.counters["time_ratio"] = program / bare;
    state.counters["program_MiB"] = static_cast<double>(programKb) / 1024;
    state.counters["bare_MiB"] = static_cast<double>(bareKb) / 1024;
    state.counters["memory_ratio"] = static_cast<double>(programKb) / static_cast<double>(bareKb);
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
  }
}

void sizes(benchmark::internal::Benchmark* b) {
  for (int s = 0; s < 4; ++s) b->Args({s, 0});
}
void sizesAndLines(benchmark::internal::Benchmark* b) {
  for (int s = 0; s < 4; ++s)
    for (int lines : kLongOrders)
      if (s > 0 || lines == 10) b->Args({s, lines});
}

// Step_… through the windows, Raw_… the reference, in that order for each step.
const bool registered = [] {
  for (const char* name : {"OrdersPressed", "OrderWindow", "LineAdded", "SearchDialog", "SeriesPicker"}) {
    for (const bool reference : {false, true}) {
      const std::string title = std::string(reference ? "Raw_" : "Step_") + name;
      benchmark::RegisterBenchmark(title.c_str(),
                                   [name, reference](benchmark::State& state) {
                                     const std::string size = kSizeNames[state.range(0)];
                                     const int lines = state.range(1) ? static_cast<int>(state.range(1)) : 0;
                                     if (reference)
                                       runReference(state, name, size, lines);
                                     else
                                       runStep(state, name, size, lines);
                                   })
          ->Apply(std::string(name) == "OrderWindow" ? sizesAndLines : sizes)
          ->Unit(benchmark::kMillisecond)
          ->UseRealTime();
    }
  }
  return true;
}();

}  // namespace

BENCHMARK(StartUp_BesideBareWindow)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);
