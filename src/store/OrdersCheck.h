// The start-up check of the Orders table: creates it, or appends the columns
// it lacks. Errors of its table and column steps go to a reporter that the
// windows install; anything else escapes as an EngineError.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "store/Engine.h"

namespace tarvex::store {

struct OrdersCheckUi {
  // Shows the error (0 when nothing failed); may end the program by throwing.
  std::function<void(int errNum, const std::string& description)> DbErrorHandler;
  // The plain box for a table definition that cannot be updated.
  std::function<void()> notUpdatable;
};

// The six columns the check guarantees, in the order it appends them.
const std::vector<FieldDef>& ordersColumns();

// Works on one handle. A new Orders table (its columns, the temporary column
// gone, its unique index on Number) is made in one transaction, and a table
// that a cut-off start left half built (the temporary "SAMPLE" column kept, or
// no unique index on Number) is completed. A file without the program's other
// tables is no database of this program: 3343, and nothing is written.
void BuildOrdersTable(const std::string& MyMdbFile, const OrdersCheckUi& ui);
// True when the database holds a table of exactly that name (letter case included).
bool TableExists(Database& db, const std::string& TableName, const OrdersCheckUi& ui);
// "APPEND": adds the column unless `columns` (the table's columns, read once by
// the caller and kept up to date here) holds one of exactly that name.
void AlterTableField(TableDef& tdf, std::vector<FieldDef>& columns, const std::string& Action, const FieldDef& field,
                     const OrdersCheckUi& ui);

}  // namespace tarvex::store
