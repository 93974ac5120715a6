// One workstation of the workshop, without windows: it runs the steps of the
// main window and the order window through the program's own code on a shared
// database file and writes what it did to a log, one line per step, so that a
// test can check the file against every station's log afterwards.
//
//   tarvex_station work  <db> <station> <seed> <rounds> <log>   a random mix of every step
//   tarvex_station add   <db> <station> <order> <log>           adds lines until killed
//   tarvex_station churn <db> <station> <order> <log>           add, delete the first, print; until killed
//   tarvex_station check <db> <station> 0 <log>                 drops Orders and runs the start-up check; until killed
//   tarvex_station lock  <db>                                   holds the file locked until killed
//   tarvex_station write <db>                                   holds its write lock until killed
//
// Log lines ("<what> <marker or order> [...]"):
//   T m        an add of the line with marker m (its opening width) is about to run
//   A m o n    it was stored in order o as line n
//   R m e      it was refused with engine error e; nothing was stored
//   d m        the line with marker m is about to be deleted
//   D m        it was deleted
//   O o c      the order rule chose order o (c = 1 when it created it)
//   N o        the new-order step created order o;  N 0 when it refused
//   S o text   the customer name text was saved into order o
//   C o        order o was closed
//   p o        order o is about to be renumbered for printing
//   P o        it was renumbered
//   E step e   a step failed with engine error e (the program would show its message)
//   c k        the start-up check is about to run for the k-th time on a file without Orders
//   K k        it finished
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "orders/LineCalc.h"
#include "orders/LineWriter.h"
#include "store/Access.h"
#include "store/Engine.h"
#include "store/Globals.h"
#include "store/OrderNumbers.h"
#include "store/OrdersCheck.h"

using namespace tarvex;
using store::EngineError;
using store::Value;

