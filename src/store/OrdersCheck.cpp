#include "store/OrdersCheck.h"

namespace tarvex::store {

const std::vector<FieldDef>& ordersColumns() {
  static const std::vector<FieldDef> columns = {
      {"Number", FieldType::Long, 0},
      {"Order_Date", FieldType::Date, 0},
      {"Open_Close", FieldType::Boolean, 0},
      {"CustomerName", FieldType::Text, 50},
      {"CustomerAddress", FieldType::Text, 50},
      {"CustomerTel", FieldType::Text, 20},
  };
  return columns;
}

bool TableExists(const std::string& DbFile, const std::string& TableName, const OrdersCheckUi& ui) {
  bool answer = false;
  int errNum = 0;
  std::string description;
  try {
    auto db = Database::open(DbFile);
    for (const auto& name : db->tableNames()) {
      if (name == TableName) {
        answer = true;
        break;
      }
    }
  } catch (const EngineError& e) {
    errNum = e.number();
    description = e.description();
  }
  ui.DbErrorHandler(errNum, description);
  return answer;
}

void AlterTableField(TableDef& tdf, const std::string& Action, const FieldDef& field, const OrdersCheckUi& ui) {
  int errNum = 0;
  std::string description;
  try {
    if (!tdf.updatable()) {
      ui.notUpdatable();
      return;
    }
    if (Action == "APPEND") {
      bool found = false;
      for (const auto& f : tdf.fields()) {
        if (f.name == field.name) {
          found = true;
          break;
        }
      }
      if (!found) tdf.appendField(field);
    }
  } catch (const EngineError& e) {
    errNum = e.number();
    description = e.description();
  }
  ui.DbErrorHandler(errNum, description);
}

void BuildOrdersTable(const std::string& MyMdbFile, const OrdersCheckUi& ui) {
  auto db = Database::open(MyMdbFile);
  const bool existed = TableExists(MyMdbFile, "Orders", ui);
  if (!existed) {
    // A table needs a column to exist; the temporary one goes once the real ones are in.
    db->createTable("Orders", {FieldDef{"SAMPLE", FieldType::Text, 0}});
  }
  TableDef tdf = db->tableDef("Orders");
  for (const auto& column : ordersColumns()) AlterTableField(tdf, "APPEND", column, ui);
  if (!existed) {
    tdf.deleteField("SAMPLE");
    // The open-or-create rule needs the first index on Number; a new table gets it here.
    db->execute("CREATE UNIQUE INDEX PrimaryKey ON Orders (Number)");
  }
  db->close();
}

}  // namespace tarvex::store
