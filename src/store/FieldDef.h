// Column and index definitions as the engine layer describes a table.
#pragma once

#include <string>
#include <vector>

namespace tarvex::store {

// Type codes of the classic engine.
enum class FieldType : int {
  Boolean = 1,
  Byte = 2,
  Integer = 3,
  Long = 4,
  Double = 7,
  Date = 8,
  Text = 10,
};

struct FieldDef {
  std::string name;
  FieldType type = FieldType::Text;
  int size = 0;             // defined size of a text column (characters); 0 = type default
  bool autoNumber = false;  // assigned by the database on insert
};

struct IndexDef {
  std::string name;
  std::vector<std::string> columns;
  bool unique = false;
};

}  // namespace tarvex::store
