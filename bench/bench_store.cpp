// The engine layer against raw sqlite3 doing the same statements on the full database.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "full_db.h"
#include "orders/CutsColumns.h"
#include "store/Engine.h"

using namespace tarvex::store;
namespace cuts = tarvex::orders::cuts;
using tarvex::bench::copyOfFullDb;
using tarvex::bench::fullDbPath;
using tarvex::bench::kFullOrders;

namespace {

// Raw sqlite3 opened as the layer opens it.
sqlite3* rawOpen(const std::string& path) {
  sqlite3* db = nullptr;
  // Without SQLITE_OPEN_CREATE a missing file makes the open fail rather than producing an empty
  // database.
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
    throw std::runtime_error("open failed");
  sqlite3_busy_timeout(db, 10000);
  sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
  return db;
}

sqlite3_stmt* rawPrepare(sqlite3* db, const std::string& sql) {
  sqlite3_stmt* st = nullptr;
  // The caller owns the returned statement and must finalize it.
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) throw std::runtime_error(sqlite3_errmsg(db));
  return st;
}

std::vector<std::int64_t> rawKeys(sqlite3* db, const std::string& sql) {
  std::vector<std::int64_t> keys;
  sqlite3_stmt* st = rawPrepare(db, sql);
  while (sqlite3_step(st) == SQLITE_ROW) keys.push_back(sqlite3_column_int64(st, 0));
  sqlite3_finalize(st);
  return keys;
}

// The first column of the row with that id, read by a statement prepared for it.
std::int64_t rawFirstColumn(sqlite3* db, const std::string& sql, std::int64_t key) {
  // The statement is prepared on every call, so each timed iteration also pays for compiling it.
  sqlite3_stmt* row = rawPrepare(db, sql);
  sqlite3_bind_int64(row, 1, key);
  sqlite3_step(row);
  std::int64_t value = sqlite3_column_int64(row, 0);
  sqlite3_finalize(row);
  return value;
}

// ?1 is bound to a rowid, so this reads exactly one Orders row.
const char* const kOrdersRow =
    "SELECT Number, Order_Date, Open_Close, CustomerName, CustomerAddress, CustomerTel FROM Orders WHERE rowid = ?1";

// Joins the column names in cuts::columnName order with ", ". AppendLine_Raw relies on this order:
// its parameter c+1 fills column c.
std::string cutsColumns() {
  std::string s;
  for (int c = 0; c < cuts::ColumnCount; ++c) s += (s.empty() ? "" : ", ") + std::string(cuts::columnName(c));
  return s;
}

// The order number is pasted into the text, so each order gives a different statement. There is no
// rowid tie-break here, unlike the key query in OrderLines_Raw.
std::string linesSql(int order) {
  return "SELECT * FROM CUTS WHERE ORDER_NUM = " + std::to_string(order) + " ORDER BY ORDER_DATE ASC";
}

// ---------------------------------------------------------------------------------------------
// The newest order: Orders as a table on its first index, moved to the last row.

void OrdersLastRow_Layer(benchmark::State& state) {
  const std::string& path = fullDbPath();
  for (auto _ : state) {
    auto db = Database::open(path);
    auto rs = db->openTable("Orders");
    // Index 0 of the table definition decides the order, so moveLast lands on that index's last
    // entry.
    rs->setIndex(db->tableDef("Orders").indexes().at(0).name);
    rs->moveLast();
    benchmark::DoNotOptimize(rs->value("Number").toInt());
  }
}

void OrdersLastRow_Raw(benchmark::State& state) {
  const std::string& path = fullDbPath();
  for (auto _ : state) {
    sqlite3* db = rawOpen(path);
    // Every rowid is read in Number order, with rowid breaking ties. The last key is then the
    // order with the highest Number, and only its row is fetched.
    auto keys = rawKeys(db, "SELECT rowid FROM Orders ORDER BY Number, rowid");
    benchmark::DoNotOptimize(rawFirstColumn(db, kOrdersRow, keys.back()));
    sqlite3_close(db);
  }
}

// The whole Cuts table (330,000 lines) as a table recordset, moved to its last row: only the
// row ids are read at open.

