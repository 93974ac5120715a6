// How many rows a step's statements hand back: shows that a step reads what it needs,
// not a whole list. Header-only, for every test folder ("../store/RowsRead.h").
#pragma once

#include <sqlite3.h>

#include <functional>

#include "store/Engine.h"
#include "store/RawHandle.h"

namespace tarvex::test {

inline int rowsRead(store::Database& db, const std::function<void()>& step) {
  int rows = 0;
  sqlite3_trace_v2(
      store::rawHandle(db), SQLITE_TRACE_ROW,
      [](unsigned, void* n, void*, void*) {
        ++*static_cast<int*>(n);
        return 0;
      },
      &rows);
  step();
  sqlite3_trace_v2(store::rawHandle(db), 0, nullptr, nullptr);
  return rows;
}

}  // namespace tarvex::test
