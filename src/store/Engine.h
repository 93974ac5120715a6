// The database engine layer: a small record-oriented engine over SQLite.
// Every data access of the program goes through it; nothing else calls sqlite3.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "store/EngineError.h"
#include "store/FieldDef.h"
#include "store/Value.h"

struct sqlite3;

namespace tarvex::store {

class Database;
class Recordset;
class Statement;

// One table's definition, read when asked for; changes go straight to the file.
class TableDef {
 public:
  TableDef(std::shared_ptr<Database> db, std::string name);
  const std::string& name() const { return name_; }
  std::vector<FieldDef> fields() const;
  int fieldCount() const;
  // False when the file cannot be written (read-only file or folder).
  bool updatable() const;
  // Appends a column after the existing ones (default size for size 0).
  void appendField(const FieldDef& field);
  void deleteField(const std::string& name);
  // Indexes in creation order; an INTEGER PRIMARY KEY counts as the first ("PrimaryKey").
  std::vector<IndexDef> indexes() const;

 private:
  std::shared_ptr<Database> db_;
  std::string name_;
};

// A handle on an open database file. Every open gives a new handle.
class Database : public std::enable_shared_from_this<Database> {
 public:
  // Opens an existing file for shared reading and writing; never creates one.
  static std::shared_ptr<Database> open(const std::string& path);
  // Opens an existing file read-only (the report's connection).
  static std::shared_ptr<Database> openReadOnly(const std::string& path);
  ~Database();
  Database(const Database&) = delete;
  // How long a statement waits on another station's lock before it fails (ms, default 10000).
  // Applies to handles opened afterwards.
  static void setBusyTimeout(int milliseconds);
  static int busyTimeout();
  Database& operator=(const Database&) = delete;

  const std::string& path() const { return path_; }
  bool isOpen() const { return db_ != nullptr; }
  void close();

  // Tables in the engine's order (creation order), system tables excluded.
  std::vector<std::string> tableNames() const;
  // Table by name, matched without regard to case; error 3265 if none.
  TableDef tableDef(const std::string& name);
  // Creates a table with the given columns (at least one).
  void createTable(const std::string& name, const std::vector<FieldDef>& fields);

  // All rows of a table, updatable, in rowid order until an index is set.
  std::unique_ptr<Recordset> openTable(const std::string& table);
  // The rows of "SELECT * FROM table [WHERE ...] [ORDER BY ...]", updatable.
  std::unique_ptr<Recordset> openDynaset(const std::string& sql);
  // The same with "?" parameters in the WHERE clause, bound to params.
  std::unique_ptr<Recordset> openDynaset(const std::string& sql, const std::vector<Value>& params);

  // The rows of "SELECT * FROM table [WHERE ...] [ORDER BY ...]" as one execution of
  // the statement reads them: what the file held at that moment, nothing read later.
  struct Rows {
    std::vector<FieldDef> fields;            // the table's columns in table order
    std::vector<std::vector<Value>> values;  // one per row, in the statement's order
  };
  Rows readRows(const std::string& sql, const std::vector<Value>& params = {});

  // Runs a statement with no result rows; returns the number of rows changed.
  int execute(const std::string& sql, const std::vector<Value>& params = {});
  // Runs a query and returns the first column of the first row (Null if none).
  Value scalar(const std::string& sql, const std::vector<Value>& params = {});

  // Runs work inside one BEGIN IMMEDIATE transaction: committed when work returns,
  // rolled back when it throws. Waits on another station's lock up to the busy timeout.
  void immediate(const std::function<void()>& work);
  bool inTransaction() const;
  // The id for a new row of a table without a key of its own: one above any id
  // the table ever gave, so a deleted row's id never comes back. Inside a transaction.
  std::int64_t nextRowId(const std::string& table);
  // Records that a deleted row's id is used up, also when the layer did not give it.
  void retireRowId(const std::string& table, std::int64_t id);

  // Sets a file that another tool left in WAL back to journal mode DELETE (WAL does not
  // work on a network folder), trying again for up to waitMs while another program keeps
  // it open in WAL; 3260 with the engine's message when it stays WAL. Every open tries once.
  void leaveWal(int waitMs);

  // Turns the last SQLite failure into an EngineError naming `what`.
  [[noreturn]] void fail(int rc, const std::string& what) const;

  // Who this handle is among every handle the process ever opened: never given twice,
  // so a handle opened where a closed one lived is not taken for it.
  std::uint64_t id() const { return id_; }

