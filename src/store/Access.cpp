/*
 * Opens the database read-write at the configured path, or read-only as a report's own connection.
 */
#include "store/Access.h"

#include "store/Globals.h"

namespace tarvex {

std::shared_ptr<store::Database> OpenMyDataBase() { return store::Database::open(globals().DbPath); }

void OpenReportConnection(std::shared_ptr<store::Database>& cn, const std::string& DbFile) {
  cn = store::Database::openReadOnly(DbFile);
}

}  // namespace tarvex
