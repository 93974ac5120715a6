/*
 * Wraps one SQLite prepared statement for a Database. When caching is asked for, a handle is taken
 * from the database's free list for the same text, and the destructor resets it and puts it back
 * there. Binding, stepping and column reads turn Value kinds into SQLite types and back. Failures
 * go to the database's fail handler, named by the text in what_.
 */
#include "store/Statement.h"

#include <sqlite3.h>

#include "store/EngineFailure.h"

namespace tarvex::store {

Statement::Statement(const Database& db, std::string sql, std::string what, bool cache)
    : db_(db), sql_(std::move(sql)), what_(std::move(what)), cache_(cache) {
  db_.requireOpen();
  if (cache_) {
    // Each live Statement takes its own handle, so two open at once with the same text never share
    // one.
    auto it = db_.cache_->free.find(sql_);
    if (it != db_.cache_->free.end() && !it->second.empty()) {
      s_ = it->second.back();
      it->second.pop_back();
      return;
    }
  }
  const char* tail = nullptr;
  int rc = sqlite3_prepare_v3(db_.db_, sql_.c_str(), static_cast<int>(sql_.size()),
                              cache_ ? SQLITE_PREPARE_PERSISTENT : 0, &s_, &tail);
  if (rc != SQLITE_OK) db_.fail(rc, what_);
  if (!s_) throwError(err::SyntaxError, "Empty statement on '" + what_ + "'.");
  // Only blanks and semicolons may follow the first statement.
  for (; tail && *tail; ++tail) {
    if (*tail != ' ' && *tail != ';' && *tail != '\n' && *tail != '\r' && *tail != '\t') {
      sqlite3_finalize(s_);
      throwError(err::SyntaxError, "Characters found after the end of the statement on '" + what_ + "'.");
    }
  }
}

Statement::~Statement() {
  if (!s_) return;
  sqlite3_reset(s_);
  sqlite3_clear_bindings(s_);
  auto& free = db_.cache_->free;
  // A text not yet in the cache is added only while the cache holds fewer than kMaxTexts texts.
  if (cache_ && db_.db_ && (free.count(sql_) || free.size() < Database::StatementCache::kMaxTexts))
    free[sql_].push_back(s_);
  else
    sqlite3_finalize(s_);
}

void Statement::bind(int i, const Value& v) {
  int rc = SQLITE_OK;
  switch (v.kind()) {
    case Value::Kind::Null: rc = sqlite3_bind_null(s_, i); break;
    case Value::Kind::Int: rc = sqlite3_bind_int64(s_, i, v.toInt()); break;
    case Value::Kind::Double: rc = sqlite3_bind_double(s_, i, v.toDouble()); break;
    // Booleans are stored as 1 or 0; dates are stored as their text.
    case Value::Kind::Bool: rc = sqlite3_bind_int(s_, i, v.toBool() ? 1 : 0); break;
    case Value::Kind::Text:
    case Value::Kind::Date: {
      std::string t = v.toText();
      // SQLITE_TRANSIENT makes SQLite copy the text, because t is gone after this block.
      rc = sqlite3_bind_text(s_, i, t.data(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
      break;
    }
  }
  if (rc != SQLITE_OK) db_.fail(rc, what_);
}

void Statement::bindAll(const std::vector<Value>& params) {
  // The count must match exactly; values bind to parameters 1, 2, … in order.
  if (static_cast<int>(params.size()) != sqlite3_bind_parameter_count(s_))
    throwError(err::Generic, "Wrong number of parameters in a statement on '" + what_ + "'.");
  for (std::size_t i = 0; i < params.size(); ++i) bind(static_cast<int>(i + 1), params[i]);
}

bool Statement::step() {
  int rc = sqlite3_step(s_);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) {
    db_.tellWrites();
    return false;
  }
  // In autocommit mode the failed statement's writes were rolled back, so they are not reported as
  // writes.
  if (sqlite3_get_autocommit(db_.db_)) db_.forgetWrites();  // the failed statement was rolled back
  db_.fail(rc, what_);
}

Value Statement::column(int i) const {
  switch (sqlite3_column_type(s_, i)) {
    case SQLITE_NULL: return {};
    case SQLITE_INTEGER: return Value(static_cast<std::int64_t>(sqlite3_column_int64(s_, i)));
    case SQLITE_FLOAT: return Value(sqlite3_column_double(s_, i));
    // Any other storage type is read as text.
    default: return Value(text(i));
  }
}

std::int64_t Statement::int64(int i) const { return sqlite3_column_int64(s_, i); }

std::string Statement::text(int i) const {
  auto p = reinterpret_cast<const char*>(sqlite3_column_text(s_, i));
  // The byte count keeps embedded zero bytes; a NULL column reads as empty.
  return p ? std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(s_, i))) : std::string();
}

}  // namespace tarvex::store
