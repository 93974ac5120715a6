// The next number of a series (orders, lines) taken without a race between stations.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "store/Engine.h"

namespace tarvex::store {

// In one BEGIN IMMEDIATE transaction: reads the highest number with maxSql (a query giving
// MAX(...) or Null), takes next = highest + 1 (1 when Null), calls insert(next) and commits.
// Returns next. While the transaction holds the write lock no other station can read the same
// highest number and write, so two stations never get the same number.
std::int64_t insertWithNextNumber(Database& db, const std::string& maxSql, const std::vector<Value>& maxParams,
                                  const std::function<void(std::int64_t next)>& insert);

}  // namespace tarvex::store
