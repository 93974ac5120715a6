#include "shell/DataSource.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMetaMethod>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <functional>
#include <optional>

#include "shell/Program.h"

namespace tarvex {

namespace {

// Puts the recordset back on the row it stood on, even after an error:
// the program reads the current row of a data source between events.
class KeepPosition {
 public:
  explicit KeepPosition(store::Recordset* rs)
      : rs_(rs), pos_(rs->absolutePosition()), eof_(pos_ < 0 && rs->eof()), bof_(pos_ < 0 && rs->bof()) {}
  ~KeepPosition() {
    try {
      const int count = rs_->recordCount();
      if (pos_ >= 0 && pos_ < count) {
        if (rs_->absolutePosition() != pos_) rs_->setAbsolutePosition(pos_);
      } else if (eof_ && count > 0) {
        rs_->moveLast();
        rs_->moveNext();
      } else if (bof_ && count > 0) {
        rs_->moveFirst();
        rs_->movePrevious();
      }
    } catch (const store::EngineError&) {
      // The position is lost; the next move sets it again.
    }
  }
  KeepPosition(const KeepPosition&) = delete;
  KeepPosition& operator=(const KeepPosition&) = delete;

 private:
  store::Recordset* rs_;
  int pos_;
  bool eof_;
  bool bof_;
};

// The record-moving bar. The arrows point to the edge the move goes to,
// so they turn round with the reading direction.
class NavigatorBar : public QFrame {
 public:
  NavigatorBar(QWidget* parent, const QString& caption) : QFrame(parent) {
    setFrameShape(QFrame::StyledPanel);
    auto* lay = new QHBoxLayout(this);
    lay->setContentsMargins(1, 1, 1, 1);
    lay->setSpacing(1);
    first_ = addButton(lay, QStringLiteral("MoveFirst"));
    previous_ = addButton(lay, QStringLiteral("MovePrevious"));
    caption_ = new QLabel(caption, this);
    caption_->setObjectName(QStringLiteral("Caption"));
    caption_->setAlignment(Qt::AlignCenter);
    lay->addWidget(caption_, 1);
    next_ = addButton(lay, QStringLiteral("MoveNext"));
    last_ = addButton(lay, QStringLiteral("MoveLast"));
    arrows();
  }
  QToolButton* first_;
  QToolButton* previous_;
  QToolButton* next_;
  QToolButton* last_;
  QLabel* caption_;

 protected:
  void changeEvent(QEvent* e) override {
    if (e->type() == QEvent::LayoutDirectionChange) arrows();
    QFrame::changeEvent(e);
  }

 private:
  QToolButton* addButton(QHBoxLayout* lay, const QString& name) {
    auto* b = new QToolButton(this);
    b->setObjectName(name);
    b->setFocusPolicy(Qt::NoFocus);
    lay->addWidget(b);
    return b;
  }
  void arrows() {
    // The arrows point the way the rows move on screen; the embedding keeps a
    // right-to-left painter from mirroring them a second time.
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    auto fixed = [](const char* arrow) { return QChar(0x202A) + QString::fromLatin1(arrow) + QChar(0x202C); };
    first_->setText(fixed(rtl ? ">|" : "|<"));
    previous_->setText(fixed(rtl ? ">" : "<"));
    next_->setText(fixed(rtl ? "<" : ">"));
    last_->setText(fixed(rtl ? "|<" : ">|"));
  }
};

}  // namespace

DataSource::DataSource(QObject* parent) : QObject(parent), retry_(new QTimer(this)) {
  // The window that unloads is the parent or one of its ancestors; an MDI
  // frame added later passes its close on to the window inside it.
  for (QObject* o = parent; o; o = o->parent())
    if (o->isWidgetType()) o->installEventFilter(this);
  retry_->setSingleShot(true);
  connect(retry_, &QTimer::timeout, this, [this] { guard([this] { readWrittenRows(); }); });
  // Told inside the writing call: the rows are read after it, from the event loop.
  writeObserver_ = store::Database::addWriteObserver([this](const store::Database::WriteNotice& notice) {
    QMetaObject::invokeMethod(
        this, [this, notice] { guard([&] { tableWritten(notice); }); }, Qt::QueuedConnection);
  });
}

DataSource::~DataSource() { store::Database::removeWriteObserver(writeObserver_); }

bool DataSource::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Close && rs_) emit Validate();
  return QObject::eventFilter(watched, event);
}

