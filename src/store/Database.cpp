// Database handles and table definitions.
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string_view>
#include <thread>

#include "store/Engine.h"
#include "store/EngineFailure.h"
#include "store/EngineText.h"
#include "store/FieldConversion.h"
#include "store/RawHandle.h"
#include "store/SelectSplitter.h"
#include "store/Statement.h"
#include "store/TableColumns.h"

namespace tarvex::store {

namespace {

// The lock wait each handle takes when it opens; a later change leaves handles that are already
// open at their own wait.
std::atomic<int> gBusyTimeoutMs{10000};
// The constructor pre-increments it, so the first handle gets id 1; the id names the handle in
// each WriteNotice.
std::atomic<std::uint64_t> gLastHandleId{0};
// Counts batches of notices: one number for each tellWrites call that gets past its early return,
// shared by all tables in that batch.
std::atomic<std::uint64_t> gWritesTold{0};

// Held while observers are called, so a removal on another thread waits for the call
// in flight; recursive, so an observer may add or remove one on its own thread.
struct WriteObservers {
  std::recursive_mutex lock;
  int lastKey = 0;
  std::vector<std::pair<int, std::shared_ptr<Database::WriteObserver>>> list;
};

WriteObservers& writeObservers() {
  // One list for the whole process, built on first use and shared by every handle.
  static WriteObservers observers;
  return observers;
}

ColumnInfo describeColumns(const std::vector<std::string>& names, const std::vector<std::string>& declared,
                           const std::vector<int>& pk) {
  ColumnInfo info;
  int pkCount = static_cast<int>(std::count_if(pk.begin(), pk.end(), [](int p) { return p > 0; }));
  for (std::size_t i = 0; i < names.size(); ++i) {
    // The placeholder column stands in a table whose fields were all deleted. It is left out of
    // the fields and only flagged.
    if (names[i] == kPlaceholderColumn) {
      info.hasPlaceholder = true;
      continue;
    }
    // Only a primary key of one column declared exactly INTEGER makes that column stand for the
    // rowid. A key over two columns, or a column declared INT, does not.
    bool rowidAlias = pk[i] > 0 && pkCount == 1 && upper(declared[i]) == "INTEGER";
    info.fields.push_back(fieldFromDeclared(names[i], declared[i], rowidAlias));
  }
  return info;
}

}  // namespace

ColumnInfo readColumns(const Database& db, const std::string& table) {
  std::vector<std::string> names, declared;
  std::vector<int> pk;
  Statement st(db, "SELECT name, type, pk FROM pragma_table_info(?1)", table);
  st.bind(1, Value(table));
  while (st.step()) {
    names.push_back(st.text(0));
    declared.push_back(st.text(1));
    pk.push_back(static_cast<int>(st.int64(2)));
  }
  return describeColumns(names, declared, pk);
}

// Reads the columns from a prepared but unstepped SELECT *. It also rewrites table to the name the
// engine stores, so a name given in another letter case comes back in its stored spelling.
ColumnInfo preparedColumns(const Database& db, std::string& table) {
  // Not kept prepared: a kept statement would go on describing the columns it was made with.
  Statement st(db, "SELECT * FROM " + quoteName(table), table, false);
  sqlite3_stmt* s = st.handle();
  const int n = sqlite3_column_count(s);
  if (n > 0 && sqlite3_column_table_name(s, 0)) table = sqlite3_column_table_name(s, 0);
  std::vector<std::string> names, declared;
  std::vector<int> pk;
  bool integerColumn = false;
  for (int i = 0; i < n; ++i) {
    names.emplace_back(sqlite3_column_name(s, i));
    const char* decl = sqlite3_column_decltype(s, i);
    declared.emplace_back(decl ? decl : "");
    integerColumn = integerColumn || upper(declared.back()) == "INTEGER";
  }
  for (int i = 0; i < n; ++i) {
    int isPk = 0;
    // Key membership is looked up only when some column is declared INTEGER, the only case
    // describeColumns can turn into a rowid alias; otherwise every pk stays 0.
    if (integerColumn)
      sqlite3_table_column_metadata(rawHandle(db), "main", table.c_str(), names[static_cast<std::size_t>(i)].c_str(),
                                    nullptr, nullptr, nullptr, &isPk, nullptr);
    pk.push_back(isPk);
  }
  return describeColumns(names, declared, pk);
}

sqlite3* rawHandle(const Database& db) { return db.db_; }

void Database::setBusyTimeout(int milliseconds) { gBusyTimeoutMs = milliseconds; }
int Database::busyTimeout() { return gBusyTimeoutMs; }

int Database::addWriteObserver(WriteObserver observer) {
  WriteObservers& o = writeObservers();
  const std::lock_guard<std::recursive_mutex> hold(o.lock);
  // A shared_ptr holds the observer, so the copy taken in tellWrites keeps it alive even when it
  // is removed during the telling.
  o.list.emplace_back(++o.lastKey, std::make_shared<WriteObserver>(std::move(observer)));
  return o.lastKey;
}

std::uint64_t Database::writesTold() { return gWritesTold.load(); }

void Database::removeWriteObserver(int key) {
  WriteObservers& o = writeObservers();
  const std::lock_guard<std::recursive_mutex> hold(o.lock);
  o.list.erase(std::remove_if(o.list.begin(), o.list.end(), [key](const auto& e) { return e.first == key; }),
               o.list.end());
}

// SQLite's own note of every row a statement changes, told while it runs.
void Database::rowWritten(void* handle, int, const char*, const char* table, long long) {
  // handle is the Database that openWith registered with sqlite3_update_hook, and only read-write
  // handles register one.
  const auto* db = static_cast<const Database*>(handle);
  if (!table || std::string_view(table).substr(0, 7) == "sqlite_") return;  // the engine's own counters
  // Each table is kept once, in the order it was first written; written_ is changed here through a
  // const pointer.
  if (std::find(db->written_.begin(), db->written_.end(), table) == db->written_.end())
    db->written_.emplace_back(table);
}

// Once the writes are committed (the handle is back in autocommit), each table is told once.
void Database::tellWrites() const {
  // Returns without telling while the handle is inside a transaction, and the list waits for a
  // later call after the commit. A closed handle tells nothing.
  if (written_.empty() || !db_ || !sqlite3_get_autocommit(db_)) return;
  const std::vector<std::string> tables = std::move(written_);
  // A moved-from vector has no guaranteed contents; clearing it gives any writes made by observers
  // a fresh list.
  written_.clear();
  WriteObservers& o = writeObservers();
  const std::lock_guard<std::recursive_mutex> hold(o.lock);
  WriteNotice notice{id_, path_, {}, ++gWritesTold};
  // An observer may remove another (or itself) as it is told: each is looked up before its call.
  const auto observers = o.list;
  for (const std::string& table : tables) {
    notice.table = table;
    for (const auto& [key, tell] : observers) {
      const bool listed = std::any_of(o.list.begin(), o.list.end(), [&](const auto& e) { return e.first == key; });
      if (listed) (*tell)(notice);
    }
  }
}

// db_ stays null until openWith opens the file, so requireOpen fails on a handle that was built
// but never opened.
Database::Database(std::string path)
    : id_(++gLastHandleId), path_(std::move(path)), cache_(std::make_unique<StatementCache>()) {}

void Database::setLockWait(int milliseconds) {
  requireOpen();
  sqlite3_busy_timeout(db_, milliseconds);
  lockWaitMs_ = milliseconds;
}

bool Database::fileInWal(const std::string& path) {
  // The header's write and read versions are 2 in WAL mode, 1 in the rollback modes.
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  unsigned char header[20] = {};
  const std::size_t got = std::fread(header, 1, sizeof header, f);
  std::fclose(f);
  static const char kMagic[] = "SQLite format 3";
  // sizeof kMagic counts its closing zero, so 16 bytes are compared. A missing file, or one
  // shorter than 20 bytes, counts as not in WAL.
  return got == sizeof header && std::memcmp(header, kMagic, sizeof kMagic) == 0 && header[18] == 2 && header[19] == 2;
}

Database::~Database() { close(); }

void Database::close() {
  if (!db_) return;
  // Cached statements are finalized first. For any statement still in use elsewhere,
  // sqlite3_close_v2 puts off the real close until that statement is finalized.
  for (auto& [sql, list] : cache_->free)
    for (auto* s : list) sqlite3_finalize(s);
  cache_->free.clear();
  sqlite3_close_v2(db_);
  db_ = nullptr;
  // Pending writes and the transaction depth are dropped, so a closed handle tells no observer and
  // reports no transaction.
  forgetWrites();
  transactionDepth_ = 0;
}

std::shared_ptr<Database> Database::open(const std::string& path) { return openWith(path, false); }

std::shared_ptr<Database> Database::openReadOnly(const std::string& path) { return openWith(path, true); }

std::shared_ptr<Database> Database::openWith(const std::string& path, bool readOnly) {
  // The path first, so that a missing file or folder gets its own number.
  const std::string invalid = "'" + path + "' is not a valid path.";
  if (path.empty()) throwError(err::InvalidPath, invalid);
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) {
    const int e = errno;
    // With "a/x.db" missing but "a" a folder, the error is FileNotFound; with "a" missing too, it
    // is InvalidPath.
    if (e == ENOENT) {
      struct stat folder {};
      if (::stat(folderOf(path).c_str(), &folder) == 0 && S_ISDIR(folder.st_mode))
        throwError(err::FileNotFound, "Could not find file '" + path + "'.");
      throwError(err::InvalidPath, invalid);
    }
    if (e == ENOTDIR || e == ENAMETOOLONG || e == ELOOP) throwError(err::InvalidPath, invalid);
    throwError(err::DiskOrNetwork, "Disk or network error on '" + path + "'.");
  }
  // A folder is an invalid path; anything else that exists but is not a regular file, such as a
  // device, is reported as not a database.
  if (S_ISDIR(st.st_mode)) throwError(err::InvalidPath, invalid);
  if (!S_ISREG(st.st_mode)) throwError(err::NotADatabase, "Unrecognized database format '" + path + "'.");