  // How long this handle waits on another station's lock (ms): the busy timeout of its open
  // until set otherwise.
  void setLockWait(int milliseconds);
  int lockWait() const { return lockWaitMs_; }

  // Whether the file at path is in WAL journal mode, as its header says; read without
  // opening the database, so another station's lock does not stand in the way.
  static bool fileInWal(const std::string& path);

  // One stored write as observers are told of it.
  struct WriteNotice {
    std::uint64_t writer = 0;    // id() of the handle that wrote
    std::string path;            // its file
    std::string table;           // a table it changed, as the file spells it
    std::uint64_t sequence = 0;  // writesTold() once this write was counted
  };
  // Told once a write through any handle of this process is stored (committed), once for
  // each table it changed. Called on the writing thread before the writing call returns, so
  // an observer only takes note (and reads or moves nothing there); it must not throw.
  // Returns a key for removal; removal waits for a call in flight on another thread.
  using WriteObserver = std::function<void(const WriteNotice& notice)>;
  static int addWriteObserver(WriteObserver observer);
  static void removeWriteObserver(int key);
  // How many stored writes observers have been told of so far: rows read after taking this
  // number hold every write whose notice carries it or a smaller one.
  static std::uint64_t writesTold();

 private:
  friend class Statement;
  friend class TableDef;
  friend class Recordset;
  friend sqlite3* rawHandle(const Database& db);
  struct StatementCache;
  explicit Database(std::string path);
  static std::shared_ptr<Database> openWith(const std::string& path, bool readOnly);
  void requireOpen() const;
  std::optional<std::string> findTable(const std::string& name) const;
  // The tables written since the last commit: told to the observers once stored, or forgotten.
  static void rowWritten(void* handle, int op, const char* dbName, const char* table, long long rowId);
  void tellWrites() const;
  void forgetWrites() const { written_.clear(); }
  mutable std::vector<std::string> written_;
  std::uint64_t id_ = 0;
  int lockWaitMs_ = 0;
  sqlite3* db_ = nullptr;
  std::string path_;
  int transactionDepth_ = 0;
  bool opening_ = false;
  std::unique_ptr<StatementCache> cache_;
};

// What a write through a recordset changed, for whoever shows its rows.
enum class RecordsetChange {
  Edited,   // the row at the position was stored with new values
  Added,    // a row was added at the position (the end of the rows)
  Removed,  // the row at the position was deleted; the rows after it move up by one
  Reset,    // the rows or their order may all have changed (requery, a new index, ids read again)
};

// A keyset-driven recordset: row ids in order, values read when a row is visited. Opening
// reads nothing; the ids are counted at the first count or position asked for and read in
// windows as positions are reached, so a long list costs what is shown of it.
class Recordset {
 public:
  // Called after a write through this recordset is stored and the recordset is in its new
  // state, with the position as rowAt() counts it (-1 for Reset). During the call the listener
  // may read the recordset (recordCount, rowAt, valueAt, fields, value of the current row),
  // but must not move it, write through it, requery it or set an index: those would change
  // what the caller of the write is still reporting. It must not throw.
  using ChangeListener = std::function<void(RecordsetChange kind, int position)>;

  virtual ~Recordset() = default;

  std::shared_ptr<Database> database() const { return db_; }
  const std::string& tableName() const { return table_; }

  // Number of rows (exact), counted on first use.
  int recordCount() const;
  bool bof() const;
  bool eof() const;
  void moveFirst();
  void moveLast();
  void moveNext();
  void movePrevious();
  // Position 0..recordCount()-1, or -1 when no row is current.
  int absolutePosition() const;
  void setAbsolutePosition(int pos);

  // Table recordsets: the current index by name ("PrimaryKey" etc.); rows then run in its order.
  void setIndex(const std::string& indexName);
  const std::string& index() const { return index_; }
  // Seek "=" on the current index's first column; NoMatch when nothing matches, and then
  // no row is current (eof). Finds rows added since the recordset was opened too. Reads the
  // found row only; its position is worked out when asked for.
  void seek(const Value& key);
  bool noMatch() const { return noMatch_; }