void DataSource::setRecordset(std::unique_ptr<store::Recordset> rs) {
  if (rs_) rs_->setChangeListener({});
  rs_ = std::move(rs);
  ++generation_;
  if (rs_)
    rs_->setChangeListener([this](store::RecordsetChange kind, int position) { recordsetWritten(kind, position); });
  rowsReadAnew(store::Database::writesTold());  // a new recordset reads its rows when asked
  countForViewers();
  emit recordsetChanged();
  showCurrent();
}

std::shared_ptr<store::Database> DataSource::database() const { return rs_ ? rs_->database() : nullptr; }

// Tells the bound controls where the recordset stands. Asking is a read of
// the database, so a data source that no control shows does not ask.
void DataSource::showCurrent() {
  if (isSignalConnected(QMetaMethod::fromSignal(&DataSource::currentChanged))) emit currentChanged(currentRow());
}

void DataSource::countForViewers() {
  viewCount_ = -1;
  if (!rs_ || viewers_ <= 0) return;
  try {
    viewCount_ = rs_->recordCount();
  } catch (const store::EngineError&) {
    // Left to the control, which counts again under the program's guard.
  }
}

// Called by the recordset while its write is stored: the count follows it.
void DataSource::recordsetWritten(store::RecordsetChange kind, int position) {
  using K = store::RecordsetChange;
  if (kind == K::Reset)
    countForViewers();
  else if (viewCount_ >= 0 && kind == K::Added)
    ++viewCount_;
  else if (viewCount_ > 0 && kind == K::Removed)
    --viewCount_;
  emit rowsChanged(kind, position);
  // An edit that held back a told write is stored: that write is read after this call.
  if (behind_ && kind != K::Reset) readLater(0);
}

void DataSource::addViewer() {
  ++viewers_;
  if (behind_) readWrittenRows();  // a control shows the rows again: as stored
}

void DataSource::holdRows() { ++holds_; }

void DataSource::releaseRows() {
  if (holds_ > 0 && --holds_ == 0 && behind_) readLater(0);
}

void DataSource::readLater(int milliseconds) {
  if (!retry_->isActive() || retry_->remainingTime() > milliseconds) retry_->start(milliseconds);
}

void DataSource::rowsReadAnew(std::uint64_t writesBefore) {
  behind_ = false;
  anchor_ = Anchor{};
  readAt_ = writesBefore;
  retry_->stop();
  lockedOut_ = false;
}

// Another handle of this program stored a write in this table: the rows are
// read again, unless they were read since.
void DataSource::tableWritten(const store::Database::WriteNotice& notice) {
  if (!rs_ || notice.sequence <= readAt_) return;
  const std::shared_ptr<store::Database> db = rs_->database();
  if (!db || !db->isOpen() || db->id() == notice.writer || db->path() != notice.path) return;
  if (QString::fromStdString(rs_->tableName()).compare(QString::fromStdString(notice.table), Qt::CaseInsensitive) != 0)
    return;
  behind_ = true;
  readWrittenRows();
}

namespace {
// How long a re-read that nobody asked for waits on another station's lock, and
// how soon it is tried again: the window stays free while the lock lasts.
constexpr int kNoticeLockWaitMs = 100;
constexpr int kNoticeRetryMs = 500;

// The handle waits no longer than that while it lives.
class ShortLockWait {
 public:
  explicit ShortLockWait(store::Database& db) : db_(db), before_(db.lockWait()) {
    db_.setLockWait(std::min(before_, kNoticeLockWaitMs));
  }
  ~ShortLockWait() {
    if (db_.isOpen()) db_.setLockWait(before_);
  }
  ShortLockWait(const ShortLockWait&) = delete;
  ShortLockWait& operator=(const ShortLockWait&) = delete;