  std::shared_ptr<Database> db(new Database(path));
  // One thread uses a handle, so SQLite's own lock around every call is not needed.
  const int flags = (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_NOMUTEX;
  int rc = sqlite3_open_v2(path.c_str(), &db->db_, flags, nullptr);
  if (rc != SQLITE_OK) {
    // A failed open may still leave a handle behind; that handle holds the better message and must
    // be closed.
    std::string message = db->db_ ? sqlite3_errmsg(db->db_) : sqlite3_errstr(rc);
    db->close();
    // A file that vanished between stat and open is reported as not found, not as an engine error.
    if (::access(path.c_str(), F_OK) != 0) throwError(err::FileNotFound, "Could not find file '" + path + "'.");
    throw engineError(rc, message, rc, path, path, true);
  }
  sqlite3_extended_result_codes(db->db_, 1);
  // Only writable handles collect written tables. db.get() stays valid for the hook, since the
  // destructor closes the connection first.
  if (!readOnly) sqlite3_update_hook(db->db_, &Database::rowWritten, db.get());
  db->lockWaitMs_ = gBusyTimeoutMs;
  sqlite3_busy_timeout(db->db_, db->lockWaitMs_);
  // While it is set, fail() passes it to engineError, so errors from these first statements are
  // reported as failures to open.
  db->opening_ = true;
  db->execute("PRAGMA synchronous=FULL");
  // Reading the schema proves the file is a database and that no station holds it locked.
  Statement(*db, "SELECT name FROM sqlite_master", path).handle();
  db->opening_ = false;
  // Done only when the engine granted write access; if the single try fails, the error is ignored
  // here and the file stays in WAL.
  if (!readOnly && sqlite3_db_readonly(db->db_, "main") == 0) {
    // One try on every open; the start waits for it (leaveWal) and says when it fails.
    try {
      db->leaveWal(0);
    } catch (const EngineError&) {
    }
  }
  return db;
}

void Database::leaveWal(int waitMs) {
  requireOpen();
  if (!iequals(scalar("PRAGMA journal_mode").toText(), "wal")) return;
  // The switch needs the file to itself, and SQLite does not wait for that: tried again here.
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
  for (;;) {
    std::string why = "it stays in WAL";
    try {
      if (!iequals(scalar("PRAGMA journal_mode=DELETE").toText(), "wal")) return;
    } catch (const EngineError& e) {
      why = e.description();
    }
    if (std::chrono::steady_clock::now() >= until)
      throwError(err::CouldNotLock, "The journal mode of '" + path_ +
                                        "' could not be set back from WAL to DELETE, since another program keeps the "
                                        "file open in WAL: " +
                                        why);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

void Database::requireOpen() const {
  if (!db_) throwError(err::ObjectClosed, "The database '" + path_ + "' is closed.");
}

void Database::fail(int rc, const std::string& what) const {
  std::string message = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
  // With the handle closed only rc is known, so it stands for the extended code as well.
  int extended = db_ ? sqlite3_extended_errcode(db_) : rc;
  throw engineError(rc, message, extended, what, path_, opening_);
}

std::vector<std::string> Database::tableNames() const {
  std::vector<std::string> names;
  // The escape makes the underscore literal, so only names starting with "sqlite_" are hidden.
  // ORDER BY rowid lists the tables in the order of their rows in sqlite_master.
  Statement st(*this,
               "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' "
               "ORDER BY rowid",
               path_);
  while (st.step()) names.push_back(st.text(0));
  return names;
}

std::optional<std::string> Database::findTable(const std::string& name) const {
  Statement st(*this,
               "SELECT name FROM sqlite_master WHERE type = 'table' AND name = ?1 COLLATE NOCASE "
               "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'",
               path_);
  st.bind(1, Value(name));
  if (st.step()) return st.text(0);
  return std::nullopt;
}

TableDef Database::tableDef(const std::string& name) {
  auto found = findTable(name);
  if (!found) throwError(err::ItemNotFound, "Item '" + name + "' not found in the tables of '" + path_ + "'.");
  // shared_from_this needs this handle to be owned by a shared_ptr, as open and openReadOnly make
  // it; the TableDef then keeps the handle alive.
  return TableDef(shared_from_this(), *found);
}

void Database::createTable(const std::string& name, const std::vector<FieldDef>& fields) {
  requireOpen();
  // The checks run in this order: no fields, a table that already exists, then a name repeated in
  // any letter case. Each one throws before any SQL runs.
  if (fields.empty()) throwError(err::NoFieldDefined, "No field defined; cannot append the table '" + name + "'.");
  if (findTable(name)) throwError(err::TableExists, "Table '" + name + "' already exists.");
  std::string sql = "CREATE TABLE " + quoteName(name) + " (";
  for (std::size_t i = 0; i < fields.size(); ++i) {
    for (std::size_t j = 0; j < i; ++j)
      if (iequals(fields[i].name, fields[j].name))
        throwError(err::FieldExists, "Field '" + fields[i].name + "' is defined more than once.");
    if (i) sql += ", ";
    sql += quoteName(fields[i].name) + " " +
           (fields[i].autoNumber ? std::string("INTEGER PRIMARY KEY AUTOINCREMENT") : declaredType(fields[i]));
  }
  sql += ")";
  Statement st(*this, sql, name, false);
  st.step();
}

std::unique_ptr<Recordset> Database::openTable(const std::string& table) {
  std::unique_ptr<Recordset> rs(new Recordset(shared_from_this(), table));
  rs->isTable_ = true;
  return rs;
}

std::unique_ptr<Recordset> Database::openDynaset(const std::string& sql) { return openDynaset(sql, {}); }

namespace {
void splitSelect(const std::string& sql, std::string& table, std::string& where, std::string& orderBy) {
  if (!parseSelect(sql, table, where, orderBy))
    throwError(err::SyntaxError, "Not a statement of the form SELECT * FROM table [WHERE ...] [ORDER BY ...]: " + sql);
}
}  // namespace

Database::Rows Database::readRows(const std::string& sql, const std::vector<Value>& params) {
  requireOpen();
  std::string table, where, orderBy;
  splitSelect(sql, table, where, orderBy);
  Rows rows;
  rows.fields = preparedColumns(*this, table).fields;
  std::string select = "SELECT ";
  for (std::size_t i = 0; i < rows.fields.size(); ++i) select += (i ? ", " : "") + quoteName(rows.fields[i].name);
  if (rows.fields.empty()) select += "NULL";
  select += " FROM " + quoteName(table) + (where.empty() ? "" : " WHERE " + where) + " ORDER BY " +
            (orderBy.empty() ? std::string() : orderBy + ", ") + "rowid";
  Statement st(*this, select, table, false);
  st.bindAll(params);
  while (st.step()) {
    auto& row = rows.values.emplace_back(rows.fields.size());
    for (std::size_t i = 0; i < rows.fields.size(); ++i)
      row[i] = fromStorage(rows.fields[i], st.column(static_cast<int>(i)));
  }
  return rows;
}

std::unique_ptr<Recordset> Database::openDynaset(const std::string& sql, const std::vector<Value>& params) {
  requireOpen();
  std::string table, where, orderBy;
  splitSelect(sql, table, where, orderBy);
  std::unique_ptr<Recordset> rs(new Recordset(shared_from_this(), table));
  rs->isTable_ = false;
  rs->where_ = where;
  rs->orderBy_ = orderBy;
  rs->params_ = params;
  // Prepared once now, so that a wrong clause or parameter count fails here as before.
  Statement check(*this, rs->selectFrom("rowid") + rs->orderClause(), rs->tableName(), false);
  check.bindAll(params);
  return rs;
}

int Database::execute(const std::string& sql, const std::vector<Value>& params) {
  Statement st(*this, sql, path_);
  st.bindAll(params);
  while (st.step()) {
  }
  // sqlite3_changes counts the rows of the last INSERT, UPDATE or DELETE on this handle, so after
  // a statement that changes nothing it repeats an earlier count.
  return sqlite3_changes(db_);
}

Value Database::scalar(const std::string& sql, const std::vector<Value>& params) {
  Statement st(*this, sql, path_);
  st.bindAll(params);
  return st.step() ? st.column(0) : Value();
}

namespace {
// The highest row id a table ever gave is kept in sqlite_sequence, which every
// file made from our schema has (its counters are there). Null without it.
Value highestRowIdName(Database& db, const std::string& table) {
  if (db.scalar("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'sqlite_sequence'").toInt() == 0)
    return Value();
  // One counter per table whatever the letter case it was named in.
  return db.scalar("SELECT name FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE", {Value(table)});
}

void raiseHighestRowId(Database& db, const Value& name, const Value& high, std::int64_t id) {
  // A table with no counter row gets one; an existing counter is only ever raised, never lowered.
  if (high.isNull())
    db.execute("INSERT INTO sqlite_sequence (name, seq) VALUES (?, ?)", {name, Value(id)});
  else if (high.toInt() < id)
    db.execute("UPDATE sqlite_sequence SET seq = ? WHERE name = ?", {Value(id), name});
}
}  // namespace

std::int64_t Database::nextRowId(const std::string& table) {
  // Say the max rowid is 7 and the counter is at 10: the result is 11, and the counter is raised
  // to 11, so the id is taken before any row is written. An empty table in a file without counters
  // gives 1.
  const std::int64_t id = scalar("SELECT coalesce(max(rowid), 0) FROM " + quoteName(table)).toInt() + 1;
  const Value name = highestRowIdName(*this, table);
  if (name.isNull()) return id;
  const Value high = scalar("SELECT seq FROM sqlite_sequence WHERE name = ?", {name});
  const std::int64_t next = std::max(id, high.toInt() + 1);
  raiseHighestRowId(*this, name, high, next);
  return next;
}

// Marks id as used so that nextRowId never gives it again; an id at or below the counter changes
// nothing.
void Database::retireRowId(const std::string& table, std::int64_t id) {
  const Value name = highestRowIdName(*this, table);
  if (name.isNull()) return;
  raiseHighestRowId(*this, name, scalar("SELECT seq FROM sqlite_sequence WHERE name = ?", {name}), id);
}

void Database::immediate(const std::function<void()>& work) {
  requireOpen();
  // A nested call joins the open transaction and only counts depth. If it fails, it unwinds its
  // own level and leaves the rollback to the outer call.
  if (transactionDepth_ > 0) {
    ++transactionDepth_;
    try {
      work();
    } catch (...) {
      --transactionDepth_;
      throw;
    }
    --transactionDepth_;
    return;
  }
  // BEGIN IMMEDIATE takes the write lock at the start, waiting as long as the busy timeout allows,
  // so the lock is not met partway through work.
  execute("BEGIN IMMEDIATE");
  transactionDepth_ = 1;
  try {
    work();
    execute("COMMIT");
    transactionDepth_ = 0;
  } catch (...) {
    transactionDepth_ = 0;
    // Rolls back only if a transaction is still open, since a failed COMMIT may already have ended
    // it. The collected tables are dropped, so observers hear of no write that was rolled back.
    if (db_ && !sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    forgetWrites();
    throw;
  }
}

bool Database::inTransaction() const { return db_ && (transactionDepth_ > 0 || !sqlite3_get_autocommit(db_)); }

TableDef::TableDef(std::shared_ptr<Database> db, std::string name) : db_(std::move(db)), name_(std::move(name)) {}

std::vector<FieldDef> TableDef::fields() const { return readColumns(*db_, name_).fields; }

int TableDef::fieldCount() const { return static_cast<int>(fields().size()); }

bool TableDef::updatable() const {
  db_->requireOpen();
  if (sqlite3_db_readonly(db_->db_, "main") != 0) return false;
  const std::string& path = db_->path();
  // The folder must be writable too, since SQLite makes its journal file beside the database.
  return ::access(path.c_str(), W_OK) == 0 && ::access(folderOf(path).c_str(), W_OK) == 0;
}

void TableDef::appendField(const FieldDef& field) {
  ColumnInfo info = readColumns(*db_, name_);
  for (const auto& f : info.fields)
    if (iequals(f.name, field.name))
      throwError(err::FieldExists, "Field '" + field.name + "' already exists in the table '" + name_ + "'.");
  // Existing names are compared in any letter case; an AutoNumber field can only be made together
  // with its table.
  if (field.autoNumber)
    throwError(err::NotSupported, "An AutoNumber field cannot be appended to the table '" + name_ + "'.");
  // Adding the field and dropping the placeholder run in one transaction, so a failure leaves
  // neither change.
  db_->immediate([&] {
    Statement(*db_,
              "ALTER TABLE " + quoteName(name_) + " ADD COLUMN " + quoteName(field.name) + " " + declaredType(field),
              name_, false)
        .step();
    if (info.hasPlaceholder)
      Statement(*db_, "ALTER TABLE " + quoteName(name_) + " DROP COLUMN " + quoteName(kPlaceholderColumn), name_, false)
          .step();
  });
}

void TableDef::deleteField(const std::string& name) {
  ColumnInfo info = readColumns(*db_, name_);
  auto it =
      std::find_if(info.fields.begin(), info.fields.end(), [&](const FieldDef& f) { return iequals(f.name, name); });
  if (it == info.fields.end()) fieldNotFound(name_, name);
  std::string sql = "ALTER TABLE " + quoteName(name_);
  // SQLite cannot drop a table's only column, so the last field is renamed to the placeholder
  // instead, and appendField drops it again later.
  if (info.fields.size() == 1 && !info.hasPlaceholder)
    sql += " RENAME COLUMN " + quoteName(it->name) + " TO " + quoteName(kPlaceholderColumn);
  else
    sql += " DROP COLUMN " + quoteName(it->name);
  Statement(*db_, sql, name_, false).step();
}

std::vector<IndexDef> TableDef::indexes() const {
  std::vector<IndexDef> result;
  std::string table = name_;
  for (const auto& f : preparedColumns(*db_, table).fields)
    if (f.autoNumber) result.push_back(IndexDef{"PrimaryKey", {f.name}, true});
  // Every index with its columns in one statement, in the order the indexes were made.
  Statement st(*db_,
               "SELECT m.name, l.\"unique\", l.origin, i.name FROM sqlite_master AS m "
               "JOIN pragma_index_list(?1) AS l ON l.name = m.name JOIN pragma_index_info(m.name) AS i "
               "WHERE m.type = 'index' ORDER BY m.rowid, i.seqno",
               name_);
  st.bind(1, Value(name_));
  std::string last;
  while (st.step()) {
    std::string name = st.text(0);
    // Each row is one index column. A new name starts a new index, and later rows with that name
    // add columns to it. An index SQLite made for a primary key (origin "pk") is also named
    // PrimaryKey.
    if (result.empty() || name != last) {
      last = name;
      result.push_back(IndexDef{st.text(2) == "pk" ? "PrimaryKey" : name, {}, st.int64(1) != 0});
    }
    result.back().columns.push_back(st.text(3));
  }
  return result;
}

}  // namespace tarvex::store
