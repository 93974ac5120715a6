/*
 * Builds SQLite databases for the benchmarks, filled with made-up series, lookup names, orders and
 * cut lines. fill runs as one transaction: Serials first, then the kind and colour tables, then
 * each order followed at once by its lines. The full database is built on the first call to
 * fullDbPath or copyOfFullDb, in a fresh temporary folder that is removed at program exit along
 * with any copies in it. sizedDb keeps its files in the bench cache between runs and rebuilds one
 * only when the schema text changed.
 */
#include "full_db.h"

#include <sqlite3.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace tarvex::bench {

namespace {

// SQLITE_ROW and SQLITE_DONE count as success alongside SQLITE_OK, so one helper covers open,
// exec, prepare and step; anything else throws with the database's last message, prefixed by what.
void check(int rc, sqlite3* db, const char* what) {
  if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
    throw std::runtime_error(std::string(what) + ": " + sqlite3_errmsg(db));
}

sqlite3_stmt* prepare(sqlite3* db, const char* sql) {
  sqlite3_stmt* st = nullptr;
  check(sqlite3_prepare_v2(db, sql, -1, &st, nullptr), db, sql);
  return st;
}

// Resetting after each step lets the same prepared statement be stepped again for the next row;
// the bindings stay until rebound.
void insert(sqlite3* db, sqlite3_stmt* st) {
  check(sqlite3_step(st), db, "insert");
  sqlite3_reset(st);
}

void bindText(sqlite3_stmt* st, int i, const std::string& text) {
  // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because callers pass temporaries
  // that die before the step.
  sqlite3_bind_text(st, i, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

std::string dayOf(int n) {
  // Days from 2001-01-01 on, roughly three orders a day; months of 28 days keep it simple.
  int day = n / 3;
  char buf[48];
  // Example: n = 1000 gives day 333, year 2001 + 333/336 = 2001, month 1 + (333/28)%12 = 12 and
  // day 1 + 333%28 = 26, so 2001-12-26.
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", 2001 + day / 336, 1 + (day / 28) % 12, 1 + day % 28);
  return buf;
}

void fill(sqlite3* db, const DbShape& shape) {
  // A negative cache_size counts KiB, so the cache is 256 MiB; with journal and sync off,
  // everything up to COMMIT is one fast transaction.
  check(sqlite3_exec(db, "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; PRAGMA cache_size=-262144; BEGIN", nullptr,
                     nullptr, nullptr),
        db, "begin");
  const char* kinds[] = {"אלומיניום", "פלדה", "עץ", "PVC"};
  const char* colours[] = {"לבן", "שחור", "אפור", "חום", "כסף"};

  sqlite3_stmt* serial = prepare(db,
                                 "INSERT INTO Serials (Name, Mashkof_W, Mashkof_H, Kanaf_W, Kanaf_H, Glass_W, Glass_H, "
                                 "Reshet_W, Reshet_H, Nativ_Num, Kanaf_Num, Rem) VALUES (?,?,?,?,?,?,?,?,?,?,?,?)");
  for (int s = 1; s <= shape.serials; ++s) {
    bindText(serial, 1, "סדרה " + std::to_string(7000 + s));
    // Columns 2 to 9 get values from -5.00 to 4.99; for s = 1, i = 2 that is (2 - 500) / 100 =
    // -4.98.
    for (int i = 2; i <= 9; ++i) sqlite3_bind_double(serial, i, ((s * i) % 1000 - 500) / 100.0);
    sqlite3_bind_int(serial, 10, 1 + s % 4);
    sqlite3_bind_int(serial, 11, 1 + s % 6);
    bindText(serial, 12, "הערה");
    insert(db, serial);
  }
  sqlite3_finalize(serial);

  // Each kind table gets all four kinds and each colour table all five colours, so every name a
  // cut line uses exists in every lookup table.
  for (const char* table : {"MashkofKind", "KanafKind", "GlassKind", "ReshetKind"})
    for (const char* k : kinds)
      check(sqlite3_exec(db, (std::string("INSERT INTO ") + table + " (Name) VALUES ('" + k + "')").c_str(), nullptr,
                         nullptr, nullptr),
            db, table);
  for (const char* table : {"MashkofColor", "KanafColor", "GlassColor", "ReshetColor"})
    for (const char* c : colours)
      check(sqlite3_exec(db, (std::string("INSERT INTO ") + table + " (Name) VALUES ('" + c + "')").c_str(), nullptr,
                         nullptr, nullptr),
            db, table);

  sqlite3_stmt* order = prepare(db,
                                "INSERT INTO Orders (Number, Order_Date, Open_Close, CustomerName, CustomerAddress, "
                                "CustomerTel) VALUES (?,?,?,?,?,?)");
  std::string sql = "INSERT INTO Cuts VALUES (";
  // One placeholder per column of Cuts in declared order; the binds below must add up to 39
  // (1+1+10+12+1+8+2+2+1+1).
  for (int i = 0; i < 39; ++i) sql += i ? ",?" : "?";
  sqlite3_stmt* line = prepare(db, (sql + ")").c_str());
  // The long orders come last, below the newest; the rest of the lines spread over the others.
  const int spread = shape.orders - static_cast<int>(shape.longOrders.size());
  // Example: 10 orders, 2 long orders and 25 lines give spread 8, base 3, extra 1: order 1 gets 4
  // lines, orders 2 to 8 get 3, orders 9 and 10 take longOrders[1] and longOrders[0].
  const int base = spread > 0 ? shape.lines / spread : 0, extra = spread > 0 ? shape.lines % spread : 0;
  for (int o = 1; o <= shape.orders; ++o) {
    const std::string day = dayOf(o);
    sqlite3_bind_int(order, 1, o);
    bindText(order, 2, day);
    sqlite3_bind_int(order, 3, o < shape.orders - 20 ? 1 : 0);
    bindText(order, 4, "לקוח " + std::to_string(o));
    bindText(order, 5, "רחוב הרצל " + std::to_string(o % 200));
    bindText(order, 6, "03-" + std::to_string(1000000 + o));
    insert(db, order);
    const int fromEnd = shape.orders - o;  // 0 for the newest
    int lines = base + (o <= extra ? 1 : 0);
    if (fromEnd < static_cast<int>(shape.longOrders.size()))
      lines = shape.longOrders[static_cast<std::size_t>(fromEnd)];
    for (int n = 1; n <= lines; ++n) {
      // The series name picked from k, 7001 + k % serials, is always one inserted above; this
      // needs serials above zero whenever any line is made.
      const int k = o * 31 + n;
      int c = 1;
      sqlite3_bind_int(line, c++, n);                                           // Num
      bindText(line, c++, "סדרה " + std::to_string(7001 + k % shape.serials));  // Name
      for (int i = 0; i < 10; ++i) sqlite3_bind_double(line, c++, 50 + (k * (i + 3)) % 2000 / 10.0);
      for (int part = 0; part < 4; ++part) {  // kind, colour, count of frame, sash, glass, screen
        bindText(line, c++, kinds[(k + part) % 4]);
        bindText(line, c++, colours[(k + part) % 5]);
        sqlite3_bind_int(line, c++, 1 + (k + part) % 12);
      }
      bindText(line, c++, "אור");  // Kind
      for (int i = 0; i < 8; ++i) sqlite3_bind_double(line, c++, (k * (i + 7)) % 500 / 10.0);
      sqlite3_bind_null(line, c++);  // Sign
      sqlite3_bind_null(line, c++);  // Rem
      sqlite3_bind_double(line, c++, 120.5);
      sqlite3_bind_double(line, c++, 80.25);
      sqlite3_bind_int(line, c++, o);
      bindText(line, c++, day);
      insert(db, line);
    }
  }
  sqlite3_finalize(order);
  sqlite3_finalize(line);
  check(sqlite3_exec(db, "COMMIT; PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr), db, "commit");
}

struct FullDb {
  std::string dir;
  std::string path;
  FullDb() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tarvex-bench-XXXXXX").string();
    // mkdtemp rewrites the XXXXXX in the buffer in place, so pattern then holds the created
    // folder.
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    dir = pattern;
    path = dir + "/Aluminium.mdb";
    std::ifstream in(TARVEX_SCHEMA);
    std::ostringstream schema;
    schema << in.rdbuf();
    sqlite3* db = nullptr;
    check(sqlite3_open(path.c_str(), &db), db, "open");
    check(sqlite3_exec(db, schema.str().c_str(), nullptr, nullptr, nullptr), db, "schema");
    fill(db, DbShape{kFullOrders, kFullLines, kFullSerials, {}});
    sqlite3_close(db);
  }
  ~FullDb() {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
};

FullDb& fullDb() {
  // A function-local static: built on first use and destroyed at program exit, which removes its
  // folder.
  static FullDb db;
  return db;
}

}  // namespace

const std::string& fullDbPath() { return fullDb().path; }

std::string sizedDb(const std::string& name, const DbShape& shape) {
  std::filesystem::create_directories(TARVEX_BENCH_CACHE);
  const std::string path = std::string(TARVEX_BENCH_CACHE) + "/" + name + ".mdb";
  // The schema's text is part of the file's name check: a changed schema makes the file again.
  std::ifstream in(TARVEX_SCHEMA);
  std::ostringstream schema;
  schema << in.rdbuf();
  const std::string stamp = path + ".schema";
  std::ostringstream made;
  if (std::ifstream old(stamp); old) made << old.rdbuf();
  // Only the schema text is compared, not the shape, so a different shape needs a different name
  // to be rebuilt.
  if (std::filesystem::exists(path) && made.str() == schema.str()) return path;
  std::filesystem::remove(path);
  // Built under a .part name and renamed only when complete, so a run stopped midway never leaves
  // a file the check above accepts; the stamp is written last.
  const std::string part = path + ".part";
  std::filesystem::remove(part);
  sqlite3* db = nullptr;
  check(sqlite3_open(part.c_str(), &db), db, "open");
  check(sqlite3_exec(db, schema.str().c_str(), nullptr, nullptr, nullptr), db, "schema");
  fill(db, shape);
  sqlite3_close(db);
  std::filesystem::rename(part, path);
  std::ofstream(stamp) << schema.str();
  return path;
}

std::string copyOfFullDb(const std::string& name) {
  std::string target = fullDb().dir + "/" + name;
  // The copy lands in the temporary folder and goes with it at exit; a copy of the same name is
  // overwritten.
  std::filesystem::copy_file(fullDb().path, target, std::filesystem::copy_options::overwrite_existing);
  ::sync();  // so that a benchmark's first commit does not pay for writing the copy out
  return target;
}

}  // namespace tarvex::bench
