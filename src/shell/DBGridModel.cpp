#include "shell/DBGridModel.h"

#include <QMetaObject>
#include <QScopedValueRollback>
#include <algorithm>

#include "shell/DataSource.h"
#include "shell/MessageBox.h"
#include "shell/Program.h"

namespace tarvex {

namespace {

constexpr int kBlock = 32;                // rows read together as the view comes to them
constexpr std::size_t kCachedRows = 512;  // about twenty screens of rows

bool isNumber(const store::Value& v) {
  return v.kind() == store::Value::Kind::Int || v.kind() == store::Value::Kind::Double;
}

// A stored value as the grid shows it; numbers always with "." as the point.
QString shown(const store::Value& v, store::FieldType type, int decimals) {
  using K = store::Value::Kind;
  if (type == store::FieldType::Date && !v.isNull()) {
    if (auto d = v.toDate()) return QString::asprintf("%02d/%02d/%04d", d->day, d->month, d->year);
  }
  switch (v.kind()) {
    case K::Null: return {};
    case K::Int:
      if (decimals > 0) return QString::number(static_cast<double>(v.toInt()), 'f', decimals);
      return QString::number(v.toInt());
    case K::Double:
      if (decimals >= 0) return QString::number(v.toDouble(), 'f', decimals);
      return QString::number(v.toDouble(), 'g', 15);
    case K::Text: return QString::fromStdString(v.toText());
    case K::Bool: return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case K::Date: return QString::fromStdString(v.toText());
  }
  return {};
}

}  // namespace

QString rowGoneText() { return QStringLiteral("השורה אינה קיימת עוד: היא נמחקה בעמדה אחרת."); }

DBGridModel::DBGridModel(QObject* parent) : QAbstractTableModel(parent) {}

DBGridModel::~DBGridModel() {
  holdSource(false);
  if (source_) source_->removeViewer();
}

void DBGridModel::setSource(DataSource* source) {
  if (source_) {
    source_->disconnect(this);
    source_->removeViewer();
  }
  source_ = source;
  if (source_) {
    source_->addViewer();
    connect(source_, &DataSource::recordsetChanged, this, &DBGridModel::recordsetReplaced);
    connect(source_, &DataSource::rowsChanged, this, &DBGridModel::rowsChanged);
    connect(source_, &QObject::destroyed, this, &DBGridModel::recordsetReplaced);
  }
  recordsetReplaced();
}

int DBGridModel::addColumn(const GridColumn& column) {
  const int n = static_cast<int>(columns_.size());
  beginInsertColumns(QModelIndex(), n, n);
  columns_.push_back(column);
  resolveFields();
  endInsertColumns();
  return n;
}

void DBGridModel::setColumnVisible(int column, bool visible) {
  if (column >= 0 && column < static_cast<int>(columns_.size())) columns_[column].visible = visible;
}

void DBGridModel::setAllowAddNew(bool on) {
  if (on == allowAddNew_) return;
  beginResetModel();
  allowAddNew_ = on;
  dropPendingQuietly();
  endResetModel();
}

bool DBGridModel::hasFoot() const { return allowAddNew_ && source_ && source_->recordset(); }

// A new recordset (or none): no rows until they are counted, outside this signal.
// The same recordset read again keeps the view's place and is counted again.
void DBGridModel::recordsetReplaced() {
  const long long generation = source_ ? source_->generation() : -1;
  if (generation == shownGeneration_ && source_ && source_->recordset()) {
    countAgain();
    return;
  }
  beginResetModel();
  shownGeneration_ = generation;
  count_ = 0;
  cache_.clear();
  cacheOrder_.clear();
  dropPendingQuietly();
  resolveFields();
  endResetModel();
  if (source_ && source_->recordset()) countAgain();
}

// A write stored through the recordset, told as it happened: the rows move
// in step with it; nothing is read here.
void DBGridModel::rowsChanged(store::RecordsetChange kind, int position) {
  using K = store::RecordsetChange;
  const QScopedValueRollback<bool> rewriting(rewriting_, true);
  switch (kind) {
    case K::Edited:
      if (position < 0 || position >= count_) return;
      cache_.erase(position);
      showRow(position);
      return;
    case K::Added: {
      if (position != count_) break;  // the rows are not yet counted: the count says
      const bool footPending = pendingRow_ >= count_;
      beginInsertRows(QModelIndex(), position, position);
      ++count_;
      endInsertRows();
      if (footPending) pendingRow_ = count_;
      return;
    }
    case K::Removed:
      if (position < 0 || position >= count_) break;
      if (pendingRow_ == position) dropPendingQuietly();
      // The recordset has lost the row already; until the view has let go
      // of it, the rows after it are read one place up.
      removedAt_ = position;
      beginRemoveRows(QModelIndex(), position, position);
      --count_;
      removedAt_ = -1;
      closeUp(position);
      if (pendingRow_ > position) --pendingRow_;
      endRemoveRows();
      return;
    case K::Reset: break;
  }
  countAgain();
}

// The data source counted the rows as they changed; when it could not, they
// are counted after this signal, under the program's guard.
void DBGridModel::countAgain() {
  const int n = source_ ? source_->shownRowCount() : 0;
  if (n >= 0)
    sync(n);
  else
    scheduleSync();
}

void DBGridModel::scheduleSync() {
  if (syncQueued_) return;
  syncQueued_ = true;
  QMetaObject::invokeMethod(
      this,
      [this] {
        syncQueued_ = false;
        guard([this] { sync(source_ ? source_->rowCount() : 0); });
      },
      Qt::QueuedConnection);
}

// Counts the rows again: rows come or go at the foot, any row may read differently.
// No reset, so the view keeps its place.
void DBGridModel::sync(int n) {
  {
    const QScopedValueRollback<bool> rewriting(rewriting_, true);
    cache_.clear();
    cacheOrder_.clear();
    const bool footPending = pendingRow_ >= 0 && pendingRow_ >= count_;
    if (n > count_) {
      beginInsertRows(QModelIndex(), count_, n - 1);
      count_ = n;
      endInsertRows();
    } else if (n < count_) {
      if (pendingRow_ >= n && !footPending) dropPendingQuietly();
      beginRemoveRows(QModelIndex(), n, count_ - 1);
      count_ = n;
      endRemoveRows();
    }
    if (footPending) pendingRow_ = count_;
    const int rows = rowCount();
    if (rows > 0 && !columns_.empty())
      emit dataChanged(index(0, 0), index(rows - 1, static_cast<int>(columns_.size()) - 1));
  }
  emit synced();
}

bool DBGridModel::writePending() {
  if (pendingRow_ < 0) return true;
  const int row = pendingRow_;
  const std::map<int, QString> typed = std::move(pending_);
  pendingRow_ = -1;
  pending_.clear();
  holdSource(false);
  if (!source_ || !source_->recordset()) return true;
  DataSource::FieldValues values;
  for (const auto& [column, text] : typed)
    values.emplace_back(columns_[column].field.toStdString(),
                        text.isEmpty() ? store::Value() : store::Value(text.toStdString()));
  try {
    if (row >= count_)
      source_->addRow(values);
    else
      source_->updateRow(row, values);
  } catch (const store::EngineError& e) {
    cache_.erase(row);
    showRow(row);
    if (e.number() != store::err::RecordDeleted) {
      MsgBox(QString::fromStdString(e.description()), kRefusalFlags);
      return false;
    }
    MsgBox(rowGoneText(), kRefusalFlags);
    // Read again after the view's step that wrote the row, which may still be running.
    QMetaObject::invokeMethod(
        this,
        [source = QPointer<DataSource>(source_)] {
          guard([source] {
            if (source) source->refresh();
          });
        },
        Qt::QueuedConnection);
    return false;
  }
  showRow(row);  // typed text gone: the row shows what is stored
  return true;
}

void DBGridModel::dropPending() {
  const int row = pendingRow_;
  dropPendingQuietly();
  showRow(row);
}

int DBGridModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : count_ + (hasFoot() ? 1 : 0);
}

int DBGridModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QVariant DBGridModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  const int row = index.row();
  const int column = index.column();
  if (role == Qt::DisplayRole || role == Qt::EditRole) {
    if (const QString* typed = pendingText(row, column)) return *typed;
    if (row >= count_) return QString();
    return storedText(row, column);
  }
  if (role == Qt::TextAlignmentRole) {
    if (row < count_ && !pendingText(row, column)) {
      const store::Value* v = stored(row, column);
      if (v && isNumber(*v)) return int(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
    }
    return int(Qt::AlignLeading | Qt::AlignVCenter);
  }
  return {};
}

QVariant DBGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return {};
  if (orientation == Qt::Horizontal) {
    if (section >= 0 && section < static_cast<int>(columns_.size())) return columns_[section].caption;
    return {};
  }
  // Record selectors: the foot row is marked as the row for adding.
  return section == count_ && hasFoot() ? QStringLiteral("*") : QString();
}

Qt::ItemFlags DBGridModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  if (editable(index.row(), index.column())) f |= Qt::ItemIsEditable;
  return f;
}

bool DBGridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (role != Qt::EditRole || !index.isValid() || !editable(index.row(), index.column())) return false;
  const QString text = value.toString();
  if (text == data(index, Qt::EditRole).toString()) return true;  // nothing changed
  if (pendingRow_ >= 0 && pendingRow_ != index.row()) writePending();
  pendingRow_ = index.row();
  pending_[index.column()] = text;
  holdSource(true);  // the typed row stays the row it was typed into
  emit dataChanged(index, index);
  return true;
}