  // Columns in table order.
  const std::vector<FieldDef>& fields() const { return fields_; }
  int fieldIndex(const std::string& name) const;  // case-insensitive; -1 if none
  Value value(const std::string& name) const;
  Value value(int position) const;
  // Only between addNew()/edit() and update() (else 3020). The value is converted to the
  // column's type at once: 3421 when it cannot be, 3349 out of range, 3163 for a text longer
  // than the column, 3164 for an AutoNumber; a refused value leaves the pending row unchanged.
  void setValue(const std::string& name, const Value& v);
  void setValue(int position, const Value& v);

  void addNew();
  void edit();
  // Writes the pending row. After addNew the row that was current stays current; the new
  // row is added at the end of the recordset's rows, so moveLast reaches it.
  void update();
  void cancelUpdate();
  bool editing() const { return editMode_ != EditMode::None; }
  // Removes the current row; the position stays on it until the next move.
  void deleteCurrent();
  bool currentDeleted() const;

  // Reads the row ids again from the database (counts them at once). When that read fails,
  // the ids and the position are those from before.
  void requery();
  // The position of the row with this id, or -1 when the recordset does not hold it.
  int positionOf(std::int64_t rowId) const;

  // The stored values of the row at position 0..recordCount()-1, read without moving the
  // current row or touching a pending edit. A row deleted through this recordset but not yet
  // moved off is not counted. 3001 for a position out of range, 3167 when another station
  // has deleted the row.
  std::vector<Value> rowAt(int position) const;
  Value valueAt(int position, int column) const;

  // One listener per recordset; an empty function removes it.
  void setChangeListener(ChangeListener listener) { listener_ = std::move(listener); }

  // Rowid of the current row (for grids and tests); 0 when no row is current.
  std::int64_t currentRowId() const;
  // True for a table recordset, false for a dynaset.
  bool isTable() const { return isTable_; }

 protected:
  Recordset(std::shared_ptr<Database> db, std::string table);

 private:
  friend class Database;
  enum class EditMode { None, AddNew, Edit };
  std::string selectFrom(const std::string& what) const;
  std::string orderClause() const;
  bool keepPrepared() const;
  void forgetKeys() const;
  bool hasRows() const;
  void ensureCounted() const;
  void countWithAppended() const;
  std::string reversedOrder() const;
  void readWindow(int first) const;
  std::int64_t keyAt(int index) const;
  void readAllKeys() const;
  void resolveSeek() const;
  std::int64_t currentKey() const;
  void loadRow() const;
  void requireOpen() const;
  void requireCurrent() const;
  void requireField(int position) const;
  bool beforeMove();
  void requireRows() const;
  void startPending(EditMode mode);
  std::size_t keyIndexOf(int position) const;
  void notify(RecordsetChange kind, int position) const;

  std::shared_ptr<Database> db_;
  std::string table_;
  bool isTable_ = true;
  std::string where_;          // WHERE clause of a dynaset, without the keyword
  std::string orderBy_;        // ORDER BY clause, without the keywords
  std::vector<Value> params_;  // bound to the WHERE clause
  std::string index_;
  std::vector<std::string> indexColumns_;
  std::vector<FieldDef> fields_;
  std::string selectRowSql_;
  // Row ids in order: count_ of them once counted (-1 before), each read when its window is.
  mutable int count_ = -1;
  mutable std::vector<std::int64_t> keys_;
  mutable std::vector<char> known_;
  // While the ids are not counted: whether the first row was looked up, and its id if any.
  mutable bool firstRead_ = false;
  mutable std::optional<std::int64_t> firstKey_;
  mutable std::optional<std::int64_t> seekKey_;  // current row found by seek, position not worked out
  mutable std::vector<std::int64_t> appended_;   // rows added before the ids were counted
  mutable bool deletedHere_ = false;             // the row at pos_ was deleted through this recordset
  // -1 before the first row, count_ after the last; before counting 0 (the first row if any)
  // or kAtEnd (after the last).
  static constexpr int kAtEnd = 1 << 30;
  mutable int pos_ = 0;
  bool noMatch_ = false;
  EditMode editMode_ = EditMode::None;
  std::vector<Value> pending_;       // as read back
  std::vector<Value> pendingStore_;  // as written
  std::vector<bool> pendingSet_;
  mutable std::vector<Value> row_;
  mutable std::int64_t rowKey_ = 0;
  mutable bool rowLoaded_ = false;
  ChangeListener listener_;
};

// Deletes the rows of rs at these positions in one immediate transaction, each looked at under
// its lock: a row that another station deleted already is passed by, and counted in the answer.
int deleteRowsAt(Recordset& rs, std::vector<int> positions);

}  // namespace tarvex::store
