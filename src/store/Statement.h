// A prepared statement of one database handle: taken from the handle's cache of kept
// statements when one is free, given back reset and unbound when it goes out of scope.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "store/Engine.h"

struct sqlite3_stmt;

namespace tarvex::store {

struct Database::StatementCache {
  std::unordered_map<std::string, std::vector<sqlite3_stmt*>> free;
  static constexpr std::size_t kMaxTexts = 64;
};

class Statement {
 public:
  // `what` names the table or file in an error. cache = false for texts not worth keeping
  // (they carry their own values) or that must be prepared again each time.
  Statement(const Database& db, std::string sql, std::string what, bool cache = true);
  ~Statement();
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  void bind(int i, const Value& v);
  // Binds every parameter in order; the number of values must match.
  void bindAll(const std::vector<Value>& params);
  // True while a row is there; throws on failure.
  bool step();
  Value column(int i) const;
  std::int64_t int64(int i) const;
  std::string text(int i) const;
  sqlite3_stmt* handle() const { return s_; }

 private:
  const Database& db_;
  std::string sql_;
  std::string what_;
  bool cache_;
  sqlite3_stmt* s_ = nullptr;
};

}  // namespace tarvex::store
