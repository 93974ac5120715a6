// Recordsets are keyset-driven: opening reads the row ids in order and nothing else; a row's
// values are read when the row is first asked for after a move. No statement stays active
// between calls, so a recordset never holds a read lock on the file.
//
// AddNew ... Update leaves the row that was current current, and adds the new row at the end
// of the recordset's ids, so MoveLast reaches it. Delete leaves the position on the deleted
// row (reading it gives 3167) until the next move; MoveNext then reaches the following row.
// A row deleted by another station reads as deleted (3167) too, but moves do not skip it.
#include "store/Engine.h"

#include <sqlite3.h>

#include <algorithm>
#include <optional>

#include "store/EngineFailure.h"
#include "store/EngineText.h"
#include "store/FieldConversion.h"
#include "store/RawHandle.h"
#include "store/Statement.h"
#include "store/TableColumns.h"

namespace tarvex::store {

Recordset::Recordset(std::shared_ptr<Database> db, std::string table) : db_(std::move(db)), table_(std::move(table)) {
  fields_ = preparedColumns(*db_, table_).fields;
  selectRowSql_ = "SELECT ";
  for (std::size_t i = 0; i < fields_.size(); ++i) selectRowSql_ += (i ? ", " : "") + quoteName(fields_[i].name);
  if (fields_.empty()) selectRowSql_ += "NULL";
  selectRowSql_ += " FROM " + quoteName(table_) + " WHERE rowid = ?1";
}

void Recordset::loadKeys() const {
  std::string sql = "SELECT rowid FROM " + quoteName(table_);
  if (!where_.empty()) sql += " WHERE " + where_;
  // In plain rowid order the ids are sorted here: the database may then read them from its
  // smallest index instead of every page of the table.
  const bool byRowid = where_.empty() && orderBy_.empty();
  if (!byRowid) sql += " ORDER BY " + (orderBy_.empty() ? std::string() : orderBy_ + ", ") + "rowid";
  // Dynaset texts carry their own numbers, so they are not worth keeping prepared.
  Statement st(*db_, sql, table_, isTable_);
  st.bindAll(params_);
  std::vector<std::int64_t> keys;
  keys.reserve(keys_.size());
  while (st.step()) keys.push_back(st.int64(0));
  if (byRowid && !std::is_sorted(keys.begin(), keys.end())) std::sort(keys.begin(), keys.end());
  keys_ = std::move(keys);
  keysStale_ = false;
  rowLoaded_ = false;
}

std::vector<std::int64_t>& Recordset::keys() const {
  if (keysStale_) {
    loadKeys();
    positionAtStart();
  }
  return keys_;
}

void Recordset::positionAtStart() const {
  deletedHere_ = false;
  pos_ = keys_.empty() ? -1 : 0;
  rowLoaded_ = false;
}

void Recordset::requireOpen() const { db_->requireOpen(); }

void Recordset::requireCurrent() const {
  requireOpen();
  if (deletedHere_) recordDeleted(table_);
  if (bof() || eof()) noCurrentRecord(table_);
}

void Recordset::requireField(int position) const {
  if (position < 0 || position >= static_cast<int>(fields_.size()))
    throwError(err::ItemNotFound, "Item " + std::to_string(position) + " not found in the fields of '" + table_ + "'.");
}

namespace {
// The stored values of the row with the given id; 3167 when it is gone.
std::vector<Value> readRow(const Database& db, const std::string& sql, const std::string& table,
                           const std::vector<FieldDef>& fields, std::int64_t key) {
  Statement st(db, sql, table);
  st.bind(1, Value(key));
  if (!st.step()) recordDeleted(table);
  std::vector<Value> row(fields.size());
  for (std::size_t i = 0; i < fields.size(); ++i) row[i] = fromStorage(fields[i], st.column(static_cast<int>(i)));
  return row;
}
}  // namespace

void Recordset::loadRow() const {
  const std::int64_t key = keys()[static_cast<std::size_t>(pos_)];
  if (rowLoaded_ && rowKey_ == key) return;
  row_ = readRow(*db_, selectRowSql_, table_, fields_, key);
  rowKey_ = key;
  rowLoaded_ = true;
}

// Positions as callers count them skip a row deleted here that is still under the cursor.
std::size_t Recordset::keyIndexOf(int position) const {
  if (position < 0 || position >= recordCount())
    throwError(err::InvalidArgument, "Invalid position " + std::to_string(position) + " in '" + table_ + "'.");
  return static_cast<std::size_t>(position + (deletedHere_ && position >= pos_ ? 1 : 0));
}

std::vector<Value> Recordset::rowAt(int position) const {
  requireOpen();
  const std::size_t k = keyIndexOf(position);
  return readRow(*db_, selectRowSql_, table_, fields_, keys()[k]);
}

Value Recordset::valueAt(int position, int column) const {
  requireField(column);
  return rowAt(position)[static_cast<std::size_t>(column)];
}

void Recordset::notify(RecordsetChange kind, int position) const {
  if (!listener_) return;
  const ChangeListener listener = listener_;  // it may replace itself
  listener(kind, position);
}

// A move drops a pending edit. The key of a row deleted here is dropped too; the
// answer says whether it was, the position then being on the row that followed it.
bool Recordset::beforeMove() {
  requireOpen();
  editMode_ = EditMode::None;
  rowLoaded_ = false;
  if (!deletedHere_) return false;
  keys().erase(keys().begin() + pos_);
  deletedHere_ = false;
  return true;
}

void Recordset::requireRows() const {
  if (keys().empty()) noCurrentRecord(table_);
}

int Recordset::recordCount() const { return static_cast<int>(keys().size()) - (deletedHere_ ? 1 : 0); }

bool Recordset::bof() const { return keys().empty() || pos_ < 0; }

bool Recordset::eof() const { return keys().empty() || pos_ >= static_cast<int>(keys().size()); }

void Recordset::moveFirst() {
  beforeMove();
  requireRows();
  pos_ = 0;
}

void Recordset::moveLast() {
  beforeMove();
  requireRows();
  pos_ = static_cast<int>(keys().size()) - 1;
}

void Recordset::moveNext() {
  if (beforeMove()) return;  // the following row has taken the deleted row's place
  if (eof()) noCurrentRecord(table_);
  ++pos_;
}

void Recordset::movePrevious() {
  if (beforeMove()) {
    --pos_;
    return;
  }
  if (bof()) noCurrentRecord(table_);
  --pos_;
}

int Recordset::absolutePosition() const {
  if (deletedHere_ || bof() || eof()) return -1;
  return pos_;
}

void Recordset::setAbsolutePosition(int pos) {
  beforeMove();
  if (pos < 0 || pos >= static_cast<int>(keys().size())) {
    pos_ = keys().empty() ? -1 : pos_;
    throwError(err::InvalidArgument, "Invalid position " + std::to_string(pos) + " in '" + table_ + "'.");
  }
  pos_ = pos;
}

void Recordset::setIndex(const std::string& indexName) {
  requireOpen();
  if (!isTable_) throwError(err::NotSupported, "An index can be set only on a table recordset ('" + table_ + "').");
  TableDef def(db_, table_);
  for (const auto& idx : def.indexes()) {
    if (!iequals(idx.name, indexName)) continue;
    bool byRowid = idx.columns.size() == 1 &&
                   std::any_of(fields_.begin(), fields_.end(),
                               [&](const FieldDef& f) { return f.autoNumber && iequals(f.name, idx.columns[0]); });
    std::string orderBy;
    if (!byRowid)
      for (const auto& c : idx.columns) orderBy += (orderBy.empty() ? "" : ", ") + quoteName(c);
    beforeMove();
    orderBy_ = orderBy;
    index_ = idx.name;
    indexColumns_ = idx.columns;
    keysStale_ = true;  // read in the index's order on first use, from the first row
    notify(RecordsetChange::Reset, -1);
    return;
  }
  throwError(err::ItemNotFound, "'" + indexName + "' is not an index of the table '" + table_ + "'.");
}

void Recordset::seek(const Value& key) {
  requireOpen();
  if (!isTable_) throwError(err::NotSupported, "Seek is offered only on a table recordset ('" + table_ + "').");
  if (index_.empty()) throwError(err::NoCurrentIndex, "Seek without a current index on '" + table_ + "'.");
  int column = fieldIndex(indexColumns_.front());
  requireField(column);
  const FieldDef& f = fields_[static_cast<std::size_t>(column)];
  Value stored = toStorage(table_, f, key, false);
  beforeMove();
  std::string sql = "SELECT rowid FROM " + quoteName(table_) + " WHERE " + quoteName(f.name) + " = ?1 ORDER BY " +
                    (orderBy_.empty() ? std::string() : orderBy_ + ", ") + "rowid LIMIT 1";
  std::optional<std::int64_t> found;
  {
    Statement st(*db_, sql, table_);
    st.bind(1, stored);
    if (st.step()) found = st.int64(0);
  }
  noMatch_ = true;
  pos_ = static_cast<int>(keys().size());
  if (!found) return;
  auto locate = [&] { return std::find(keys().begin(), keys().end(), *found); };
  auto it = locate();
  if (it == keys().end()) {
    // Added since the keys were read (by this or another station): read them again.
    loadKeys();
    it = locate();
    pos_ = static_cast<int>(keys().size());
    notify(RecordsetChange::Reset, -1);
    if (it == keys().end()) return;
  }
  pos_ = static_cast<int>(it - keys().begin());
  noMatch_ = false;
}

int Recordset::fieldIndex(const std::string& name) const {
  for (std::size_t i = 0; i < fields_.size(); ++i)
    if (iequals(fields_[i].name, name)) return static_cast<int>(i);
  return -1;
}

Value Recordset::value(const std::string& name) const {
  int i = fieldIndex(name);
  if (i < 0) fieldNotFound(table_, name);
  return value(i);
}

Value Recordset::value(int position) const {
  requireOpen();
  requireField(position);
  const auto p = static_cast<std::size_t>(position);
  if (editMode_ == EditMode::AddNew) {
    if (pendingSet_[p]) return pending_[p];
    return fields_[p].type == FieldType::Boolean ? Value(false) : Value();
  }
  if (editMode_ == EditMode::Edit && pendingSet_[p]) return pending_[p];
  requireCurrent();
  loadRow();
  return row_[p];
}

void Recordset::setValue(const std::string& name, const Value& v) {
  int i = fieldIndex(name);
  if (i < 0) fieldNotFound(table_, name);
  setValue(i, v);
}

void Recordset::setValue(int position, const Value& v) {
  requireOpen();
  requireField(position);
  if (editMode_ == EditMode::None)
    withoutEdit(table_);
  const auto p = static_cast<std::size_t>(position);
  const FieldDef& f = fields_[p];
  if (f.autoNumber) throwError(err::FieldNotUpdatable, "Field '" + table_ + "." + f.name + "' cannot be updated.");
  Value stored = toStorage(table_, f, v, true);
  pending_[p] = fromStorage(f, stored);
  pendingStore_[p] = std::move(stored);
  pendingSet_[p] = true;
}

void Recordset::startPending(EditMode mode) {
  editMode_ = mode;
  pending_.assign(fields_.size(), Value());
  pendingStore_.assign(fields_.size(), Value());
  pendingSet_.assign(fields_.size(), false);
}

void Recordset::addNew() {
  requireOpen();
  startPending(EditMode::AddNew);
}

void Recordset::edit() {
  requireOpen();
  editMode_ = EditMode::None;
  requireCurrent();
  rowLoaded_ = false;  // read it as stored now
  loadRow();
  startPending(EditMode::Edit);
}

void Recordset::update() {
  requireOpen();
  if (editMode_ == EditMode::None)
    withoutEdit(table_);
  if (editMode_ == EditMode::AddNew) {
    keys();  // read before the new row exists, which is then added once
    std::string names, marks;
    std::vector<Value> values;
    for (std::size_t i = 0; i < fields_.size(); ++i) {
      if (fields_[i].autoNumber) continue;
      names += (names.empty() ? "" : ", ") + quoteName(fields_[i].name);
      marks += (marks.empty() ? "?" : ", ?");
      values.push_back(pendingSet_[i] ? pendingStore_[i] : toStorage(table_, fields_[i], Value(), false));
    }
    const bool hasKey = std::any_of(fields_.begin(), fields_.end(), [](const FieldDef& f) { return f.autoNumber; });
    db_->immediate([&] {
      if (!hasKey) {
        // Row ids are the recordsets' bookmarks. SQLite gives a new row the id of
        // the newest row if that one was deleted; a station still holding the old
        // id would then edit or delete the new row. So ids never come back here.
        const std::int64_t id = db_->nextRowId(table_);
        names += (names.empty() ? "" : ", ") + std::string("rowid");
        marks += (marks.empty() ? "?" : ", ?");
        values.emplace_back(id);
      }
      std::string sql = names.empty() ? "INSERT INTO " + quoteName(table_) + " DEFAULT VALUES"
                                      : "INSERT INTO " + quoteName(table_) + " (" + names + ") VALUES (" + marks + ")";
      Statement st(*db_, sql, table_);
      st.bindAll(values);
      st.step();
    });
    const bool atEnd = pos_ >= static_cast<int>(keys().size());
    keys().push_back(sqlite3_last_insert_rowid(rawHandle(*db_)));
    if (atEnd) pos_ = static_cast<int>(keys().size());
  } else {
    std::string sets;
    std::vector<Value> values;
    for (std::size_t i = 0; i < fields_.size(); ++i) {
      if (!pendingSet_[i]) continue;
      sets += (sets.empty() ? "" : ", ") + quoteName(fields_[i].name) + " = ?";
      values.push_back(pendingStore_[i]);
    }
    if (!sets.empty()) {
      values.emplace_back(keys()[static_cast<std::size_t>(pos_)]);
      Statement st(*db_, "UPDATE " + quoteName(table_) + " SET " + sets + " WHERE rowid = ?", table_);
      st.bindAll(values);
      st.step();
      if (sqlite3_changes(rawHandle(*db_)) == 0) {
        editMode_ = EditMode::None;
        recordDeleted(table_);
      }
    }
  }
  const bool added = editMode_ == EditMode::AddNew;
  editMode_ = EditMode::None;
  rowLoaded_ = false;
  if (added)
    notify(RecordsetChange::Added, recordCount() - 1);
  else
    notify(RecordsetChange::Edited, pos_);
}

void Recordset::cancelUpdate() {
  requireOpen();
  if (editMode_ == EditMode::None)
    withoutEdit(table_);
  editMode_ = EditMode::None;
}

void Recordset::deleteCurrent() {
  requireOpen();
  editMode_ = EditMode::None;
  requireCurrent();
  const std::int64_t id = keys()[static_cast<std::size_t>(pos_)];
  const bool hasKey = std::any_of(fields_.begin(), fields_.end(), [](const FieldDef& f) { return f.autoNumber; });
  int changed = 0;
  db_->immediate([&] {
    Statement st(*db_, "DELETE FROM " + quoteName(table_) + " WHERE rowid = ?1", table_);
    st.bind(1, Value(id));
    st.step();
    changed = sqlite3_changes(rawHandle(*db_));
    if (changed && !hasKey) db_->retireRowId(table_, id);
  });
  deletedHere_ = true;
  rowLoaded_ = false;
  // Gone from the rows either way: deleted now or by another station before.
  notify(RecordsetChange::Removed, pos_);
  if (changed == 0)
    recordDeleted(table_);
}

bool Recordset::currentDeleted() const {
  if (deletedHere_) return true;
  if (bof() || eof() || !db_->isOpen()) return false;
  try {
    loadRow();
  } catch (const EngineError& e) {
    if (e.number() == err::RecordDeleted) return true;
    throw;
  }
  return false;
}

void Recordset::requery() {
  requireOpen();
  editMode_ = EditMode::None;
  loadKeys();
  positionAtStart();
  notify(RecordsetChange::Reset, -1);
}

std::int64_t Recordset::currentRowId() const {
  if (bof() || eof()) return 0;
  return keys()[static_cast<std::size_t>(pos_)];
}

}  // namespace tarvex::store