namespace {

int logFd = -1;

// One whole line per write, so that lines of a killed station are never torn.
void log(const std::string& line) {
  const std::string text = line + "\n";
  if (::write(logFd, text.data(), text.size()) != static_cast<ssize_t>(text.size())) std::_Exit(3);
}

std::string num(double d) { return store::formatDouble(d); }

// "בחר סדרה" and the cut computation: the series row found by its key, the
// sizes computed from the opening, as the order window does it.
orders::SeriesAmounts pickSeries(int serial) {
  auto db = OpenMyDataBase();
  auto rs = db->openTable("Serials");
  rs->setIndex(db->tableDef("Serials").indexes().at(0).name);
  rs->seek(Value(serial));
  if (rs->noMatch()) std::_Exit(4);
  globals().CurSerialNum = static_cast<std::int16_t>(serial);
  return *orders::seriesAmounts(*rs);
}

// "הוסף להזמנה" on order `order`: the line's marker is its opening width.
void addLine(int order, double marker, int serial) {
  const orders::SeriesAmounts amounts = pickSeries(serial);
  orders::LineCalc& r = orders::lineCalc();
  orders::calcOpening(r, marker, 100 + serial);
  orders::calcParts(r, amounts, 0, "רגיל");
  orders::LineEntry e;
  e.Name = "סדרה " + std::to_string(serial);
  e.Kinds = {"אלומיניום", "אלומיניום", "שקוף", "רגילה"};
  e.Colors = {"לבן", "לבן", "שקוף", "אפור"};
  e.Kanaf_Num = amounts.Kanaf_Num;
  e.Order_Num = order;
  e.Order_Date = store::Date::today();
  log("T " + num(marker));
  try {
    const orders::AddedLine added = orders::addLine(OpenMyDataBase(), r, e);
    log("A " + num(marker) + " " + std::to_string(order) + " " + std::to_string(added.Num));
  } catch (const EngineError& err) {
    log("R " + num(marker) + " " + std::to_string(err.number()));
  }
}

// The order window's line list, as "מחק שורה" and "מחק הכל" see it.
std::unique_ptr<store::Recordset> lineList(int order) {
  return OpenMyDataBase()->openDynaset(orders::linesByDateSql(order));
}

// "מחק שורה" on the line at `pick` of the list (modulo its length).
void deleteLine(int order, unsigned pick) {
  auto rs = lineList(order);
  if (rs->recordCount() == 0) return;
  rs->setAbsolutePosition(static_cast<int>(pick % static_cast<unsigned>(rs->recordCount())));
  const double marker = rs->value("MyWidth").toDouble();
  log("d " + num(marker));
  // "מחק שורה" as the window does it: a line another station deleted meanwhile is passed by.
  store::deleteRowsAt(*rs, {rs->absolutePosition()});
  log("D " + num(marker));
}

// "מחק הכל".
void deleteAll(int order) {
  auto rs = lineList(order);
  if (rs->recordCount() == 0) return;
  std::vector<double> markers;
  for (rs->moveFirst(); !rs->eof(); rs->moveNext()) markers.push_back(rs->value("MyWidth").toDouble());
  for (double m : markers) log("d " + num(m));
  orders::deleteAllLines(*rs);
  for (double m : markers) log("D " + num(m));
}

// FrOrder::SaveOrderDetails.
void saveDetails(int order, const std::string& name, bool close) {
  auto db = OpenMyDataBase();
  auto rs = db->openDynaset(orders::orderRowSql(order));
  orders::saveOrderDetails(*rs, name, "רחוב הרצל 1", "03-5551234", close);
  db->close();
  if (!name.empty()) log("S " + std::to_string(order) + " " + name);
  if (close) log("C " + std::to_string(order));
}

// "הדפס הזמנה" up to the report: the details, then the lines renumbered 1..N.
void print(int order, const std::string& name) {
  saveDetails(order, name, false);
  auto db = OpenMyDataBase();
  if (db->openDynaset(orders::printLinesSql(order))->recordCount() == 0) return;
  log("p " + std::to_string(order));
  orders::renumberLines(*db, order);
  log("P " + std::to_string(order));
}

// The toolbar's "הזמנות": the open-or-create rule.
int orderRule() {
  const store::OrderChoice c = store::openOrCreateOrder(*OpenMyDataBase());
  log("O " + std::to_string(c.number) + " " + (c.created ? "1" : "0"));
  return c.number;
}

// The start-up check, as every station runs it.
void startUp(const std::string& path) {
  store::OrdersCheckUi ui;
  ui.DbErrorHandler = [](int errNum, const std::string&) {
    if (errNum != 0) log("E startup " + std::to_string(errNum));
  };
  ui.notUpdatable = [] { log("E startup 3027"); };
  store::BuildOrdersTable(path, ui);
}

int work(int station, unsigned seed, int rounds) {
  std::mt19937 rng(seed);
  auto roll = [&](unsigned n) { return static_cast<unsigned>(rng() % n); };
  int shared = orderRule();
  int own = shared;
  int adds = 0;
  for (int round = 0; round < rounds; ++round) {
    const unsigned what = roll(100);
    const std::string name = "לקוח " + std::to_string(station) + "-" + std::to_string(round);
    const char* step = "";
    try {
      if (what < 45) {
        step = "add";
        // Markers: station * 10000 + a count, with a half so that none is a whole number.
        addLine(roll(2) ? shared : own, station * 10000 + ++adds + 0.5, 1 + static_cast<int>(roll(3)));
      } else if (what < 55) {
        step = "delete";
        deleteLine(roll(2) ? shared : own, roll(1000));
      } else if (what < 58) {
        step = "delete-all";
        deleteAll(own);
      } else if (what < 68) {
        step = "save";
        saveDetails(roll(2) ? shared : own, name, false);
      } else if (what < 80) {
        step = "print";
        print(roll(2) ? shared : own, name);
      } else if (what < 88) {
        step = "order";
        shared = orderRule();
      } else if (what < 94) {
        step = "new-order";
        auto db = OpenMyDataBase();
        const auto next = store::startNextOrder(*db);
        log("N " + std::to_string(next ? next->number : 0));
        if (next) own = next->number;
      } else {
        step = "close";
        // "סגור הזמנה": the details with the closed flag, then the print; the next
        // "הזמנות" then creates a new order, which becomes this station's own.
        saveDetails(shared, name, true);
        print(shared, name);
        const int next = orderRule();
        own = next;
        shared = next;
      }
    } catch (const EngineError& e) {
      log("E " + std::string(step) + " " + std::to_string(e.number()));
    }
  }
  return 0;
}

// Adds lines to one order until killed; markers count up from station * 100000.
int addForever(int station, int order) {
  for (int k = 1;; ++k) addLine(order, station * 100000 + k + 0.5, 1);
}

// Keeps the order's numbers moving: a line added at the end, the first deleted,
// the order printed, so that every print renumbers every line.
int churn(int station, int order) {
  for (int k = 1;; ++k) {
    addLine(order, station * 100000 + k + 0.5, 1);
    deleteLine(order, 0);
    print(order, "לקוח");
  }
}

// A start-up check that is cut off at a random moment: each round the table
// goes and the check makes it again.
int checkForever(const std::string& path) {
  for (int k = 1;; ++k) {
    store::Database::open(path)->execute("DROP TABLE IF EXISTS Orders");
    log("c " + std::to_string(k));
    startUp(path);
    log("K " + std::to_string(k));
  }
}

// Another station in the middle of a long write: with `exclusive` the file locked
// against everyone (as while it commits), otherwise against other writers only.
int holdLock(const std::string& path, bool exclusive) {
  auto db = store::Database::open(path);
  db->execute(exclusive ? "BEGIN EXCLUSIVE" : "BEGIN IMMEDIATE");
  std::printf("locked\n");
  std::fflush(stdout);
  for (;;) std::this_thread::sleep_for(std::chrono::seconds(1));
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> a(argv, argv + argc);
  if (a.size() == 3 && (a[1] == "lock" || a[1] == "write")) return holdLock(a[2], a[1] == "lock");
  if (a.size() < 6) {
    std::fprintf(stderr, "usage: tarvex_station work|add|churn|check <db> <station> <seed|order> [rounds] <log>\n");
    return 2;
  }
  globals().DbPath = a[2];
  const int station = std::atoi(argv[3]);
  logFd = ::open(a.back().c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
  if (logFd < 0) return 2;
  try {
    if (a[1] == "check") return checkForever(a[2]);
    startUp(a[2]);
    if (a[1] == "work" && a.size() == 7)
      return work(station, static_cast<unsigned>(std::atoi(argv[4])), std::atoi(argv[5]));
    if (a[1] == "add") return addForever(station, std::atoi(argv[4]));
    if (a[1] == "churn") return churn(station, std::atoi(argv[4]));
  } catch (const EngineError& e) {
    log("E station " + std::to_string(e.number()));
    std::fprintf(stderr, "station %d: %d %s\n", station, e.number(), e.description().c_str());
    return 1;
  }
  return 2;
}