 private:
  store::Database& db_;
  int before_;
};
}  // namespace

// Reads the told writes into the rows, the row that was current staying
// current (wherever the writes moved it); when it is gone, the row that took
// its place, or none for a bound list. What cannot be read now is read later;
// nothing here throws an engine error.
void DataSource::readWrittenRows() {
  if (!behind_) return;
  const std::shared_ptr<store::Database> db = rs_ ? rs_->database() : nullptr;
  if (!db || !db->isOpen()) {
    behind_ = false;
    return;
  }
  // Nobody shows the rows, or a window edits the current one: read when that ends.
  if (viewers_ <= 0 || holds_ > 0) return;
  if (rs_->editing()) {
    readLater(kNoticeRetryMs);  // an edit may also end by being cancelled
    return;
  }
  int row = -1;
  bool gone = false;
  const std::uint64_t writesBefore = store::Database::writesTold();
  try {
    const ShortLockWait wait(*db);
    if (!anchor_.set) {
      // Taken once: a read that failed after the rows were counted again has lost the position.
      Anchor a;
      a.position = rs_->absolutePosition();
      a.id = a.position >= 0 ? rs_->currentRowId() : 0;
      a.eof = a.position < 0 && rs_->eof();
      a.bof = a.position < 0 && !a.eof && rs_->bof();
      a.set = true;
      anchor_ = a;
    }
    rs_->requery();
    const int count = rs_->recordCount();
    row = anchor_.id ? rs_->positionOf(anchor_.id) : -1;
    gone = anchor_.id && row < 0;
    if (gone && !noRowForGone_ && anchor_.position >= 0 && count > 0) row = std::min(anchor_.position, count - 1);
    if (row >= 0) {
      rs_->setAbsolutePosition(row);
    } else if ((anchor_.eof || (gone && noRowForGone_)) && count > 0) {
      rs_->moveLast();
      rs_->moveNext();
    } else if (anchor_.bof && count > 0) {
      rs_->moveFirst();
      rs_->movePrevious();
    } else if (count > 0) {
      row = 0;  // where a requery leaves it
    }
  } catch (const store::EngineError&) {
    // Locked by another station, or the file out of reach: the rows shown stay
    // as they were, and are read again shortly.
    readLater(kNoticeRetryMs);
    return;
  }
  rowsReadAnew(writesBefore);
  emit recordsetChanged();
  if (gone && row < 0) emit currentRowGone();
  if (isSignalConnected(QMetaMethod::fromSignal(&DataSource::currentChanged))) emit currentChanged(row);
}

void DataSource::refresh() {
  if (!rs_) return;
  const std::uint64_t writesBefore = store::Database::writesTold();
  rs_->requery();
  rowsReadAnew(writesBefore);
  emit recordsetChanged();
  showCurrent();
}

void DataSource::close() {
  if (!rs_) return;
  emit Validate();
  release();
}

void DataSource::release() {
  if (rs_) rs_->setChangeListener({});
  rs_.reset();
  ++generation_;
  viewCount_ = -1;
  emit recordsetChanged();
  emit currentChanged(-1);
}

int DataSource::currentRow() const { return rs_ ? rs_->absolutePosition() : -1; }

int DataSource::rowCount() const { return rs_ ? rs_->recordCount() : 0; }

void DataSource::move(int row) {
  emit Validate();
  // The handler may have replaced or closed the recordset.
  if (!rs_ || row < 0 || row >= rs_->recordCount()) return;
  rs_->setAbsolutePosition(row);
  anchor_ = Anchor{};  // the row moved to is the one to keep
  emit currentChanged(row);
}

void DataSource::moveFirst() {
  if (rowCount() > 0) move(0);
}