void CutsTableLastRow_Layer(benchmark::State& state) {
  const std::string& path = fullDbPath();
  for (auto _ : state) {
    auto db = Database::open(path);
    auto rs = db->openTable("Cuts");
    rs->moveLast();
    benchmark::DoNotOptimize(rs->value("Num").toInt());
  }
}

void CutsTableLastRow_Raw(benchmark::State& state) {
  const std::string& path = fullDbPath();
  const std::string rowSql = "SELECT " + cutsColumns() + " FROM Cuts WHERE rowid = ?1";
  for (auto _ : state) {
    sqlite3* db = rawOpen(path);
    // rowids usually come back ascending from a full scan, so the sort runs only when they do not.
    auto keys = rawKeys(db, "SELECT rowid FROM Cuts");
    if (!std::is_sorted(keys.begin(), keys.end())) std::sort(keys.begin(), keys.end());
    benchmark::DoNotOptimize(rawFirstColumn(db, rowSql, keys.back()));
    sqlite3_close(db);
  }
}

// ---------------------------------------------------------------------------------------------
// One order's lines as the order window lists them, every value of every line read.

void OrderLines_Layer(benchmark::State& state) {
  const std::string& path = fullDbPath();
  int order = 0;
  for (auto _ : state) {
    // Cycles through orders 1..kFullOrders: 0 gives 1, and kFullOrders gives kFullOrders %
    // kFullOrders + 1 = 1 again.
    order = order % kFullOrders + 1;
    auto db = Database::open(path);
    auto rs = db->openDynaset(linesSql(order));
    // The column count is taken once per open, not once per row.
    const int columns = static_cast<int>(rs->fields().size());
    for (; !rs->eof(); rs->moveNext())
      for (int c = 0; c < columns; ++c) benchmark::DoNotOptimize(rs->value(c));
  }
}

void OrderLines_Raw(benchmark::State& state) {
  const std::string& path = fullDbPath();
  const std::string rowSql = "SELECT " + cutsColumns() + " FROM Cuts WHERE rowid = ?1";
  int order = 0;
  for (auto _ : state) {
    order = order % kFullOrders + 1;
    sqlite3* db = rawOpen(path);
    // rowid as a second key keeps lines with the same ORDER_DATE in a fixed order.
    auto keys = rawKeys(
        db, "SELECT rowid FROM CUTS WHERE ORDER_NUM = " + std::to_string(order) + " ORDER BY ORDER_DATE ASC, rowid");
    sqlite3_stmt* row = rawPrepare(db, rowSql);
    for (auto key : keys) {
      sqlite3_bind_int64(row, 1, key);
      sqlite3_step(row);
      // Reads 39 columns, as many as the placeholders AppendLine_Raw binds. Each text value is
      // also copied into a std::string; NULL and blob values are skipped.
      for (int c = 0; c < 39; ++c) {
        switch (sqlite3_column_type(row, c)) {
          case SQLITE_INTEGER: benchmark::DoNotOptimize(sqlite3_column_int64(row, c)); break;
          case SQLITE_FLOAT: benchmark::DoNotOptimize(sqlite3_column_double(row, c)); break;
          case SQLITE_TEXT:
            benchmark::DoNotOptimize(std::string(reinterpret_cast<const char*>(sqlite3_column_text(row, c))));
            break;
          default: break;
        }
      }
      sqlite3_reset(row);
    }
    sqlite3_finalize(row);
    sqlite3_close(db);
  }
}

// ---------------------------------------------------------------------------------------------
// Appending one line to the order on screen (a dynaset of its lines already open).

