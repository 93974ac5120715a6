// The rows of an engine recordset, or of a statement read once, as a report's row source.
#pragma once

#include <QVariant>
#include <memory>

#include "shell/report/Report.h"
#include "store/Engine.h"

namespace tarvex::report {

// A field value as Qt sees it: Null an invalid QVariant, a date a QDate.
QVariant toVariant(const store::Value& v);

// Reads rs from its first row on; the row source owns the recordset (and so its connection).
std::unique_ptr<RowSource> recordsetRows(std::unique_ptr<store::Recordset> rs);

// Rows read once by a statement: every later pass (preview, print, export) shows
// the same rows, whatever another station deletes meanwhile.
std::unique_ptr<RowSource> statementRows(store::Database::Rows rows);

}  // namespace tarvex::report
