// A table's columns as the engine layer describes them.
#pragma once

#include <string>
#include <vector>

#include "store/Engine.h"

namespace tarvex::store {

// Column of a table that has no column of its own left: SQLite cannot hold a table
// without columns, so the last deleted column is kept under this name and hidden.
inline constexpr const char* kPlaceholderColumn = "tarvex_no_columns";

struct ColumnInfo {
  std::vector<FieldDef> fields;
  bool hasPlaceholder = false;
};

// The columns as stored in the file (read under a lock, so changes by other stations show).
ColumnInfo readColumns(const Database& db, const std::string& table);
// The columns as a statement on the table describes them, with no access to the file;
// `table` becomes the table's name as created. Fails with 3078 when there is no such table.
ColumnInfo preparedColumns(const Database& db, std::string& table);

}  // namespace tarvex::store
