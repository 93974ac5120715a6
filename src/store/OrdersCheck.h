// The start-up check of the Orders table: creates it, or appends the columns
// it lacks. Errors of its table and column steps go to a reporter that the
// windows install; anything else escapes as an EngineError.
#pragma once

#include <functional>
#include <string>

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

void BuildOrdersTable(const std::string& MyMdbFile, const OrdersCheckUi& ui);
// True when the file holds a table of exactly that name (letter case included).
bool TableExists(const std::string& DbFile, const std::string& TableName, const OrdersCheckUi& ui);
// "APPEND": adds the column unless the table has one of exactly that name.
void AlterTableField(TableDef& tdf, const std::string& Action, const FieldDef& field, const OrdersCheckUi& ui);

}  // namespace tarvex::store
