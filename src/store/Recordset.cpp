// Recordsets are keyset-driven: the row ids in order, a row's values read when the row is first
// asked for after a move. Opening reads nothing. The ids are counted when a count or a position
// is first asked for, and read in windows as positions are reached; a seek reads the one row
// its lookup finds and works out its position only when that is asked for. Ids read in windows
// at different times may miss or repeat a row that another station added or deleted meanwhile;
// requery reads them afresh. No statement stays active
// between calls, so a recordset never holds a read lock on the file.
//
// AddNew ... Update leaves the row that was current current, and adds the new row at the end
// of the recordset's ids, so MoveLast reaches it; a row added before the ids are counted is
// put at their end when they are, so the count and the current row agree whichever comes
// first. Delete leaves the position on the deleted row (reading it gives 3167) until the next
// move; MoveNext then reaches the following row.
// A row deleted by another station reads as deleted (3167) too, but moves do not skip it.
#include <sqlite3.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <sstream>

#include "store/Engine.h"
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

// Ids are read this many at a time as positions are asked for.
constexpr int kWindow = 256;
}  // namespace

std::string Recordset::selectFrom(const std::string& what) const {
  std::string sql = "SELECT " + what + " FROM " + quoteName(table_);
  if (!where_.empty()) sql += " WHERE " + where_;
  return sql;
}

std::string Recordset::orderClause() const {
  return " ORDER BY " + (orderBy_.empty() ? std::string() : orderBy_ + ", ") + "rowid";
}

// Dynaset texts carry their own numbers, so they are not worth keeping prepared.
bool Recordset::keepPrepared() const { return isTable_; }

void Recordset::forgetKeys() const {
  count_ = -1;
  keys_.clear();
  known_.clear();
  firstRead_ = false;
  firstKey_.reset();
  seekKey_.reset();
  appended_.clear();
  deletedHere_ = false;
  pos_ = 0;
  rowLoaded_ = false;
}

// Before counting: whether there is a row, and the first one's id, read in one lookup.
bool Recordset::hasRows() const {
  if (count_ >= 0) return count_ > 0;
  if (!firstRead_) {
    Statement st(*db_, selectFrom("rowid") + orderClause() + " LIMIT 1", table_, keepPrepared());
    st.bindAll(params_);
    firstKey_.reset();
    if (st.step()) firstKey_ = st.int64(0);
    firstRead_ = true;
  }
  return firstKey_.has_value();
}

// Counts the rows; until then the cursor stands before the first row read (pos_ 0, or
// kAtEnd after a failed seek) or on the row a seek found.
void Recordset::ensureCounted() const {
  if (count_ >= 0) return;
  if (!appended_.empty()) {
    countWithAppended();
  } else {
    Statement st(*db_, selectFrom("count(*)"), table_, keepPrepared());
    st.bindAll(params_);
    count_ = st.step() ? static_cast<int>(st.int64(0)) : 0;
    keys_.assign(static_cast<std::size_t>(count_), 0);
    known_.assign(static_cast<std::size_t>(count_), 0);
    // The first window with the count: a short list is then one snapshot, as the whole list was
    // when every id was read at once.
    if (count_ > 0) readWindow(0);
  }
  if (pos_ == kAtEnd)
    pos_ = count_;
  else if (!seekKey_)
    pos_ = count_ > 0 ? 0 : -1;
}

// Every id in order, the rows added through this recordset before the count moved to the end,
// where a count taken before they were added would have put them.
void Recordset::countWithAppended() const {
  Statement st(*db_, selectFrom("rowid") + orderClause(), table_, keepPrepared());
  st.bindAll(params_);
  std::vector<std::int64_t> ids, added;
  while (st.step()) {
    const std::int64_t id = st.int64(0);
    (std::find(appended_.begin(), appended_.end(), id) == appended_.end() ? ids : added).push_back(id);
  }
  // In the order they were added; one that another station deleted meanwhile is left out.
  for (std::int64_t id : appended_)
    if (std::find(added.begin(), added.end(), id) != added.end()) ids.push_back(id);
  appended_.clear();
  count_ = static_cast<int>(ids.size());
  keys_ = std::move(ids);
  known_.assign(keys_.size(), 1);
}

