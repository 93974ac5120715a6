// SQLite result codes become the classic engine's numbers:
//   path empty, folder missing, a part of the path not a folder, a folder given as the file  3044
//   file missing 3024; I/O failure, file or folder not accessible 3043; disk full 3035
//   not a database (also a corrupt file) 3343; read-only file or handle 3027
//   lock held by another station (SQLITE_BUSY after the busy timeout): 3261 while the file is
//   being opened, 3260 for any later statement (the description names the table, or the file
//   for free statements and transactions); 3262 is not raised
//   duplicate in a unique index 3022; a table that exists 3010, an index 3375; unknown table
//   in a recordset 3078; unknown field 3265; SQL syntax 3075; anything else 3146 with SQLite's
//   own message.
#include "store/EngineFailure.h"

#include <sqlite3.h>

namespace tarvex::store {

namespace {
bool contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

// SQLite says "index X already exists" or "table X already exists": the object named is
// the one that exists, not the file or table the statement ran on.
EngineError alreadyExists(const std::string& message, const std::string& q) {
  const auto blank = message.find(' ');
  const auto end = message.rfind(" already exists");
  const std::string kind = message.substr(0, blank);
  const std::string name = blank < end ? "'" + message.substr(blank + 1, end - blank - 1) + "'" : q;
  if (kind == "index") return {err::IndexExists, "An index named " + name + " already exists."};
  return {err::TableExists, "Table " + name + " already exists."};
}
}  // namespace

EngineError engineError(int rc, const std::string& message, int extended, const std::string& what,
                        const std::string& path, bool opening) {
  const std::string q = "'" + what + "'";
  switch (rc & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      if (opening)
        return {err::DatabaseLocked, "The file '" + path + "' is locked by another station; it cannot be opened."};
      return {err::CouldNotLock,
              (what == path ? "The file " : "The table ") + q + " is locked by another station; try again later."};
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT: return {err::NotADatabase, "Unrecognized database format '" + path + "'."};
    case SQLITE_IOERR:
    case SQLITE_CANTOPEN:
    case SQLITE_NOLFS:
    case SQLITE_PROTOCOL: return {err::DiskOrNetwork, "Disk or network error on '" + path + "'."};
    case SQLITE_FULL: return {err::DiskFull, "The disk is full; could not write to '" + path + "'."};
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH: return {err::NotUpdatable, "Cannot update " + q + "; the database is read-only."};
    case SQLITE_CONSTRAINT:
      if (extended == SQLITE_CONSTRAINT_UNIQUE || extended == SQLITE_CONSTRAINT_PRIMARYKEY ||
          extended == SQLITE_CONSTRAINT_ROWID)
        return {err::DuplicateKey, "The changes would create duplicate values in an index of " + q + "."};
      break;
    case SQLITE_ERROR:
      if (contains(message, "after drop column") || contains(message, "cannot drop PRIMARY KEY") ||
          contains(message, "cannot drop UNIQUE"))
        return {err::FieldInIndex, "A field of an index of " + q + " cannot be deleted."};
      if (contains(message, "no such table"))
        return {err::InputTableNotFound, "Cannot find the table " + q + " (" + message + ")."};
      if (contains(message, "no such column"))
        return {err::ItemNotFound, "Item not found in " + q + " (" + message + ")."};
      if (contains(message, "syntax error") || contains(message, "incomplete input") ||
          contains(message, "unrecognized token"))
        return {err::SyntaxError, "Syntax error in a statement on " + q + " (" + message + ")."};
      if (contains(message, "already exists")) return alreadyExists(message, q);
      if (contains(message, "duplicate column name"))
        return {err::FieldExists, "A field of that name already exists in " + q + "."};
      break;
    default: break;
  }
  return {err::Generic, "Database error on " + q + ": " + message + "."};
}

// Classic type of a declared column type, and its defined size for texts.

void throwError(int number, const std::string& description) { throw EngineError(number, description); }

void noCurrentRecord(const std::string& table) {
  throwError(err::NoCurrentRecord, "No current record (table '" + table + "').");
}

void recordDeleted(const std::string& table) {
  throwError(err::RecordDeleted, "Record is deleted (table '" + table + "').");
}

void withoutEdit(const std::string& table) {
  throwError(err::UpdateWithoutEdit, "Update or CancelUpdate without AddNew or Edit (table '" + table + "').");
}

void fieldNotFound(const std::string& table, const std::string& field) {
  throwError(err::ItemNotFound, "Item '" + field + "' not found in the fields of '" + table + "'.");
}

}  // namespace tarvex::store
