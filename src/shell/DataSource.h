// A bound data source: holds one recordset (and with it its database handle)
// for the controls bound to it, and raises Validate before the current row
// changes, before a row is saved or deleted through it, and before it closes.
#pragma once

#include <QObject>
#include <QString>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "store/Engine.h"

class QEvent;
class QTimer;
class QWidget;

namespace tarvex {

class DataSource : public QObject {
  Q_OBJECT
 public:
  // Closing the window that holds the data source (a Close event reaching the
  // parent widget or one of its ancestors) raises Validate: the unload.
  // A write that another handle of this program stores in the data source's
  // table reaches it too: while a control shows its rows, it reads them again
  // after that write's event, keeping the same row current. A write it cannot
  // read now (another station's lock, an edit in progress, no control showing
  // the rows) is read when it can, without waiting on the lock.
  explicit DataSource(QObject* parent = nullptr);
  // Releases the recordset and raises nothing: the window around it may be
  // half torn down by then, so its handlers must not run.
  ~DataSource() override;

  // Assigning a recordset releases the previous one (and its handle);
  // every bound control shows the new rows at once.
  void setRecordset(std::unique_ptr<store::Recordset> rs);
  store::Recordset* recordset() const { return rs_.get(); }
  // The handle of the current recordset (may be closed by the caller).
  std::shared_ptr<store::Database> database() const;
  // Reads the rows again from the database; bound controls show the table as stored.
  void refresh();
  // Raises Validate and releases the recordset.
  void close();

  // Moves through the data source: each raises Validate first.
  void moveFirst();
  void moveLast();
  void moveNext();
  void movePrevious();
  void moveTo(int row);
  // Past the last row, where a bound grid takes a new row: no row is current.
  void moveToNew();
  int currentRow() const;  // -1 when no row is current
  int rowCount() const;

  // The visible bar of first, previous, next and last, with the caption between.
  QWidget* createNavigator(QWidget* parent, const QString& caption = QString());

  // For bound controls: the values of one row (in field order), read without
  // moving the current row. Empty when the row cannot be read (out of range,
  // or deleted by another station).
  std::vector<store::Value> readRow(int row) const;
  // Changes with every recordset assigned or released (not with a refresh).
  long long generation() const { return generation_; }
  // A control that shows the rows: while one is bound, the rows are counted
  // as the recordset is assigned or read again (by the code that does it), so
  // the control's own slots need no SQL. -1 when the count is not known.
  void addViewer();
  void removeViewer() { --viewers_; }

  // While a window edits the current row, the writes it is told of wait: the
  // rows are read again once the last hold ends, so that row never moves
  // under the edit. Holds nest.
  void holdRows();
  void releaseRows();
  // For a control whose value is the current row (a bound list): when the rows
  // read again no longer hold that row, no row is made current in its place
  // and currentRowGone is raised.
  void setNoRowForGoneCurrent(bool on) { noRowForGone_ = on; }
  // A write of this program is told and not yet read into the rows.
  bool rowsBehind() const { return behind_; }
  int shownRowCount() const { return viewCount_; }
  // How many rows readRow has read from the recordset since it was created.
  long long rowsRead() const { return rowsRead_; }

  // Writes through the data source, each raising Validate first. An engine
  // refusal is thrown as store::EngineError after the pending row is cancelled,
  // so nothing of it is written. The current row stays where it was.
  using FieldValues = std::vector<std::pair<std::string, store::Value>>;
  void updateRow(int row, const FieldValues& values);
  void addRow(const FieldValues& values);
  // Deletes the rows at these positions, in one transaction, then reads the
  // rows again. Returns how many of them another station had deleted already.
  int deleteRows(const std::vector<int>& rows);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 signals:
  void Validate();          // before the current row changes / a save / a delete / closing
  void recordsetChanged();  // a new recordset, or refreshed rows
  void currentChanged(int row);
  // Reading the rows again found the current row deleted, and no row is current.
  void currentRowGone();
  // A write stored through the recordset, by a bound control or by code; told
  // while the write is still in progress, so a slot may read rows but not move.
  void rowsChanged(store::RecordsetChange kind, int position);

 private:
  void move(int row);
  void release();
  void writeRow(int row, const FieldValues& values);  // row -1: a new row

  std::unique_ptr<store::Recordset> rs_;
  long long generation_ = 0;
  int viewers_ = 0;
  int viewCount_ = -1;
  void countForViewers();
  void showCurrent();
  void recordsetWritten(store::RecordsetChange kind, int position);
  void tableWritten(const store::Database::WriteNotice& notice);
  void readWrittenRows();
  void readLater(int milliseconds);
  void rowsReadAnew(std::uint64_t writesBefore);
  int writeObserver_ = 0;
  // Told writes not yet read, and where the rows stood when the first of them came.
  bool behind_ = false;
  struct Anchor {
    bool set = false;
    std::int64_t id = 0;  // the current row, 0 for none
    int position = -1;
    bool eof = false;
    bool bof = false;
  } anchor_;
  std::uint64_t readAt_ = 0;  // writesTold() as the rows were last read
  int holds_ = 0;
  bool noRowForGone_ = false;
  QTimer* retry_ = nullptr;
  mutable long long rowsRead_ = 0;
  // A row read gave up on another station's lock: every further read would wait
  // as long again, so none is tried until the rows are read anew.
  mutable bool lockedOut_ = false;
};

}  // namespace tarvex
