// The engine layer over SQLite.
//
// Errors: SQLite result codes become the classic engine's numbers (engineError below):
//   path empty, folder missing, a part of the path not a folder, a folder given as the file  3044
//   file missing 3024; I/O failure, file or folder not accessible 3043; disk full 3035
//   not a database (also a corrupt file) 3343; read-only file or handle 3027
//   lock held by another station (SQLITE_BUSY after the busy timeout): 3261 while the file is
//   being opened, 3260 for any later statement (the description names the table, or the file
//   for free statements and transactions); 3262 is not raised
//   duplicate in a unique index 3022; unknown table in a recordset 3078; unknown field 3265
//   SQL syntax 3075; anything else 3146 with SQLite's own message.
//
// Recordsets are keyset-driven: opening reads the row ids in order and nothing else; a row's
// values are read when the row is first asked for after a move. No statement stays active
// between calls, so a recordset never holds a read lock on the file.
//
// AddNew ... Update leaves the row that was current current, and adds the new row at the end
// of the recordset's ids, so MoveLast reaches it. Delete leaves the position on the deleted
// row (reading it gives 3167) until the next move; MoveNext then reaches the following row.
// A row deleted by another station reads as deleted (3167) too, but moves do not skip it.
#include "store/Engine.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <unordered_map>

