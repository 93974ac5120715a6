#include "store/OrdersCheck.h"

#include <algorithm>
#include <cctype>

namespace tarvex::store {

namespace {

// A new table needs a column to exist; this one goes once the real ones are in.
const char* const kTemporaryColumn = "SAMPLE";

// The tables every file of the program holds before the check adds Orders.
const char* const kProgramTables[] = {"Cuts",       "Serials",      "MashkofKind", "KanafKind",  "GlassKind",
                                      "ReshetKind", "MashkofColor", "KanafColor",  "GlassColor", "ReshetColor"};

bool sameNameAnyCase(const std::string& a, const std::string& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

// A file without the program's tables (an empty file, another program's
// database) must not get an Orders table written into it.
void requireProgramTables(Database& db) {
  const std::vector<std::string> names = db.tableNames();
  for (const char* table : kProgramTables) {
    const bool found =
        std::any_of(names.begin(), names.end(), [&](const std::string& n) { return sameNameAnyCase(n, table); });
    if (!found)
      throw EngineError(err::NotADatabase, "Unrecognized database format '" + db.path() + "': it has no table '" +
                                               table + "' of this program.");
  }
}

bool hasColumn(const std::vector<FieldDef>& columns, const std::string& name) {
  return std::any_of(columns.begin(), columns.end(), [&](const FieldDef& f) { return f.name == name; });
}

// Column names match without regard to case in the engine: an index on "number" is one on Number.
bool hasUniqueNumberIndex(const TableDef& tdf) {
  for (const auto& idx : tdf.indexes())
    if (idx.unique && idx.columns.size() == 1 && sameNameAnyCase(idx.columns.front(), "Number")) return true;
  return false;
}

// A unique index refused by numbers taken twice: the description names the first of them.
EngineError doubledNumber(Database& db, const EngineError& e) {
  const Value doubled = db.scalar(
      "SELECT Number FROM Orders WHERE Number IS NOT NULL GROUP BY Number HAVING count(*) > 1 ORDER BY Number LIMIT 1");
  if (doubled.isNull()) return e;
  return EngineError(e.number(), "The unique index on 'Orders.Number' cannot be made: the number " + doubled.toText() +
                                     " is held by more than one order.");
}

bool complete(const TableDef& tdf, const std::vector<FieldDef>& columns) {
  for (const auto& column : ordersColumns())
    if (!hasColumn(columns, column.name)) return false;
  return !hasColumn(columns, kTemporaryColumn) && hasUniqueNumberIndex(tdf);
}

// Makes or completes Orders under one write lock: a start cut off in the middle
// leaves either no change or the whole table.
void buildUnderLock(Database& db, bool existed, const OrdersCheckUi& ui) {
  bool locked = false;
  try {
    db.immediate([&] {
      locked = true;
      // Another station may have made or completed it meanwhile: look again under the lock.
      if (!TableExists(db, "Orders", ui)) db.createTable("Orders", {FieldDef{kTemporaryColumn, FieldType::Text, 0}});
      TableDef tdf = db.tableDef("Orders");
      std::vector<FieldDef> columns = tdf.fields();
      for (const auto& column : ordersColumns()) AlterTableField(tdf, columns, "APPEND", column, ui);
      if (hasColumn(columns, kTemporaryColumn)) tdf.deleteField(kTemporaryColumn);
      if (hasUniqueNumberIndex(tdf)) return;
      // The open-or-create rule needs the first index on Number, and numbers are never taken twice.
      try {
        db.execute("CREATE UNIQUE INDEX PrimaryKey ON Orders (Number)");
      } catch (const EngineError& e) {
        const EngineError shown = e.number() == err::DuplicateKey ? doubledNumber(db, e) : e;
        ui.DbErrorHandler(shown.number(), shown.description());
      }
    });
  } catch (const EngineError& e) {
    // The lock not had (another station writing, a read-only file) is reported as a
    // failed column step; a failure of the table's own steps ends the start.
    if (locked || !existed) throw;
    ui.DbErrorHandler(e.number(), e.description());
  }
}

}  // namespace

const std::vector<FieldDef>& ordersColumns() {
  static const std::vector<FieldDef> columns = {
      {"Number", FieldType::Long, 0},           {"Order_Date", FieldType::Date, 0},
      {"Open_Close", FieldType::Boolean, 0},    {"CustomerName", FieldType::Text, 50},
      {"CustomerAddress", FieldType::Text, 50}, {"CustomerTel", FieldType::Text, 20},
  };
  return columns;
}

bool TableExists(Database& db, const std::string& TableName, const OrdersCheckUi& ui) {
  bool answer = false;
  int errNum = 0;
  std::string description;
  try {
    const auto names = db.tableNames();
    answer = std::find(names.begin(), names.end(), TableName) != names.end();
  } catch (const EngineError& e) {
    errNum = e.number();
    description = e.description();
  }
  ui.DbErrorHandler(errNum, description);
  return answer;
}

void AlterTableField(TableDef& tdf, std::vector<FieldDef>& columns, const std::string& Action, const FieldDef& field,
                     const OrdersCheckUi& ui) {
  int errNum = 0;
  std::string description;
  try {
    if (!tdf.updatable()) {
      ui.notUpdatable();
      return;
    }
    if (Action == "APPEND" && !hasColumn(columns, field.name)) {
      tdf.appendField(field);
      columns.push_back(field);
    }
  } catch (const EngineError& e) {
    errNum = e.number();
    description = e.description();
  }
  ui.DbErrorHandler(errNum, description);
}

void BuildOrdersTable(const std::string& MyMdbFile, const OrdersCheckUi& ui) {
  auto db = Database::open(MyMdbFile);
  requireProgramTables(*db);
  const bool existed = TableExists(*db, "Orders", ui);
  if (existed) {
    TableDef tdf = db->tableDef("Orders");
    std::vector<FieldDef> columns = tdf.fields();
    // A whole table, or one that cannot be changed: the column steps alone, which
    // change nothing or say that they cannot.
    if (complete(tdf, columns) || !tdf.updatable()) {
      for (const auto& column : ordersColumns()) AlterTableField(tdf, columns, "APPEND", column, ui);
      db->close();
      return;
    }
  }
  buildUnderLock(*db, existed, ui);
  db->close();
}

}  // namespace tarvex::store
