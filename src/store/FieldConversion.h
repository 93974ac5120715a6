// Conversions between the program's values and what a column stores, and between the
// classic column types and SQLite's declared types.
#pragma once

#include <string>

#include "store/FieldDef.h"
#include "store/Value.h"

namespace tarvex::store {

// Classic type of a declared column type, and its defined size for texts.
FieldDef fieldFromDeclared(const std::string& name, const std::string& declared, bool rowidAlias);
// The declared type a new column of this definition gets.
std::string declaredType(const FieldDef& f);
// A value as it is written into the column (Null, Int, Double or Text); errors 3421, 3349 and,
// with checkSize, 3163 name `table`.
Value toStorage(const std::string& table, const FieldDef& f, const Value& v, bool checkSize);
// A stored value as the program reads it.
Value fromStorage(const FieldDef& f, const Value& raw);

}  // namespace tarvex::store