namespace tarvex::store {

namespace {

// Shared by every Database and read only when a handle is opened, so a new value set through
// setBusyTimeout applies to handles opened afterwards. SQLite keeps retrying a locked file for
// this many milliseconds before it gives up with SQLITE_BUSY.
std::atomic<int> gBusyTimeoutMs{10000};

// Column of a table that has no column of its own left: SQLite cannot hold a table
// without columns, so the last deleted column is kept under this name and hidden.
const char* const kPlaceholderColumn = "tarvex_no_columns";

// Compares byte by byte with std::tolower. The length test comes first, so std::equal never reads
// past the end of b. The cast to unsigned char keeps bytes above 127 from being passed to tolower
// as negative values.
bool iequals(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

std::string upper(std::string s) {
  for (auto& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// Wraps the name in double quotes and doubles any quote inside it, so my"t becomes "my""t". Any
// table or field name can then be pasted into SQL as an identifier.
std::string quoteName(const std::string& name) {
  std::string q = "\"";
  for (char c : name) {
    if (c == '"') q += '"';
    q += c;
  }
  return q + "\"";
}

// Returns the folder part of a path. For example, "/data/a.db" gives "/data", "a.db" gives "." and
// "/a.db" gives "/". It is used to tell a missing file from a missing folder, and to check write
// access on the folder.
std::string folderOf(const std::string& path) {
  auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// Counts every byte that is not a UTF-8 continuation byte (10xxxxxx). For example, "héllo" is 6
// bytes long but counts 5, so text size limits are measured in characters, not bytes.
std::size_t codePoints(const std::string& s) {
  std::size_t n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

bool contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

// The error for a failed SQLite call: `what` is the table or file concerned.
EngineError engineError(int rc, const std::string& message, int extended, const std::string& what,
                        const std::string& path, bool opening) {
  const std::string q = "'" + what + "'";
  // Masking with 0xff reduces an extended result code to its primary code. For example,
  // SQLITE_BUSY_SNAPSHOT becomes SQLITE_BUSY, so one case handles every variant.
  switch (rc & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      // The opening flag is set only while openWith runs. It decides between the "cannot be
      // opened" number and the per-statement lock number.
      if (opening)
        return {err::DatabaseLocked, "The file '" + path + "' is locked by another station; it cannot be opened."};
      return {err::CouldNotLock,
              (what == path ? "The file " : "The table ") + q + " is locked by another station; try again later."};
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
      return {err::NotADatabase, "Unrecognized database format '" + path + "'."};
    case SQLITE_IOERR:
    case SQLITE_CANTOPEN:
    case SQLITE_NOLFS:
    case SQLITE_PROTOCOL:
      return {err::DiskOrNetwork, "Disk or network error on '" + path + "'."};
    case SQLITE_FULL:
      return {err::DiskFull, "The disk is full; could not write to '" + path + "'."};
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH:
      return {err::NotUpdatable, "Cannot update " + q + "; the database is read-only."};
    case SQLITE_CONSTRAINT:
      // Only unique, primary key and rowid clashes count as duplicates. Other constraint failures,
      // such as NOT NULL or CHECK, fall through to the generic error with SQLite's message.
      if (extended == SQLITE_CONSTRAINT_UNIQUE || extended == SQLITE_CONSTRAINT_PRIMARYKEY ||
          extended == SQLITE_CONSTRAINT_ROWID)
        return {err::DuplicateKey, "The changes would create duplicate values in an index of " + q + "."};
      break;
    case SQLITE_ERROR:
      // These SQLITE_ERROR causes are recognised only by the text of SQLite's message. The
      // drop-column phrases are tested first because one message can contain more than one of the
      // phrases tested here.
      if (contains(message, "after drop column") || contains(message, "cannot drop PRIMARY KEY") ||
          contains(message, "cannot drop UNIQUE"))
        return {err::FieldInIndex, "A field of an index of " + q + " cannot be deleted."};
      if (contains(message, "no such table"))
        return {err::InputTableNotFound, "Cannot find the table " + q + " (" + message + ")."};
      if (contains(message, "no such column"))
        return {err::ItemNotFound, "Item not found in " + q + " (" + message + ")."};
      if (contains(message, "syntax error") || contains(message, "incomplete input") ||
          contains(message, "unrecognized token"))
        return {err::SyntaxError, "Syntax error in a statement on " + q + " (" + message + ")."};
      if (contains(message, "already exists")) return {err::TableExists, "Table " + q + " already exists."};
      if (contains(message, "duplicate column name"))
        return {err::FieldExists, "A field of that name already exists in " + q + "."};
      break;
    default:
      break;
  }
  return {err::Generic, "Database error on " + q + ": " + message + "."};
}

// Classic type of a declared column type, and its defined size for texts.
FieldDef fieldFromDeclared(const std::string& name, const std::string& declared, bool rowidAlias) {
  // Example: "VARCHAR (50)" is upper-cased, cut at '(' and stripped of trailing blanks to give
  // base "VARCHAR", while atoi reads size 50 from the text after '('. The size is used only for
  // the text types.
  FieldDef f;
  f.name = name;
  std::string t = upper(declared);
  std::string base = t.substr(0, t.find('('));
  while (!base.empty() && base.back() == ' ') base.pop_back();
  int size = 0;
  if (auto open = t.find('('); open != std::string::npos) size = std::atoi(t.c_str() + open + 1);
  // A rowid alias is an AutoNumber Long whatever its declared name says, so this test comes before
  // the name checks.
  if (rowidAlias) {
    f.type = FieldType::Long;
    f.autoNumber = true;
  } else if (base == "LONG" || base == "INT" || base == "INTEGER" || base == "BIGINT" || base == "COUNTER") {
    f.type = FieldType::Long;
  } else if (base == "SHORT" || base == "SMALLINT") {
    f.type = FieldType::Integer;
  } else if (base == "BYTE" || base == "TINYINT") {
    f.type = FieldType::Byte;
  } else if (base == "DOUBLE" || base == "REAL" || base == "FLOAT" || base == "NUMERIC" || base == "DECIMAL") {
    f.type = FieldType::Double;
  } else if (base == "BOOLEAN" || base == "BOOL" || base == "BIT" || base == "YESNO") {
    f.type = FieldType::Boolean;
  } else if (base == "DATE" || base == "DATETIME") {
    f.type = FieldType::Date;
  } else if (base == "TEXT" || base == "VARCHAR" || base == "CHAR" || base == "NVARCHAR") {
    f.type = FieldType::Text;
    // A text type declared without a length, such as plain "TEXT", gets the default size of 255.
    f.size = size > 0 ? size : 255;
  } else {
    // Any other declared type, including an empty one, becomes Text with size 0. toStorage checks
    // length only when the size is positive, so such a column accepts text of any length.
    f.type = FieldType::Text;  // no limit known
  }
  return f;
}

// Maps a type back to a declared name that fieldFromDeclared reads as the same type. For example,
// Integer becomes "SHORT", which reads back as Integer. Boolean carries DEFAULT 0 so that existing
// rows read false when the column is added by ALTER TABLE.
std::string declaredType(const FieldDef& f) {
  switch (f.type) {
    case FieldType::Boolean: return "BOOLEAN DEFAULT 0";
    case FieldType::Byte: return "BYTE";
    case FieldType::Integer: return "SHORT";
    case FieldType::Long: return "LONG";
    case FieldType::Double: return "DOUBLE";
    case FieldType::Date: return "DATE";
    case FieldType::Text: return "TEXT(" + std::to_string(f.size > 0 ? f.size : 255) + ")";
  }
  // Reached only for a value outside the enumeration.
  return "TEXT(255)";
}

[[noreturn]] void conversionError(const std::string& table, const FieldDef& f) {
  throw EngineError(err::TypeConversion, "Data type conversion error in the field '" + table + "." + f.name + "'.");
}

[[noreturn]] void overflowError(const std::string& table, const FieldDef& f) {
  throw EngineError(err::NumericOverflow, "Numeric field overflow in the field '" + table + "." + f.name + "'.");
}

// A value as it is written into the column (Null, Int, Double or Text).
Value toStorage(const std::string& table, const FieldDef& f, const Value& v, bool checkSize) {
  using K = Value::Kind;
  // Null stays NULL in every column except Boolean, which stores 0. This is also how update()
  // fills fields that were never set during AddNew.
  if (v.isNull()) return f.type == FieldType::Boolean ? Value(0) : Value();
  switch (f.type) {
    case FieldType::Boolean: {
      if (v.kind() == K::Date) conversionError(table, f);
      // Text is accepted for a Boolean only if it parses as a number or reads true or false in any
      // letter case. Other text is a conversion error rather than a guess.
      if (v.kind() == K::Text) {
        const std::string t = v.toText();
        if (!parseDecimal(t) && !iequals(t, "true") && !iequals(t, "false")) conversionError(table, f);
      }
      return Value(v.toBool() ? 1 : 0);
    }
    case FieldType::Byte:
    case FieldType::Integer:
    case FieldType::Long: {
      // All integer types go through a double so that one range check serves every input kind. An
      // Int too large for a double to hold exactly is far outside the Long range anyway, so the
      // check still rejects it.
      double d = 0;
      if (v.kind() == K::Int) {
        d = static_cast<double>(v.toInt());
      } else if (v.kind() == K::Double) {
        d = v.toDouble();
        if (!std::isfinite(d)) conversionError(table, f);
      } else if (v.kind() == K::Bool) {
        d = v.toBool() ? 1 : 0;
      } else if (v.kind() == K::Text) {
        auto parsed = parseDecimal(v.toText());
        if (!parsed) conversionError(table, f);
        d = *parsed;
      } else {
        conversionError(table, f);
      }
      // Rounds in the current rounding mode. Under the default mode, ties go to even, so 2.5
      // stores 2 and 3.5 stores 4.
      d = std::nearbyint(d);
      // Ranges are Byte 0..255, Integer -32768..32767 and Long the 32-bit signed range. For
      // example, 300 into a Byte field raises the overflow error, not a conversion error.
      double lo = f.type == FieldType::Byte ? 0 : f.type == FieldType::Integer ? -32768 : -2147483648.0;
      double hi = f.type == FieldType::Byte ? 255 : f.type == FieldType::Integer ? 32767 : 2147483647.0;
      if (d < lo || d > hi) overflowError(table, f);
      return Value(static_cast<std::int64_t>(d));
    }
    case FieldType::Double: {
      if (v.kind() == K::Int || v.kind() == K::Double || v.kind() == K::Bool) return Value(v.toDouble());
      if (v.kind() == K::Text) {
        auto parsed = parseDecimal(v.toText());
        if (!parsed) conversionError(table, f);
        return Value(*parsed);
      }
      // conversionError never returns, so control cannot fall into the Date case.
      conversionError(table, f);
    }
    case FieldType::Date: {
      // Any kind that toDate accepts is stored as its iso() text, which is the form fromStorage
      // parses back with Date::fromIso.
      auto date = v.toDate();
      if (!date) conversionError(table, f);
      return Value(date->iso());
    }
    case FieldType::Text: {
      std::string t = v.toText();
      // checkSize is false for seek keys, so a search value longer than the field is still
      // converted and compared instead of being refused.
      if (checkSize && f.size > 0 && codePoints(t) > static_cast<std::size_t>(f.size))
        throw EngineError(err::FieldTooSmall, "The field '" + table + "." + f.name +
                                                  "' is too small to accept the amount of data you attempted to add.");
      return Value(std::move(t));
    }
  }
  return v;
}

// A stored value as the program reads it.
Value fromStorage(const FieldDef& f, const Value& raw) {
  using K = Value::Kind;
  // Repairs values that SQLite's type affinity stored in another form, so each field type reads
  // back as the kind the program expects.
  switch (f.type) {
    case FieldType::Boolean: return Value(raw.toBool());
    case FieldType::Byte:
    case FieldType::Integer:
    case FieldType::Long:
      // A whole Double stored in an integer column, such as 42.0, reads back as Int 42. The 9e15
      // bound keeps the value below 2^53, where doubles hold every integer exactly.
      if (raw.kind() == K::Double && std::nearbyint(raw.toDouble()) == raw.toDouble() &&
          std::fabs(raw.toDouble()) < 9e15)
        return Value(raw.toInt());
      return raw;
    case FieldType::Double:
      if (raw.kind() == K::Int) return Value(raw.toDouble());
      return raw;
    case FieldType::Date:
      // Text that Date::fromIso cannot parse is returned as raw text instead of failing the read.
      if (raw.kind() == K::Text) {
        if (auto d = Date::fromIso(raw.toText())) return Value(*d);
      }
      return raw;
    case FieldType::Text:
      if (raw.kind() == K::Int || raw.kind() == K::Double) return Value(raw.toText());
      return raw;
  }
  return raw;
}

[[noreturn]] void throwError(int number, const std::string& description) { throw EngineError(number, description); }

[[noreturn]] void noCurrentRecord(const std::string& table) {
  throwError(err::NoCurrentRecord, "No current record (table '" + table + "').");
}

[[noreturn]] void recordDeleted(const std::string& table) {
  throwError(err::RecordDeleted, "Record is deleted (table '" + table + "').");
}

[[noreturn]] void withoutEdit(const std::string& table) {
  throwError(err::UpdateWithoutEdit, "Update or CancelUpdate without AddNew or Edit (table '" + table + "').");
}

[[noreturn]] void fieldNotFound(const std::string& table, const std::string& field) {
  throwError(err::ItemNotFound, "Item '" + field + "' not found in the fields of '" + table + "'.");
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Prepared statements: kept per handle and reused, reset as soon as their step is over.

struct Database::StatementCache {
  // Idle prepared statements, keyed by SQL text. A text can hold several, because a statement may
  // be built while another with the same text is still active. Each then gets its own.
  std::unordered_map<std::string, std::vector<sqlite3_stmt*>> free;
  // At most this many distinct texts are kept. A statement whose text is already in the map always
  // goes back to it; others are finalized once the map is full.
  static constexpr std::size_t kMaxTexts = 64;
};

// Wraps one prepared statement for the length of a call. It is taken from the handle's cache or
// prepared fresh. The destructor resets it and returns it to the cache, which is what keeps no
// statement active between calls. `what` names the table or file used in error texts.
class Statement {
 public:
  Statement(const Database& db, std::string sql, std::string what, bool cache = true)
      : db_(db), sql_(std::move(sql)), what_(std::move(what)), cache_(cache) {
    // Checked before the cache is touched, so use after close raises the closed-object error
    // instead of preparing on a null handle.
    db_.requireOpen();
    if (cache_) {
      auto it = db_.cache_->free.find(sql_);
      if (it != db_.cache_->free.end() && !it->second.empty()) {
        s_ = it->second.back();
        it->second.pop_back();
        return;
      }
    }
    const char* tail = nullptr;
    // SQLITE_PREPARE_PERSISTENT tells SQLite that the cached statements will be reused many times.
    int rc = sqlite3_prepare_v3(db_.db_, sql_.c_str(), static_cast<int>(sql_.size()),
                                cache_ ? SQLITE_PREPARE_PERSISTENT : 0, &s_, &tail);
    if (rc != SQLITE_OK) db_.fail(rc, what_);
    // SQLite returns a null statement with SQLITE_OK when the text holds only blanks or comments.
    if (!s_) throwError(err::SyntaxError, "Empty statement on '" + what_ + "'.");
    // Only blanks, line ends and semicolons may follow the first statement. Text such as "a; b",
    // or a trailing comment, is refused so that nothing after the first statement is silently
    // ignored.
    for (; tail && *tail; ++tail) {
      if (*tail != ' ' && *tail != ';' && *tail != '\n' && *tail != '\r' && *tail != '\t') {
        sqlite3_finalize(s_);
        throwError(err::SyntaxError, "Characters found after the end of the statement on '" + what_ + "'.");
      }
    }
  }
  ~Statement() {
    if (!s_) return;
    // Resetting ends the step and releases any read lock it held. Clearing bindings keeps values
    // from one use from carrying over to the next.
    sqlite3_reset(s_);
    sqlite3_clear_bindings(s_);
    auto& free = db_.cache_->free;
    // After close(), db_.db_ is null and the cache has been emptied, so the statement is finalized
    // instead of being cached.
    if (cache_ && db_.db_ && (free.count(sql_) || free.size() < Database::StatementCache::kMaxTexts))
      free[sql_].push_back(s_);
    else
      sqlite3_finalize(s_);
  }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  // Bool binds as 0 or 1, and Date binds as its text. SQLITE_TRANSIENT makes SQLite copy the
  // bytes, which is required because t is destroyed when the case ends.
  void bind(int i, const Value& v) {
    int rc = SQLITE_OK;
    switch (v.kind()) {
      case Value::Kind::Null: rc = sqlite3_bind_null(s_, i); break;
      case Value::Kind::Int: rc = sqlite3_bind_int64(s_, i, v.toInt()); break;
      case Value::Kind::Double: rc = sqlite3_bind_double(s_, i, v.toDouble()); break;
      case Value::Kind::Bool: rc = sqlite3_bind_int(s_, i, v.toBool() ? 1 : 0); break;
      case Value::Kind::Text:
      case Value::Kind::Date: {
        std::string t = v.toText();
        rc = sqlite3_bind_text(s_, i, t.data(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
        break;
      }
    }
    if (rc != SQLITE_OK) db_.fail(rc, what_);
  }
  void bindAll(const std::vector<Value>& params) {
    // The count must match exactly. An empty parameter list for a statement that contains ?1 fails
    // here rather than binding NULL.
    if (static_cast<int>(params.size()) != sqlite3_bind_parameter_count(s_))
      throwError(err::Generic, "Wrong number of parameters in a statement on '" + what_ + "'.");
    for (std::size_t i = 0; i < params.size(); ++i) bind(static_cast<int>(i + 1), params[i]);
  }
  // True while a row is there; throws on failure.
  bool step() {
    // fail() always throws, so the function cannot reach its end without a return value.
    int rc = sqlite3_step(s_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    db_.fail(rc, what_);
  }
  Value column(int i) const {
    // Reads each value by the storage class of that row. Anything other than NULL, integer or
    // float, including BLOB, is read as text.
    switch (sqlite3_column_type(s_, i)) {
      case SQLITE_NULL: return {};
      case SQLITE_INTEGER: return Value(static_cast<std::int64_t>(sqlite3_column_int64(s_, i)));
      case SQLITE_FLOAT: return Value(sqlite3_column_double(s_, i));
      default: return Value(text(i));
    }
  }
  std::int64_t int64(int i) const { return sqlite3_column_int64(s_, i); }
  sqlite3_stmt* handle() const { return s_; }
  std::string text(int i) const {
    // The length comes from sqlite3_column_bytes, so bytes after an embedded zero are kept. A null
    // pointer gives an empty string.
    auto p = reinterpret_cast<const char*>(sqlite3_column_text(s_, i));
    return p ? std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(s_, i))) : std::string();
  }

 private:
  // Held by reference, so a Statement must be destroyed before the Database it was built on.
  const Database& db_;
  std::string sql_;
  std::string what_;
  bool cache_;
  sqlite3_stmt* s_ = nullptr;
};

namespace {

struct ColumnInfo {
  std::vector<FieldDef> fields;
  // Set when the hidden column that keeps an otherwise empty table alive is present. The column
  // itself is never listed in fields.
  bool hasPlaceholder = false;
};

// pk holds each column's place in the primary key, with 0 for columns outside it. Only a
// single-column key can be a rowid alias, hence the count.
ColumnInfo describeColumns(const std::vector<std::string>& names, const std::vector<std::string>& declared,
                           const std::vector<int>& pk) {
  ColumnInfo info;
  int pkCount = static_cast<int>(std::count_if(pk.begin(), pk.end(), [](int p) { return p > 0; }));
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (names[i] == kPlaceholderColumn) {
      info.hasPlaceholder = true;
      continue;
    }
    // As in SQLite, only a lone primary-key column declared exactly INTEGER aliases the rowid. A
    // column declared "INT PRIMARY KEY" is a plain Long.
    bool rowidAlias = pk[i] > 0 && pkCount == 1 && upper(declared[i]) == "INTEGER";
    info.fields.push_back(fieldFromDeclared(names[i], declared[i], rowidAlias));
  }
  return info;
}

// The columns as stored in the file (read under a lock, so changes by other stations show).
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

// The columns as a statement on the table describes them, with no access to the file;
// `table` becomes the table's name as created. Fails with 3078 when there is no such table.
ColumnInfo preparedColumns(const Database& db, std::string& table) {
  // Not kept prepared: a kept statement would go on describing the columns it was made with.
  Statement st(db, "SELECT * FROM " + quoteName(table), table, false);
  // Preparing the statement is enough to read the column names and declared types. It is never
  // stepped.
  sqlite3_stmt* s = st.handle();
  const int n = sqlite3_column_count(s);
  // Replaces the caller's name with the name as created. For example, "customers" becomes
  // "Customers" when the table was made that way.
  if (n > 0 && sqlite3_column_table_name(s, 0)) table = sqlite3_column_table_name(s, 0);
  std::vector<std::string> names, declared;
  std::vector<int> pk;
  // Primary-key metadata is looked up only when some column is declared INTEGER, since only such a
  // column can be a rowid alias. This skips one lookup per column otherwise.
  bool integerColumn = false;
  for (int i = 0; i < n; ++i) {
    names.emplace_back(sqlite3_column_name(s, i));
    const char* decl = sqlite3_column_decltype(s, i);
    declared.emplace_back(decl ? decl : "");
    integerColumn = integerColumn || upper(declared.back()) == "INTEGER";
  }
  for (int i = 0; i < n; ++i) {
    int isPk = 0;
    // Here isPk is 1 for every column in the primary key, so a composite key still gives
    // describeColumns a count above one and no alias.
    if (integerColumn)
      sqlite3_table_column_metadata(db.raw(), "main", table.c_str(), names[static_cast<std::size_t>(i)].c_str(),
                                    nullptr, nullptr, nullptr, &isPk, nullptr);
    pk.push_back(isPk);
  }
  return describeColumns(names, declared, pk);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Database

void Database::setBusyTimeout(int milliseconds) { gBusyTimeoutMs = milliseconds; }
int Database::busyTimeout() { return gBusyTimeoutMs; }

// db_ stays null until openWith opens the file, so requireOpen fails for an unopened object.
Database::Database(std::string path) : path_(std::move(path)), cache_(std::make_unique<StatementCache>()) {}

Database::~Database() { close(); }

// Cached statements are finalized before the handle closes. A second call returns at once because
// db_ is then null. The transaction depth is reset so a later immediate() on this object does not
// treat itself as nested.
void Database::close() {
  if (!db_) return;
  for (auto& [sql, list] : cache_->free)
    for (auto* s : list) sqlite3_finalize(s);
  cache_->free.clear();
  sqlite3_close_v2(db_);
  db_ = nullptr;
  transactionDepth_ = 0;
}

std::shared_ptr<Database> Database::open(const std::string& path) { return openWith(path, false); }

std::shared_ptr<Database> Database::openReadOnly(const std::string& path) { return openWith(path, true); }

// The path is checked with stat before SQLite sees it. The open never asks SQLite to create the
// file, so a missing file is reported, not made.
std::shared_ptr<Database> Database::openWith(const std::string& path, bool readOnly) {
  // The path first, so that a missing file or folder gets its own number.
  const std::string invalid = "'" + path + "' is not a valid path.";
  if (path.empty()) throwError(err::InvalidPath, invalid);
  struct stat st{};
  if (::stat(path.c_str(), &st) != 0) {
    const int e = errno;
    // Example: for "/data/x.db", a missing file in an existing /data gives file-not-found, while a
    // missing /data gives the invalid-path number.
    if (e == ENOENT) {
      struct stat folder{};
      if (::stat(folderOf(path).c_str(), &folder) == 0 && S_ISDIR(folder.st_mode))
        throwError(err::FileNotFound, "Could not find file '" + path + "'.");
      throwError(err::InvalidPath, invalid);
    }
    // ENOTDIR means some part of the path is a file, not a folder. Any other stat failure, such as
    // EACCES, is treated as a disk or network error.
    if (e == ENOTDIR || e == ENAMETOOLONG || e == ELOOP) throwError(err::InvalidPath, invalid);
    throwError(err::DiskOrNetwork, "Disk or network error on '" + path + "'.");
  }
  if (S_ISDIR(st.st_mode)) throwError(err::InvalidPath, invalid);
  // Devices, pipes and other non-regular files cannot be SQLite databases.
  if (!S_ISREG(st.st_mode)) throwError(err::NotADatabase, "Unrecognized database format '" + path + "'.");

  // Held by shared_ptr because TableDef and Recordset keep the Database alive through
  // shared_from_this.
  std::shared_ptr<Database> db(new Database(path));
  const int flags = readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
  int rc = sqlite3_open_v2(path.c_str(), &db->db_, flags, nullptr);
  if (rc != SQLITE_OK) {
    // The message is read before close(), which nulls the handle it comes from.
    std::string message = db->db_ ? sqlite3_errmsg(db->db_) : sqlite3_errstr(rc);
    db->close();
    // Covers a file that disappeared between the stat check and the open.
    if (::access(path.c_str(), F_OK) != 0) throwError(err::FileNotFound, "Could not find file '" + path + "'.");
    throw engineError(rc, message, rc, path, path, true);
  }
  // Extended codes let engineError tell unique and primary-key clashes apart from other constraint
  // failures.
  sqlite3_extended_result_codes(db->db_, 1);
  sqlite3_busy_timeout(db->db_, gBusyTimeoutMs);
  // While set, lock errors carry the "cannot be opened" number. It is cleared only after every
  // opening step has succeeded.
  db->opening_ = true;
  db->execute("PRAGMA synchronous=FULL");
  // Reading the schema proves the file is a database and that no station holds it locked.
  Statement(*db, "SELECT name FROM sqlite_master", path).handle();
  if (!readOnly && sqlite3_db_readonly(db->db_, "main") == 0) {
    // WAL does not work on a network folder and the mode is kept in the file: set it back.
    // If another station still has the file open in WAL, the switch fails; a later open retries.
    if (iequals(db->scalar("PRAGMA journal_mode").toText(), "wal")) {
      // A failed switch is ignored: the file opens in its present mode.
      try {
        db->scalar("PRAGMA journal_mode=DELETE");
      } catch (const EngineError&) {
      }
    }
  }
  db->opening_ = false;
  return db;
}

void Database::requireOpen() const {
  if (!db_) throwError(err::ObjectClosed, "The database '" + path_ + "' is closed.");
}

// Takes SQLite's message and extended code from the handle, and falls back to the text of rc when
// the handle is null.
void Database::fail(int rc, const std::string& what) const {
  std::string message = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
  int extended = db_ ? sqlite3_extended_errcode(db_) : rc;
  throw engineError(rc, message, extended, what, path_, opening_);
}

std::vector<std::string> Database::tableNames() const {
  std::vector<std::string> names;
  // The underscore is escaped because LIKE treats it as a wildcard. Ordering by rowid lists tables
  // in the order of their rows in sqlite_master.
  Statement st(*this,
               "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' "
               "ORDER BY rowid",
               path_);
  while (st.step()) names.push_back(st.text(0));
  return names;
}

std::optional<std::string> Database::findTable(const std::string& name) const {
  // Matches in any letter case and returns the name as stored, which callers then use in SQL.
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
  return TableDef(shared_from_this(), *found);
}

void Database::createTable(const std::string& name, const std::vector<FieldDef>& fields) {
  requireOpen();
  // Both checks run before any SQL, so they give the engine's own numbers rather than SQLite's
  // messages.
  if (fields.empty()) throwError(err::NoFieldDefined, "No field defined; cannot append the table '" + name + "'.");
  if (findTable(name)) throwError(err::TableExists, "Table '" + name + "' already exists.");
  std::string sql = "CREATE TABLE " + quoteName(name) + " (";
  for (std::size_t i = 0; i < fields.size(); ++i) {
    // Names are compared in any letter case, matching how SQLite compares column names.
    for (std::size_t j = 0; j < i; ++j)
      if (iequals(fields[i].name, fields[j].name))
        throwError(err::FieldExists, "Field '" + fields[i].name + "' is defined more than once.");
    if (i) sql += ", ";
    // INTEGER PRIMARY KEY makes the field a rowid alias. AUTOINCREMENT makes SQLite keep the
    // sqlite_sequence table that nextRowId relies on.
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
  // A Recordset returned by openTable reads its keys on first access, through keys().
  rs->keysStale_ = true;  // read on first use: an index is often set right after opening
  return rs;
}

namespace {

// Splits "SELECT * FROM table [WHERE ...] [ORDER BY ...]" into its parts.
bool parseSelect(const std::string& sql, std::string& table, std::string& where, std::string& orderBy) {
  // A hand-written scanner accepts only one statement shape, so the table name and the two clauses
  // can be reused in the recordset's own SQL.
  std::size_t i = 0;
  auto skipBlanks = [&] {
    while (i < sql.size() && std::isspace(static_cast<unsigned char>(sql[i]))) ++i;
  };
  // The keyword must end at a word boundary, so "SELECTED" does not match "SELECT".
  auto keyword = [&](const char* word) {
    skipBlanks();
    std::size_t n = std::strlen(word);
    if (i + n > sql.size() || !iequals(sql.substr(i, n), word)) return false;
    if (i + n < sql.size() && (std::isalnum(static_cast<unsigned char>(sql[i + n])) || sql[i + n] == '_'))
      return false;
    i += n;
    return true;
  };
  if (!keyword("SELECT")) return false;
  skipBlanks();
  if (i >= sql.size() || sql[i] != '*') return false;
  ++i;
  if (!keyword("FROM")) return false;
  skipBlanks();
  // A bracketed or quoted name is taken up to the first closing mark. For example, "[Order
  // Details]" gives Order Details.
  if (i < sql.size() && (sql[i] == '[' || sql[i] == '"' || sql[i] == '`')) {
    char close = sql[i] == '[' ? ']' : sql[i];
    auto end = sql.find(close, i + 1);
    if (end == std::string::npos) return false;
    table = sql.substr(i + 1, end - i - 1);
    i = end + 1;
  } else {
    std::size_t start = i;
    while (i < sql.size() && (std::isalnum(static_cast<unsigned char>(sql[i])) || sql[i] == '_')) ++i;
    table = sql.substr(start, i - start);
  }
  if (table.empty()) return false;

  std::string rest = sql.substr(i);
  // Trailing blanks and semicolons are dropped before the clauses are searched for.
  while (!rest.empty() && (std::isspace(static_cast<unsigned char>(rest.back())) || rest.back() == ';'))
    rest.pop_back();
  // Find WHERE and ORDER BY outside quotes and brackets.
  std::size_t wherePos = std::string::npos, orderPos = std::string::npos, orderEnd = 0;
  // `quote` holds the closing mark of the literal or quoted name being skipped, and `depth` counts
  // open parentheses, so a WHERE inside a subquery is not taken as the clause.
  char quote = 0;
  int depth = 0;
  bool other = false;
  for (std::size_t k = 0; k < rest.size(); ++k) {
    char c = rest[k];
    if (quote) {
      if (c == quote) quote = 0;
      continue;
    }
    if (c == '\'' || c == '"' || c == '`') {
      quote = c;
      continue;
    }
    if (c == '[') {
      quote = ']';
      continue;
    }
    if (c == '(') ++depth;
    if (c == ')') --depth;
    bool wordStart = std::isalpha(static_cast<unsigned char>(c)) &&
                     (k == 0 || !(std::isalnum(static_cast<unsigned char>(rest[k - 1])) || rest[k - 1] == '_'));
    if (!wordStart) {
      // Any symbol before WHERE or ORDER BY, such as a comma, means the text is some other form of
      // statement, which is refused.
      if (!std::isspace(static_cast<unsigned char>(c)) && wherePos == std::string::npos &&
          orderPos == std::string::npos)
        other = true;
      continue;
    }
    std::size_t e = k;
    while (e < rest.size() && (std::isalnum(static_cast<unsigned char>(rest[e])) || rest[e] == '_')) ++e;
    std::string word = upper(rest.substr(k, e - k));
    // Only the first top-level WHERE counts, and only when it comes before ORDER BY.
    if (depth == 0 && word == "WHERE" && wherePos == std::string::npos && orderPos == std::string::npos) {
      wherePos = k;
    } else if (depth == 0 && word == "ORDER" && orderPos == std::string::npos) {
      std::size_t b = e;
      while (b < rest.size() && std::isspace(static_cast<unsigned char>(rest[b]))) ++b;
      // ORDER counts only when BY follows, and BY must not run on into a longer word.
      if (b + 2 <= rest.size() && iequals(rest.substr(b, 2), "BY") &&
          (b + 2 == rest.size() || !std::isalnum(static_cast<unsigned char>(rest[b + 2])))) {
        orderPos = k;
        orderEnd = b + 2;
        e = orderEnd;
      }
    } else if (wherePos == std::string::npos && orderPos == std::string::npos) {
      other = true;
    }
    // Moves k to the last character of the word, so the loop's increment lands just after it.
    k = e - 1;
  }
  if (other) return false;
  if (wherePos != std::string::npos)
    where = rest.substr(wherePos + 5, (orderPos == std::string::npos ? rest.size() : orderPos) - wherePos - 5);
  if (orderPos != std::string::npos) orderBy = rest.substr(orderEnd);
  auto trim = [](std::string& s) {
    s.erase(0, s.find_first_not_of(" \t\r\n"));
    s.erase(s.find_last_not_of(" \t\r\n") + 1);
  };
  trim(where);
  trim(orderBy);
  // A WHERE or ORDER BY keyword with nothing after it is refused.
  return !(wherePos != std::string::npos && where.empty()) && !(orderPos != std::string::npos && orderBy.empty());
}

}  // namespace

std::unique_ptr<Recordset> Database::openDynaset(const std::string& sql) { return openDynaset(sql, {}); }

std::unique_ptr<Recordset> Database::openDynaset(const std::string& sql, const std::vector<Value>& params) {
  requireOpen();
  std::string table, where, orderBy;
  if (!parseSelect(sql, table, where, orderBy))
    throwError(err::SyntaxError, "Not a statement of the form SELECT * FROM table [WHERE ...] [ORDER BY ...]: " + sql);
  // The Recordset constructor rewrites the table name to the name as created and fails when there
  // is no such table.
  std::unique_ptr<Recordset> rs(new Recordset(shared_from_this(), table));
  rs->isTable_ = false;
  rs->where_ = where;
  rs->orderBy_ = orderBy;
  // The parameters are bound to the placeholders of the WHERE and ORDER BY text every time the
  // keys are read.
  rs->params_ = params;
  rs->loadKeys();
  rs->positionAtStart();
  return rs;
}

int Database::execute(const std::string& sql, const std::vector<Value>& params) {
  Statement st(*this, sql, path_);
  st.bindAll(params);
  while (st.step()) {
  }
  // sqlite3_changes counts rows changed by the most recent INSERT, UPDATE or DELETE. After any
  // other statement it still reports that earlier count.
  return sqlite3_changes(db_);
}

Value Database::scalar(const std::string& sql, const std::vector<Value>& params) {
  Statement st(*this, sql, path_);
  st.bindAll(params);
  // Only the first column of the first row is read. The destructor's reset discards any further
  // rows. No row gives Null.
  return st.step() ? st.column(0) : Value();
}

namespace {
// The highest row id a table ever gave is kept in sqlite_sequence, which every
// file made from our schema has (its counters are there). Null without it.
Value highestRowIdName(Database& db, const std::string& table) {
  // Returns Null without a sqlite_sequence table or without a matching table, in which case
  // callers leave the counters alone.
  if (db.scalar("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'sqlite_sequence'").toInt() == 0)
    return Value();
  // One counter per table whatever the letter case it was named in.
  return db.scalar("SELECT name FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE", {Value(table)});
}

// Adds a counter row when the table has none. Otherwise it only raises the counter, never lowers
// it.
void raiseHighestRowId(Database& db, const Value& name, const Value& high, std::int64_t id) {
  if (high.isNull())
    db.execute("INSERT INTO sqlite_sequence (name, seq) VALUES (?, ?)", {name, Value(id)});
  else if (high.toInt() < id)
    db.execute("UPDATE sqlite_sequence SET seq = ? WHERE name = ?", {Value(id), name});
}
}  // namespace

std::int64_t Database::nextRowId(const std::string& table) {
  // Example: when rows 1 to 4 remain and the counter is 5 because row 5 was deleted, id is 5 but
  // next becomes 6 and the counter is raised to 6. Callers run this inside immediate() so the
  // counter and the insert commit together.
  const std::int64_t id = scalar("SELECT coalesce(max(rowid), 0) FROM " + quoteName(table)).toInt() + 1;
  const Value name = highestRowIdName(*this, table);
  if (name.isNull()) return id;
  const Value high = scalar("SELECT seq FROM sqlite_sequence WHERE name = ?", {name});
  const std::int64_t next = std::max(id, high.toInt() + 1);
  raiseHighestRowId(*this, name, high, next);
  return next;
}

// Example: deleting row 7 when the counter is 5 raises it to 7, so the next row gets 8 even though
// the largest remaining id may be lower.
void Database::retireRowId(const std::string& table, std::int64_t id) {
  const Value name = highestRowIdName(*this, table);
  if (name.isNull()) return;
  raiseHighestRowId(*this, name, scalar("SELECT seq FROM sqlite_sequence WHERE name = ?", {name}), id);
}

// Runs work in one write transaction. Nested calls only count depth, so the outermost call alone
// begins and commits, and a failure anywhere rolls back everything. BEGIN IMMEDIATE takes the
// write lock at the start, so the busy timeout applies before any work is done.
void Database::immediate(const std::function<void()>& work) {
  requireOpen();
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
  execute("BEGIN IMMEDIATE");
  transactionDepth_ = 1;
  try {
    work();
    execute("COMMIT");
    transactionDepth_ = 0;
  } catch (...) {
    transactionDepth_ = 0;
    // The rollback runs only if a transaction is still open, since SQLite may already have rolled
    // back after some errors. Its result is ignored, so the original exception is the one that
    // reaches the caller.
    if (db_ && !sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    throw;
  }
}

// Also true for a transaction begun by a plain BEGIN through execute().
bool Database::inTransaction() const { return db_ && (transactionDepth_ > 0 || !sqlite3_get_autocommit(db_)); }

// ---------------------------------------------------------------------------------------------
// TableDef

TableDef::TableDef(std::shared_ptr<Database> db, std::string name) : db_(std::move(db)), name_(std::move(name)) {}

// Read from the file on every call, so it shows columns added or dropped by other stations.
std::vector<FieldDef> TableDef::fields() const { return readColumns(*db_, name_).fields; }

int TableDef::fieldCount() const { return static_cast<int>(fields().size()); }

// Besides the handle's own mode, writes need access to the file and to its folder, where SQLite
// creates the rollback journal in the DELETE journal mode that openWith sets.
bool TableDef::updatable() const {
  db_->requireOpen();
  if (sqlite3_db_readonly(db_->db_, "main") != 0) return false;
  const std::string& path = db_->path();
  return ::access(path.c_str(), W_OK) == 0 && ::access(folderOf(path).c_str(), W_OK) == 0;
}

void TableDef::appendField(const FieldDef& field) {
  ColumnInfo info = readColumns(*db_, name_);
  for (const auto& f : info.fields)
    if (iequals(f.name, field.name))
      throwError(err::FieldExists, "Field '" + field.name + "' already exists in the table '" + name_ + "'.");
  // SQLite cannot add a primary-key column with ALTER TABLE, so such a field is refused before any
  // change.
  if (field.autoNumber)
    throwError(err::NotSupported, "An AutoNumber field cannot be appended to the table '" + name_ + "'.");
  // The new column and the removal of the placeholder commit together, so the table is never left
  // with no columns.
  db_->immediate([&] {
    Statement(*db_, "ALTER TABLE " + quoteName(name_) + " ADD COLUMN " + quoteName(field.name) + " " +
                        declaredType(field),
              name_, false)
        .step();
    if (info.hasPlaceholder)
      Statement(*db_, "ALTER TABLE " + quoteName(name_) + " DROP COLUMN " + quoteName(kPlaceholderColumn), name_,
                false)
          .step();
  });
}

void TableDef::deleteField(const std::string& name) {
  ColumnInfo info = readColumns(*db_, name_);
  auto it = std::find_if(info.fields.begin(), info.fields.end(), [&](const FieldDef& f) { return iequals(f.name, name); });
  if (it == info.fields.end())
    fieldNotFound(name_, name);
  std::string sql = "ALTER TABLE " + quoteName(name_);
  // SQLite refuses to drop a table's only column. The last real column is therefore renamed to the
  // hidden placeholder, and its values stay in the file unseen.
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
    // Rows come ordered by index and then by column position, so each new name starts an IndexDef
    // and the following rows add its columns.
    if (result.empty() || name != last) {
      last = name;
      // An index that SQLite made for a PRIMARY KEY clause, with origin "pk", is reported as
      // PrimaryKey.
      result.push_back(IndexDef{st.text(2) == "pk" ? "PrimaryKey" : name, {}, st.int64(1) != 0});
    }
    result.back().columns.push_back(st.text(3));
  }
  return result;
}

// ---------------------------------------------------------------------------------------------
// Recordset

Recordset::Recordset(std::shared_ptr<Database> db, std::string table) : db_(std::move(db)), table_(std::move(table)) {
  // preparedColumns rewrites table_ to the name as created and throws when there is no such table,
  // so a recordset is never built on a missing table.
  fields_ = preparedColumns(*db_, table_).fields;
  selectRowSql_ = "SELECT ";
  // The columns are selected in fields_ order, so readRow can map column i to fields_[i]. The
  // placeholder is not in fields_ and stays hidden.
  for (std::size_t i = 0; i < fields_.size(); ++i) selectRowSql_ += (i ? ", " : "") + quoteName(fields_[i].name);
  // NULL keeps the statement valid for a table whose only column is the placeholder.
  if (fields_.empty()) selectRowSql_ += "NULL";
  selectRowSql_ += " FROM " + quoteName(table_) + " WHERE rowid = ?1";
}

// Reads the ids in recordset order and clears the row cache, but does not move the position.
// Callers reposition as needed.
void Recordset::loadKeys() const {
  std::string sql = "SELECT rowid FROM " + quoteName(table_);
  if (!where_.empty()) sql += " WHERE " + where_;
  // In plain rowid order the ids are sorted here: the database may then read them from its
  // smallest index instead of every page of the table.
  const bool byRowid = where_.empty() && orderBy_.empty();
  // rowid is added last as a tiebreak, so rows with equal index values come in id order and every
  // read gives the same order.
  if (!byRowid) sql += " ORDER BY " + (orderBy_.empty() ? std::string() : orderBy_ + ", ") + "rowid";
  // Dynaset texts carry their own numbers, so they are not worth keeping prepared.
  Statement st(*db_, sql, table_, isTable_);
  st.bindAll(params_);
  std::vector<std::int64_t> keys;
  // Sized to the previous key count, since a re-read usually returns about as many ids.
  keys.reserve(keys_.size());
  while (st.step()) keys.push_back(st.int64(0));
  if (byRowid && !std::is_sorted(keys.begin(), keys.end())) std::sort(keys.begin(), keys.end());
  keys_ = std::move(keys);
  keysStale_ = false;
  rowLoaded_ = false;
}

// Reads the keys on first use after openTable or setIndex, and puts the position on the first row
// when it does.
std::vector<std::int64_t>& Recordset::keys() const {
  if (keysStale_) {
    loadKeys();
    positionAtStart();
  }
  return keys_;
}

void Recordset::positionAtStart() const {
  deletedHere_ = false;
  // An empty recordset gets position -1, so both bof() and eof() are true.
  pos_ = keys_.empty() ? -1 : 0;
  rowLoaded_ = false;
}

void Recordset::requireOpen() const { db_->requireOpen(); }

void Recordset::requireCurrent() const {
  requireOpen();
  // Checked before the position, so a row deleted here reports deleted rather than no current
  // record.
  if (deletedHere_) recordDeleted(table_);
  if (bof() || eof()) noCurrentRecord(table_);
}

void Recordset::requireField(int position) const {
  if (position < 0 || position >= static_cast<int>(fields_.size()))
    throwError(err::ItemNotFound, "Item " + std::to_string(position) + " not found in the fields of '" + table_ + "'.");
}

namespace {
// The stored values of the row with the given id; 3167 when it is gone.
std::vector<Value> readRow(const Database& db, const std::string& sql, const std::string& table,
                           const std::vector<FieldDef>& fields, std::int64_t key) {
  // Uses the cached statement for selectRowSql_, so reading row after row reuses one prepared
  // statement.
  Statement st(db, sql, table);
  st.bind(1, Value(key));
  if (!st.step()) recordDeleted(table);
  std::vector<Value> row(fields.size());
  for (std::size_t i = 0; i < fields.size(); ++i) row[i] = fromStorage(fields[i], st.column(static_cast<int>(i)));
  return row;
}
}  // namespace

// pos_ must index a key. Callers check this with requireCurrent before calling.
void Recordset::loadRow() const {
  const std::int64_t key = keys()[static_cast<std::size_t>(pos_)];
  // The cache is keyed by id, so reading several fields of one row costs one query. A move clears
  // rowLoaded_ to force a re-read.
  if (rowLoaded_ && rowKey_ == key) return;
  row_ = readRow(*db_, selectRowSql_, table_, fields_, key);
  rowKey_ = key;
  rowLoaded_ = true;
}

// Positions as callers count them skip a row deleted here that is still under the cursor.
std::size_t Recordset::keyIndexOf(int position) const {
  if (position < 0 || position >= recordCount())
    throwError(err::InvalidArgument, "Invalid position " + std::to_string(position) + " in '" + table_ + "'.");
  // Example: with keys [10,20,30] and 20 deleted here at pos_ 1, recordCount is 2. Position 0
  // gives key index 0, and position 1 gives key index 2, which is id 30.
  return static_cast<std::size_t>(position + (deletedHere_ && position >= pos_ ? 1 : 0));
}

// Reads the row fresh without moving the cursor or touching the row cache.
std::vector<Value> Recordset::rowAt(int position) const {
  requireOpen();
  const std::size_t k = keyIndexOf(position);
  return readRow(*db_, selectRowSql_, table_, fields_, keys()[k]);
}

Value Recordset::valueAt(int position, int column) const {
  requireField(column);
  return rowAt(position)[static_cast<std::size_t>(column)];
}

void Recordset::notify(RecordsetChange kind, int position) const {
  if (!listener_) return;
  // A copy is called, because a listener that replaces listener_ would otherwise destroy the
  // callable while it runs.
  const ChangeListener listener = listener_;  // it may replace itself
  listener(kind, position);
}

// A move drops a pending edit. The key of a row deleted here is dropped too; the
// answer says whether it was, the position then being on the row that followed it.
bool Recordset::beforeMove() {
  requireOpen();
  editMode_ = EditMode::None;
  rowLoaded_ = false;
  if (!deletedHere_) return false;
  keys().erase(keys().begin() + pos_);
  deletedHere_ = false;
  return true;
}

void Recordset::requireRows() const {
  // An empty recordset leaves the position where it was and throws.
  if (keys().empty()) noCurrentRecord(table_);
}

// A key deleted here stays in keys_ until the next move, so it is subtracted. For example, three
// keys with one deleted here count as 2.
int Recordset::recordCount() const { return static_cast<int>(keys().size()) - (deletedHere_ ? 1 : 0); }

bool Recordset::bof() const { return keys().empty() || pos_ < 0; }

bool Recordset::eof() const { return keys().empty() || pos_ >= static_cast<int>(keys().size()); }

void Recordset::moveFirst() {
  beforeMove();
  requireRows();
  pos_ = 0;
}

void Recordset::moveLast() {
  beforeMove();
  requireRows();
  pos_ = static_cast<int>(keys().size()) - 1;
}

// Moving from the last row sets pos_ to the key count, which is eof. Moving again from there
// throws.
void Recordset::moveNext() {
  if (beforeMove()) return;  // the following row has taken the deleted row's place
  if (eof()) noCurrentRecord(table_);
  ++pos_;
}

void Recordset::movePrevious() {
  // The row before the deleted one is at pos_ - 1. If the deleted row was first, pos_ becomes -1,
  // which is bof.
  if (beforeMove()) {
    --pos_;
    return;
  }
  if (bof()) noCurrentRecord(table_);
  --pos_;
}

// Also -1 while the cursor is on a row deleted here.
int Recordset::absolutePosition() const {
  if (deletedHere_ || bof() || eof()) return -1;
  return pos_;
}

void Recordset::setAbsolutePosition(int pos) {
  beforeMove();
  // beforeMove has already dropped any key deleted here, so the bounds count only live rows. An
  // invalid position leaves the cursor where it was, or at -1 when there are no rows.
  if (pos < 0 || pos >= static_cast<int>(keys().size())) {
    pos_ = keys().empty() ? -1 : pos_;
    throwError(err::InvalidArgument, "Invalid position " + std::to_string(pos) + " in '" + table_ + "'.");
  }
  pos_ = pos;
}

void Recordset::setIndex(const std::string& indexName) {
  requireOpen();
  if (!isTable_) throwError(err::NotSupported, "An index can be set only on a table recordset ('" + table_ + "').");
  TableDef def(db_, table_);
  for (const auto& idx : def.indexes()) {
    if (!iequals(idx.name, indexName)) continue;
    // A single-column index on the AutoNumber field is the rowid itself. Its orderBy stays empty
    // so loadKeys uses plain rowid order.
    bool byRowid = idx.columns.size() == 1 &&
                   std::any_of(fields_.begin(), fields_.end(),
                               [&](const FieldDef& f) { return f.autoNumber && iequals(f.name, idx.columns[0]); });
    std::string orderBy;
    if (!byRowid)
      for (const auto& c : idx.columns) orderBy += (orderBy.empty() ? "" : ", ") + quoteName(c);
    beforeMove();
    orderBy_ = orderBy;
    index_ = idx.name;
    indexColumns_ = idx.columns;
    keysStale_ = true;  // read in the index's order on first use, from the first row
    // Listeners are told that every row may have moved.
    notify(RecordsetChange::Reset, -1);
    return;
  }
  throwError(err::ItemNotFound, "'" + indexName + "' is not an index of the table '" + table_ + "'.");
}

void Recordset::seek(const Value& key) {
  requireOpen();
  if (!isTable_) throwError(err::NotSupported, "Seek is offered only on a table recordset ('" + table_ + "').");
  if (index_.empty()) throwError(err::NoCurrentIndex, "Seek without a current index on '" + table_ + "'.");
  // Only the first column of the index is compared, and only for equality.
  int column = fieldIndex(indexColumns_.front());
  requireField(column);
  const FieldDef& f = fields_[static_cast<std::size_t>(column)];
  // The key is converted as a stored value would be, so a conversion error is raised before the
  // cursor moves.
  Value stored = toStorage(table_, f, key, false);
  beforeMove();
  std::string sql = "SELECT rowid FROM " + quoteName(table_) + " WHERE " + quoteName(f.name) + " = ?1 ORDER BY " +
                    (orderBy_.empty() ? std::string() : orderBy_ + ", ") + "rowid LIMIT 1";
  std::optional<std::int64_t> found;
  {
    Statement st(*db_, sql, table_);
    st.bind(1, stored);
    if (st.step()) found = st.int64(0);
  }
  // Before the result is known, the cursor is at eof and NoMatch is set. A search that finds
  // nothing leaves it there.
  noMatch_ = true;
  pos_ = static_cast<int>(keys().size());
  if (!found) return;
  auto locate = [&] { return std::find(keys().begin(), keys().end(), *found); };
  auto it = locate();
  if (it == keys().end()) {
    // Added since the keys were read (by this or another station): read them again.
    loadKeys();
    it = locate();
    pos_ = static_cast<int>(keys().size());
    notify(RecordsetChange::Reset, -1);
    if (it == keys().end()) return;
  }
  pos_ = static_cast<int>(it - keys().begin());
  noMatch_ = false;
}

// Names match in any letter case. -1 means the field is not there.
int Recordset::fieldIndex(const std::string& name) const {
  for (std::size_t i = 0; i < fields_.size(); ++i)
    if (iequals(fields_[i].name, name)) return static_cast<int>(i);
  return -1;
}

Value Recordset::value(const std::string& name) const {
  int i = fieldIndex(name);
  if (i < 0) fieldNotFound(table_, name);
  return value(i);
}

Value Recordset::value(int position) const {
  requireOpen();
  requireField(position);
  const auto p = static_cast<std::size_t>(position);
  if (editMode_ == EditMode::AddNew) {
    // During AddNew, an unset field reads as the value update() would store: false for Boolean,
    // Null otherwise.
    if (pendingSet_[p]) return pending_[p];
    return fields_[p].type == FieldType::Boolean ? Value(false) : Value();
  }
  // During Edit, fields not yet set read from the stored row, which still needs a current row.
  if (editMode_ == EditMode::Edit && pendingSet_[p]) return pending_[p];
  requireCurrent();
  loadRow();
  return row_[p];
}

void Recordset::setValue(const std::string& name, const Value& v) {
  int i = fieldIndex(name);
  if (i < 0) fieldNotFound(table_, name);
  setValue(i, v);
}

void Recordset::setValue(int position, const Value& v) {
  requireOpen();
  requireField(position);
  if (editMode_ == EditMode::None)
    withoutEdit(table_);
  const auto p = static_cast<std::size_t>(position);
  const FieldDef& f = fields_[p];
  // AutoNumber values come from SQLite and cannot be set.
  if (f.autoNumber) throwError(err::FieldNotUpdatable, "Field '" + table_ + "." + f.name + "' cannot be updated.");
  // Conversion and size errors are raised at assignment, not at update(). pending_ holds the value
  // as it will read back (2.6 in a Long reads 3), and pendingStore_ holds what will be written.
  Value stored = toStorage(table_, f, v, true);
  pending_[p] = fromStorage(f, stored);
  pendingStore_[p] = std::move(stored);
  pendingSet_[p] = true;
}

// AddNew needs no current row. A second call discards the values of the first.
void Recordset::addNew() {
  requireOpen();
  editMode_ = EditMode::AddNew;
  pending_.assign(fields_.size(), Value());
  pendingStore_.assign(fields_.size(), Value());
  pendingSet_.assign(fields_.size(), false);
}

void Recordset::edit() {
  requireOpen();
  // Any pending edit is dropped first, so a failure on the next line leaves no edit open.
  editMode_ = EditMode::None;
  requireCurrent();
  // Forces a fresh read, so a row deleted by another station fails here with the deleted error.
  rowLoaded_ = false;  // read it as stored now
  loadRow();
  editMode_ = EditMode::Edit;
  pending_.assign(fields_.size(), Value());
  pendingStore_.assign(fields_.size(), Value());
  pendingSet_.assign(fields_.size(), false);
}

void Recordset::update() {
  requireOpen();
  if (editMode_ == EditMode::None)
    withoutEdit(table_);
  if (editMode_ == EditMode::AddNew) {
    // Reading the keys now keeps a lazy first read from fetching the new id before push_back adds
    // it a second time.
    keys();  // read before the new row exists, which is then added once
    std::string names, marks;
    std::vector<Value> values;
    for (std::size_t i = 0; i < fields_.size(); ++i) {
      if (fields_[i].autoNumber) continue;
      names += (names.empty() ? "" : ", ") + quoteName(fields_[i].name);
      marks += (marks.empty() ? "?" : ", ?");
      // Fields never set store what a Null would, so a Boolean gets 0.
      values.push_back(pendingSet_[i] ? pendingStore_[i] : toStorage(table_, fields_[i], Value(), false));
    }
    const bool hasKey = std::any_of(fields_.begin(), fields_.end(), [](const FieldDef& f) { return f.autoNumber; });
    // Choosing the id and inserting the row share one write transaction, so two stations cannot
    // both take the same id.
    db_->immediate([&] {
      if (!hasKey) {
        // Row ids are the recordsets' bookmarks. SQLite gives a new row the id of
        // the newest row if that one was deleted; a station still holding the old
        // id would then edit or delete the new row. So ids never come back here.
        const std::int64_t id = db_->nextRowId(table_);
        names += (names.empty() ? "" : ", ") + std::string("rowid");
        marks += (marks.empty() ? "?" : ", ?");
        values.emplace_back(id);
      }
      // A table whose only field is the AutoNumber has no names to list, so DEFAULT VALUES lets
      // SQLite pick the id.
      std::string sql = names.empty() ? "INSERT INTO " + quoteName(table_) + " DEFAULT VALUES"
                                      : "INSERT INTO " + quoteName(table_) + " (" + names + ") VALUES (" + marks + ")";
      Statement st(*db_, sql, table_);
      st.bindAll(values);
      st.step();
    });
    // A cursor at eof stays past the end after the new key. Otherwise it stays on its row.
    // Example: keys [1,2] with pos_ 2 become [1,2,3] with pos_ 3.
    const bool atEnd = pos_ >= static_cast<int>(keys().size());
    // Gives the new row's id, whether SQLite chose it or it was bound as rowid above.
    keys().push_back(sqlite3_last_insert_rowid(db_->raw()));
    if (atEnd) pos_ = static_cast<int>(keys().size());
  } else {
    std::string sets;
    std::vector<Value> values;
    for (std::size_t i = 0; i < fields_.size(); ++i) {
      if (!pendingSet_[i]) continue;
      sets += (sets.empty() ? "" : ", ") + quoteName(fields_[i].name) + " = ?";
      values.push_back(pendingStore_[i]);
    }
    // With no field set, nothing is written, and the row is not checked for deletion.
    if (!sets.empty()) {
      values.emplace_back(keys()[static_cast<std::size_t>(pos_)]);
      Statement st(*db_, "UPDATE " + quoteName(table_) + " SET " + sets + " WHERE rowid = ?", table_);
      st.bindAll(values);
      st.step();
      // No row changed means another station deleted it. The edit is closed before the error is
      // raised.
      if (sqlite3_changes(db_->raw()) == 0) {
        editMode_ = EditMode::None;
        recordDeleted(table_);
      }
    }
  }
  const bool added = editMode_ == EditMode::AddNew;
  editMode_ = EditMode::None;
  rowLoaded_ = false;
  // A new row is reported at the last position, since its key was appended. An edit is reported at
  // the cursor.
  if (added)
    notify(RecordsetChange::Added, recordCount() - 1);
  else
    notify(RecordsetChange::Edited, pos_);
}

void Recordset::cancelUpdate() {
  requireOpen();
  if (editMode_ == EditMode::None)
    withoutEdit(table_);
  editMode_ = EditMode::None;
}

void Recordset::deleteCurrent() {
  requireOpen();
  editMode_ = EditMode::None;
  requireCurrent();
  // The id is kept because the cursor stays on it. moveNext or movePrevious later drops it from
  // the keys.
  const std::int64_t id = keys()[static_cast<std::size_t>(pos_)];
  const bool hasKey = std::any_of(fields_.begin(), fields_.end(), [](const FieldDef& f) { return f.autoNumber; });
  int changed = 0;
  db_->immediate([&] {
    Statement st(*db_, "DELETE FROM " + quoteName(table_) + " WHERE rowid = ?1", table_);
    st.bind(1, Value(id));
    st.step();
    changed = sqlite3_changes(db_->raw());
    // Tables with an AutoNumber key have their counter kept by SQLite, so only the others have the
    // deleted id retired by hand.
    if (changed && !hasKey) db_->retireRowId(table_, id);
  });
  // Marked deleted even when no row changed, so the cursor treats the row as gone before the error
  // below is thrown.
  deletedHere_ = true;
  rowLoaded_ = false;
  // Gone from the rows either way: deleted now or by another station before.
  notify(RecordsetChange::Removed, pos_);
  if (changed == 0)
    recordDeleted(table_);
}

bool Recordset::currentDeleted() const {
  if (deletedHere_) return true;
  if (bof() || eof() || !db_->isOpen()) return false;
  try {
    // Reading the row is the only way to learn that another station deleted it. Errors other than
    // deletion propagate.
    loadRow();
  } catch (const EngineError& e) {
    if (e.number() == err::RecordDeleted) return true;
    throw;
  }
  return false;
}

void Recordset::requery() {
  requireOpen();
  editMode_ = EditMode::None;
  // Re-reading drops any key deleted here and picks up rows added or removed by other stations.
  // The cursor then goes to the first row.
  loadKeys();
  positionAtStart();
  notify(RecordsetChange::Reset, -1);
}

std::int64_t Recordset::currentRowId() const {
  // Returns 0 off either end. On a row deleted here, it still returns that row's id.
  if (bof() || eof()) return 0;
  return keys()[static_cast<std::size_t>(pos_)];
}

}  // namespace tarvex::store
