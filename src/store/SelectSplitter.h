// The one statement form a dynaset is opened on, split into its parts.
#pragma once

#include <string>

namespace tarvex::store {

// Splits "SELECT * FROM table [WHERE ...] [ORDER BY ...]" into the table's name and the two
// clauses without their keywords; false for any other form. WHERE and ORDER BY are found
// outside quotes, brackets and parentheses.
bool parseSelect(const std::string& sql, std::string& table, std::string& where, std::string& orderBy);

}  // namespace tarvex::store