void AppendLine_Layer(benchmark::State& state) {
  // A private copy, so the lines appended here never reach the file the other benchmarks read.
  const std::string path = copyOfFullDb("append-layer.mdb");
  auto db = Database::open(path);
  // The dynaset is opened once, outside the timed loop, so each iteration times only one append to
  // order 100.
  auto rs = db->openDynaset("SELECT * FROM CUTS WHERE ORDER_NUM = 100 ORDER BY NUM ASC");
  // Num becomes 101, 102, … on successive iterations.
  int n = 100;
  for (auto _ : state) {
    rs->addNew();
    rs->setValue(cuts::Num, ++n);
    rs->setValue(cuts::Name, "סדרה 7001");
    // Each column in the range gets a distinct value: column c gets 100.5 + c.
    for (int c = cuts::MyWidth; c <= cuts::Reshet_H; ++c) rs->setValue(c, 100.5 + c);
    for (std::size_t part = 0; part < 4; ++part) {
      rs->setValue(cuts::kindColumn(part), "אלומיניום");
      rs->setValue(cuts::colorColumn(part), "לבן");
      rs->setValue(cuts::countColumn(part), 2);
    }
    rs->setValue(cuts::Kind, "אור");
    for (int c = cuts::MyWidth_2; c <= cuts::Shalav_Count; ++c) rs->setValue(c, 3.25);
    rs->setValue(cuts::Argaz_Width, 120.5);
    rs->setValue(cuts::Argaz_Height, 80.25);
    rs->setValue(cuts::Order_Num, 100);
    rs->setValue(cuts::Order_Date, Date{2024, 5, 1});
    rs->update();
  }
}

void AppendLine_Raw(benchmark::State& state) {
  const std::string path = copyOfFullDb("append-raw.mdb");
  sqlite3* db = rawOpen(path);
  std::string marks;
  // Builds "?,?,…,?" with 39 marks, one per Cuts column.
  for (int i = 0; i < 39; ++i) marks += i ? ",?" : "?";
  sqlite3_stmt* ins = rawPrepare(db, "INSERT INTO Cuts (" + cutsColumns() + ") VALUES (" + marks + ")");
  // SQLITE_TRANSIENT has sqlite copy the text at bind time. The index is c + 1 because parameters
  // count from 1 and columns from 0.
  auto text = [&](int c, const char* t) { sqlite3_bind_text(ins, c + 1, t, -1, SQLITE_TRANSIENT); };
  int n = 100;
  for (auto _ : state) {
    sqlite3_bind_int(ins, 1, ++n);
    text(1, "סדרה 7001");
    for (int c = 2; c <= 11; ++c) sqlite3_bind_double(ins, c + 1, 100.5 + c);
    // c = 12, 15, 18, 21 are the four parts. Kind, colour and count sit at columns c, c+1 and c+2,
    // which are parameters c+1, c+2 and c+3.
    for (int c = 12; c <= 23; c += 3) {
      text(c, "אלומיניום");
      text(c + 1, "לבן");
      sqlite3_bind_int(ins, c + 3, 2);
    }
    text(24, "אור");
    for (int c = 25; c <= 32; ++c) sqlite3_bind_double(ins, c + 1, 3.25);
    // Parameters 34 and 35, that is columns 33 and 34, stay NULL.
    sqlite3_bind_null(ins, 34);
    sqlite3_bind_null(ins, 35);
    sqlite3_bind_double(ins, 36, 120.5);
    sqlite3_bind_double(ins, 37, 80.25);
    sqlite3_bind_int(ins, 38, 100);
    // Parameter 39, the last column, gets the date as ISO text.
    text(38, "2024-05-01");
    // A failed insert marks the run as errored. The reset below still runs, so the next iteration
    // can step the statement again.
    if (sqlite3_step(ins) != SQLITE_DONE) state.SkipWithError(sqlite3_errmsg(db));
    sqlite3_reset(ins);
  }
  sqlite3_finalize(ins);
  sqlite3_close(db);
}

}  // namespace

// Opening the database and scanning keys is timed in milliseconds. Reading one order's lines and
// single inserts are timed in microseconds.
BENCHMARK(OrdersLastRow_Layer)->Unit(benchmark::kMillisecond);
BENCHMARK(OrdersLastRow_Raw)->Unit(benchmark::kMillisecond);
BENCHMARK(CutsTableLastRow_Layer)->Unit(benchmark::kMillisecond);
BENCHMARK(CutsTableLastRow_Raw)->Unit(benchmark::kMillisecond);
BENCHMARK(OrderLines_Layer)->Unit(benchmark::kMicrosecond);
BENCHMARK(OrderLines_Raw)->Unit(benchmark::kMicrosecond);
BENCHMARK(AppendLine_Layer)->Unit(benchmark::kMicrosecond);
BENCHMARK(AppendLine_Raw)->Unit(benchmark::kMicrosecond);