// The recordset's order turned round (the last row first), or empty when an expression in
// it makes that unsafe to work out.
std::string Recordset::reversedOrder() const {
  if (orderBy_.find_first_of("()'\"[`") != std::string::npos) return {};
  std::string reversed;
  std::istringstream terms(orderBy_);
  for (std::string term; std::getline(terms, term, ',');) {
    term.erase(term.find_last_not_of(" \t\r\n") + 1);
    const auto blank = term.find_last_of(" \t\r\n");
    const std::string last = blank == std::string::npos ? std::string() : upper(term.substr(blank + 1));
    if (last == "ASC" || last == "DESC") term.erase(blank);
    reversed += term + (last == "DESC" ? " ASC, " : " DESC, ");
  }
  return reversed + "rowid DESC";
}

// Reads the ids of positions first .. first + kWindow - 1. The last window is read from the
// end of the order and a window after known ids in rowid order from the last of them, so
// neither steps over the rows before it.
void Recordset::readWindow(int first) const {
  const int end = std::min(first + kWindow, count_);
  const std::string reversed = end == count_ && first > 0 ? reversedOrder() : std::string();
  const bool afterKnown = orderBy_.empty() && first > 0 && known_[static_cast<std::size_t>(first - 1)];
  std::vector<Value> params = params_;
  std::string sql;
  if (!reversed.empty()) {
    sql = selectFrom("rowid") + " ORDER BY " + reversed + " LIMIT ?";
  } else if (afterKnown) {
    sql = "SELECT rowid FROM " + quoteName(table_) + " WHERE " + (where_.empty() ? "" : "(" + where_ + ") AND ") +
          "rowid > ? ORDER BY rowid LIMIT ?";
    params.emplace_back(keys_[static_cast<std::size_t>(first - 1)]);
  } else {
    sql = selectFrom("rowid") + orderClause() + " LIMIT ? OFFSET ?";
  }
  params.emplace_back(end - first);
  if (reversed.empty() && !afterKnown) params.emplace_back(first);
  Statement st(*db_, sql, table_, keepPrepared());
  st.bindAll(params);
  // Rows another station removed since the count read as deleted (id 0).
  for (int n = 0; n < end - first; ++n) {
    const auto k = static_cast<std::size_t>(reversed.empty() ? first + n : end - 1 - n);
    const std::int64_t id = st.step() ? st.int64(0) : 0;
    if (known_[k]) continue;
    keys_[k] = id;
    known_[k] = 1;
  }
}

std::int64_t Recordset::keyAt(int index) const {
  ensureCounted();
  const auto i = static_cast<std::size_t>(index);
  if (!known_[i]) readWindow(index / kWindow * kWindow);
  return keys_[i];
}

// Every id, before a row is added at the end: the ids still to be read must keep their
// places, which the new row would otherwise shift.
void Recordset::readAllKeys() const {
  ensureCounted();
  if (std::all_of(known_.begin(), known_.end(), [](char k) { return k != 0; })) return;
  Statement st(*db_, selectFrom("rowid") + orderClause(), table_, keepPrepared());
  st.bindAll(params_);
  for (std::size_t k = 0; k < keys_.size(); ++k) {
    const std::int64_t id = st.step() ? st.int64(0) : 0;
    if (known_[k]) continue;
    keys_[k] = id;
    known_[k] = 1;
  }
}

// Where the row a seek found stands: the rows before it in the index's order are counted.
void Recordset::resolveSeek() const {
  if (!seekKey_) return;
  const std::int64_t id = *seekKey_;
  // Rows before (v1, .., vk, id) in ORDER BY c1, .., ck, rowid, where Null sorts first.
  std::string before, same;
  std::vector<Value> params, sameParams;
  if (!orderBy_.empty()) {
    const std::vector<Value> row = readRow(*db_, selectRowSql_, table_, fields_, id);
    for (const auto& c : indexColumns_) {
      const auto f = static_cast<std::size_t>(fieldIndex(c));
      const Value v = toStorage(table_, fields_[f], row[f], false);
      const std::string col = quoteName(fields_[f].name);
      if (!v.isNull()) {
        before += (before.empty() ? "(" : " OR (") + same + (same.empty() ? "" : " AND ") + "(" + col + " < ? OR " +
                  col + " IS NULL))";
        params.insert(params.end(), sameParams.begin(), sameParams.end());
        params.push_back(v);
      }
      same += (same.empty() ? "" : " AND ") + col + " IS ?";
      sameParams.push_back(v);
    }
  }
  before += (before.empty() ? "(" : " OR (") + same + (same.empty() ? "" : " AND ") + "rowid < ?)";
  params.insert(params.end(), sameParams.begin(), sameParams.end());
  params.emplace_back(id);
  Statement st(*db_, selectFrom("count(*)") + " WHERE " + before, table_);
  st.bindAll(params);
  const int p = st.step() ? static_cast<int>(st.int64(0)) : 0;
  ensureCounted();
  const auto i = static_cast<std::size_t>(p);
  if (p >= count_ || (known_[i] && keys_[i] != id)) {
    // Added since the ids were counted (by this or another station): count them again.
    forgetKeys();
    seekKey_ = id;
    ensureCounted();
    notify(RecordsetChange::Reset, -1);
  }
  seekKey_.reset();
  if (p >= count_) {
    pos_ = count_;  // gone again meanwhile
    return;
  }
  keys_[i] = id;
  known_[i] = 1;
  pos_ = p;
}