void DBGridModel::resolveFields() {
  fieldPos_.assign(columns_.size(), -1);
  store::Recordset* rs = source_ ? source_->recordset() : nullptr;
  if (!rs) return;
  for (std::size_t i = 0; i < columns_.size(); ++i) fieldPos_[i] = rs->fieldIndex(columns_[i].field.toStdString());
}

const store::FieldDef* DBGridModel::fieldOf(int column) const {
  store::Recordset* rs = source_ ? source_->recordset() : nullptr;
  if (!rs || column < 0 || column >= static_cast<int>(fieldPos_.size())) return nullptr;
  const int pos = fieldPos_[column];
  if (pos < 0 || pos >= static_cast<int>(rs->fields().size())) return nullptr;
  return &rs->fields()[pos];
}

bool DBGridModel::editable(int row, int column) const {
  const store::FieldDef* f = fieldOf(column);
  if (!f || f->autoNumber) return false;
  return row < count_ ? allowUpdate_ : (row == count_ && hasFoot());
}

const QString* DBGridModel::pendingText(int row, int column) const {
  if (row != pendingRow_) return nullptr;
  auto it = pending_.find(column);
  return it == pending_.end() ? nullptr : &it->second;
}

const store::Value* DBGridModel::stored(int row, int column) const {
  const store::FieldDef* f = fieldOf(column);
  if (!f) return nullptr;
  const std::vector<store::Value>& values = rowValues(row);
  const auto pos = static_cast<std::size_t>(fieldPos_[column]);
  return pos < values.size() ? &values[pos] : nullptr;
}

QString DBGridModel::storedText(int row, int column) const {
  const store::Value* v = stored(row, column);
  if (!v) return {};
  return shown(*v, fieldOf(column)->type, columns_[column].decimals);
}

// The row from the cache, or its block of rows read by position.
const std::vector<store::Value>& DBGridModel::rowValues(int row) const {
  static const std::vector<store::Value> none;
  if (auto it = cache_.find(row); it != cache_.end()) return it->second;
  if (!source_ || row < 0 || row >= count_) return none;
  const int first = row - row % kBlock;
  const int end = std::min(first + kBlock, count_);
  for (int r = first; r < end; ++r) {
    const int at = removedAt_ < 0 || r < removedAt_ ? r : r == removedAt_ ? -1 : r - 1;
    if (cache_.count(r) || at < 0) continue;
    std::vector<store::Value> values = source_->readRow(at);
    if (values.empty()) continue;  // not kept: it may read at the next look
    while (cache_.size() >= kCachedRows && !cacheOrder_.empty()) {
      cache_.erase(cacheOrder_.front());
      cacheOrder_.pop_front();
    }
    cacheOrder_.push_back(r);
    cache_.emplace(r, std::move(values));
  }
  auto it = cache_.find(row);
  return it == cache_.end() ? none : it->second;
}

// The row `row` is gone: the cached rows after it move up one place.
void DBGridModel::closeUp(int row) {
  std::unordered_map<int, std::vector<store::Value>> moved;
  cacheOrder_.clear();
  for (auto& [r, values] : cache_) {
    if (r == row) continue;
    const int to = r > row ? r - 1 : r;
    cacheOrder_.push_back(to);
    moved.emplace(to, std::move(values));
  }
  cache_ = std::move(moved);
}

void DBGridModel::showRow(int row) {
  if (row >= 0 && row < rowCount() && !columns_.empty())
    emit dataChanged(index(row, 0), index(row, static_cast<int>(columns_.size()) - 1));
}

void DBGridModel::holdSource(bool on) {
  if (on && !held_ && source_) {
    held_ = source_;
    held_->holdRows();
  } else if (!on && held_) {
    held_->releaseRows();
    held_ = nullptr;
  }
}

void DBGridModel::dropPendingQuietly() {
  holdSource(false);
  pendingRow_ = -1;
  pending_.clear();
}

}  // namespace tarvex