void DataSource::moveLast() {
  if (rowCount() > 0) move(rowCount() - 1);
}

void DataSource::moveNext() {
  const int count = rowCount();
  if (count == 0) return;
  const int row = currentRow();
  if (row < 0) {
    if (rs_->bof()) move(0);
    return;
  }
  move(std::min(row + 1, count - 1));  // the bar stays on the last row
}

void DataSource::movePrevious() {
  const int count = rowCount();
  if (count == 0) return;
  const int row = currentRow();
  if (row < 0) {
    if (rs_->eof()) move(count - 1);
    return;
  }
  move(std::max(row - 1, 0));
}

void DataSource::moveTo(int row) {
  if (row >= 0 && row < rowCount()) move(row);
}

void DataSource::moveToNew() {
  if (!rs_ || currentRow() < 0) return;
  emit Validate();
  if (!rs_) return;
  rs_->moveLast();
  rs_->moveNext();
  anchor_ = Anchor{};
  emit currentChanged(-1);
}

std::vector<store::Value> DataSource::readRow(int row) const {
  if (!rs_ || row < 0 || lockedOut_) return {};
  try {
    ++rowsRead_;
    return rs_->rowAt(row);
  } catch (const store::EngineError& e) {
    // A row another station removed is shown empty.
    lockedOut_ = e.number() >= store::err::CouldNotLock && e.number() <= store::err::CouldNotUseFile;
    return {};
  }
}

void DataSource::updateRow(int row, const FieldValues& values) { writeRow(row, values); }

void DataSource::addRow(const FieldValues& values) { writeRow(-1, values); }

void DataSource::writeRow(int row, const FieldValues& values) {
  if (!rs_) return;
  emit Validate();
  if (!rs_ || row >= rs_->recordCount()) return;
  {
    KeepPosition keep(rs_.get());
    try {
      if (row < 0) {
        rs_->addNew();
      } else {
        rs_->setAbsolutePosition(row);
        rs_->edit();
      }
      for (const auto& [field, v] : values) rs_->setValue(field, v);
      rs_->update();  // the bound controls hear of it from the recordset
    } catch (const store::EngineError&) {
      if (rs_->editing()) rs_->cancelUpdate();
      throw;
    }
  }
}

int DataSource::deleteRows(const std::vector<int>& rows) {
  if (!rs_ || rows.empty()) return 0;
  emit Validate();
  if (!rs_) return 0;
  int gone = 0;
  std::optional<store::EngineError> refused;
  try {
    gone = store::deleteRowsAt(*rs_, rows);
  } catch (const store::EngineError& e) {
    refused = e;
  }
  // Shows the table as stored, whether every delete went through or not;
  // the row that took the first deleted one's place becomes current.
  const std::uint64_t writesBefore = store::Database::writesTold();
  rs_->requery();
  rowsReadAnew(writesBefore);
  const int count = rs_->recordCount();
  const int first = *std::min_element(rows.begin(), rows.end());
  if (count > 0) rs_->setAbsolutePosition(std::clamp(first, 0, count - 1));
  showCurrent();
  if (refused) throw *refused;
  return gone;
}

QWidget* DataSource::createNavigator(QWidget* parent, const QString& caption) {
  auto* bar = new NavigatorBar(parent, caption);
  if (!objectName().isEmpty()) bar->setObjectName(objectName() + QStringLiteral("Navigator"));
  connectGuarded(
      bar->first_, &QToolButton::clicked, this, [this] { moveFirst(); }, bar->first_->toolTip());
  connectGuarded(
      bar->previous_, &QToolButton::clicked, this, [this] { movePrevious(); }, bar->previous_->toolTip());
  connectGuarded(
      bar->next_, &QToolButton::clicked, this, [this] { moveNext(); }, bar->next_->toolTip());
  connectGuarded(
      bar->last_, &QToolButton::clicked, this, [this] { moveLast(); }, bar->last_->toolTip());
  return bar;
}

}  // namespace tarvex