// The id under the cursor; the cursor must be on a row.
std::int64_t Recordset::currentKey() const {
  if (seekKey_) return *seekKey_;
  if (count_ < 0 && pos_ == 0 && hasRows()) return *firstKey_;
  return keyAt(pos_);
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

void Recordset::loadRow() const {
  const std::int64_t key = currentKey();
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
  resolveSeek();
  const std::size_t k = keyIndexOf(position);
  return readRow(*db_, selectRowSql_, table_, fields_, keyAt(static_cast<int>(k)));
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
  const auto i = static_cast<std::size_t>(pos_);
  keys_.erase(keys_.begin() + static_cast<std::ptrdiff_t>(i));
  known_.erase(known_.begin() + static_cast<std::ptrdiff_t>(i));
  --count_;
  deletedHere_ = false;
  return true;
}

void Recordset::requireRows() const {
  if (!hasRows()) noCurrentRecord(table_);
}

int Recordset::recordCount() const {
  ensureCounted();
  return count_ - (deletedHere_ ? 1 : 0);
}

bool Recordset::bof() const {
  if (seekKey_) return false;
  if (count_ < 0) return !hasRows();
  return count_ == 0 || pos_ < 0;
}

bool Recordset::eof() const {
  if (seekKey_) return false;
  if (count_ < 0) return pos_ == kAtEnd || !hasRows();
  return count_ == 0 || pos_ >= count_;
}

void Recordset::moveFirst() {
  beforeMove();
  seekKey_.reset();
  requireRows();
  pos_ = 0;
}

void Recordset::moveLast() {
  beforeMove();
  seekKey_.reset();
  ensureCounted();
  requireRows();
  pos_ = count_ - 1;
}

void Recordset::moveNext() {
  resolveSeek();
  if (beforeMove()) return;  // the following row has taken the deleted row's place
  if (eof()) noCurrentRecord(table_);
  ensureCounted();
  ++pos_;
}

void Recordset::movePrevious() {
  resolveSeek();
  if (beforeMove()) {
    --pos_;
    return;
  }
  if (bof()) noCurrentRecord(table_);
  ensureCounted();
  --pos_;
}

int Recordset::absolutePosition() const {
  resolveSeek();
  if (deletedHere_ || bof() || eof()) return -1;
  return pos_;
}

void Recordset::setAbsolutePosition(int pos) {
  beforeMove();
  seekKey_.reset();
  ensureCounted();
  if (pos < 0 || pos >= count_) {
    pos_ = count_ == 0 ? -1 : pos_;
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
    bool byRowid = idx.columns.size() == 1 && std::any_of(fields_.begin(), fields_.end(), [&](const FieldDef& f) {
                     return f.autoNumber && iequals(f.name, idx.columns[0]);
                   });
    std::string orderBy;
    if (!byRowid)
      for (const auto& c : idx.columns) orderBy += (orderBy.empty() ? "" : ", ") + quoteName(c);
    beforeMove();
    orderBy_ = orderBy;
    index_ = idx.name;
    indexColumns_ = idx.columns;
    forgetKeys();  // read in the index's order when asked for, from the first row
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
  std::string sql =
      "SELECT rowid FROM " + quoteName(table_) + " WHERE " + quoteName(f.name) + " = ?1" + orderClause() + " LIMIT 1";
  std::optional<std::int64_t> found;
  {
    Statement st(*db_, sql, table_);
    st.bind(1, stored);
    if (st.step()) found = st.int64(0);
  }
  // The found row becomes current at once; its position is worked out only when asked for.
  seekKey_ = found;
  noMatch_ = !found;
  if (!found) pos_ = count_ >= 0 ? count_ : kAtEnd;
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
  if (editMode_ == EditMode::None) withoutEdit(table_);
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
  if (editMode_ == EditMode::None) withoutEdit(table_);
  if (editMode_ == EditMode::AddNew) {
    // The ids are all read before the new row exists, which then goes at their end. Ids not
    // yet counted stay so, the first row looked up first: the new row is put at their end
    // when they are counted. A row found by seek is placed first.
    if (count_ < 0 && (seekKey_ || !hasRows())) ensureCounted();
    const bool counted = count_ >= 0;
    if (counted) {
      resolveSeek();
      readAllKeys();
    }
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
    const std::int64_t added = sqlite3_last_insert_rowid(rawHandle(*db_));
    if (counted) {
      const bool atEnd = pos_ >= count_;
      keys_.push_back(added);
      known_.push_back(1);
      ++count_;
      if (atEnd) pos_ = count_;
    } else {
      appended_.push_back(added);
    }
  } else {
    std::string sets;
    std::vector<Value> values;
    for (std::size_t i = 0; i < fields_.size(); ++i) {
      if (!pendingSet_[i]) continue;
      sets += (sets.empty() ? "" : ", ") + quoteName(fields_[i].name) + " = ?";
      values.push_back(pendingStore_[i]);
    }
    if (!sets.empty()) {
      values.emplace_back(currentKey());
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
  if (!listener_) return;
  if (added && count_ < 0) {
    notify(RecordsetChange::Reset, -1);
  } else if (added) {
    notify(RecordsetChange::Added, recordCount() - 1);
  } else {
    resolveSeek();
    notify(RecordsetChange::Edited, pos_);
  }
}

void Recordset::cancelUpdate() {
  requireOpen();
  if (editMode_ == EditMode::None) withoutEdit(table_);
  editMode_ = EditMode::None;
}

void Recordset::deleteCurrent() {
  requireOpen();
  editMode_ = EditMode::None;
  resolveSeek();
  ensureCounted();
  requireCurrent();
  const std::int64_t id = keyAt(pos_);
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
  if (changed == 0) recordDeleted(table_);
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
  // A read that fails (another station's lock) leaves the rows and the position as they were.
  auto count = count_;
  auto keys = std::move(keys_);
  auto known = std::move(known_);
  auto firstRead = firstRead_;
  auto firstKey = firstKey_;
  auto seekKey = seekKey_;
  auto appended = std::move(appended_);
  auto deletedHere = deletedHere_;
  auto pos = pos_;
  auto rowLoaded = rowLoaded_;
  forgetKeys();
  try {
    ensureCounted();  // read now: a lock or a vanished table shows here, not at a later move
  } catch (...) {
    count_ = count;
    keys_ = std::move(keys);
    known_ = std::move(known);
    firstRead_ = firstRead;
    firstKey_ = firstKey;
    seekKey_ = seekKey;
    appended_ = std::move(appended);
    deletedHere_ = deletedHere;
    pos_ = pos;
    rowLoaded_ = rowLoaded;
    throw;
  }
  notify(RecordsetChange::Reset, -1);
}

int Recordset::positionOf(std::int64_t rowId) const {
  requireOpen();
  readAllKeys();
  const auto it = std::find(keys_.begin(), keys_.end(), rowId);
  return it == keys_.end() ? -1 : static_cast<int>(it - keys_.begin());
}

std::int64_t Recordset::currentRowId() const {
  if (bof() || eof()) return 0;
  return currentKey();
}

int deleteRowsAt(Recordset& rs, std::vector<int> positions) {
  // From the foot up: a deleted row leaves the recordset at the next move,
  // which would shift the positions of the rows below it.
  std::sort(positions.begin(), positions.end(), std::greater<int>());
  positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
  int gone = 0;
  // Looked at and deleted under one write lock, so no other station deletes a
  // row between the look and the delete.
  rs.database()->immediate([&] {
    for (int row : positions) {
      if (row < 0 || row >= rs.recordCount()) continue;
      rs.setAbsolutePosition(row);
      if (rs.currentDeleted())
        ++gone;
      else
        rs.deleteCurrent();
    }
  });
  return gone;
}

}  // namespace tarvex::store
