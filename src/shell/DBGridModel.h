// The rows of a data source as the grid shows them. Rows are read by their
// position, a block at a time as the view comes to them, and reading leaves
// the data source's current row where it is. Writes through the data source
// or its recordset reach the view as they are stored; counting the rows again
// is left to a queued step, so no view's signal runs SQL.
#pragma once

#include <QAbstractTableModel>
#include <QPointer>
#include <QString>
#include <deque>
#include <map>
#include <unordered_map>
#include <vector>

#include "store/Engine.h"

namespace tarvex {

class DataSource;

struct GridColumn {
  QString caption;
  QString field;  // must exist in the rows
  bool visible = true;
  int decimals = -1;  // -1: a number in its general form
};

// What a grid says when the row written or deleted was deleted by another station.
QString rowGoneText();

class DBGridModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  explicit DBGridModel(QObject* parent = nullptr);
  ~DBGridModel() override;

  void setSource(DataSource* source);

  int addColumn(const GridColumn& column);
  const std::vector<GridColumn>& columns() const { return columns_; }
  void setColumnVisible(int column, bool visible);

  // Off, the grid only lists; on, a cell is changed in place / a row is typed into an empty foot row.
  void setAllowAddNew(bool on);
  void setAllowUpdate(bool on) { allowUpdate_ = on; }
  bool allowAddNew() const { return allowAddNew_; }
  bool allowUpdate() const { return allowUpdate_; }

  int storedRows() const { return count_; }
  bool hasFoot() const;
  int pendingRow() const { return pendingRow_; }
  // True while rows come or go under the view: its current row shifts, the data source's does not.
  bool rewriting() const { return rewriting_; }

  // Writes the edited row: a change of a stored row, or a new row typed into
  // the foot. A refusal shows the engine's message; the row keeps what is stored.
  // A row another station deleted is said to be gone, and the rows are read again.
  bool writePending();
  void dropPending();

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  // The view commits a row: Enter in an editor, or the editor closing as the row is left.
  bool submit() override { return writePending(); }
  // Escape in an editor drops the row's edit.
  void revert() override { dropPending(); }

 signals:
  // The rows were counted again; the grid shows the data source's current row.
  void synced();

 private:
  void recordsetReplaced();
  void rowsChanged(store::RecordsetChange kind, int position);
  void countAgain();
  void scheduleSync();
  void sync(int rows);
  void resolveFields();
  const store::FieldDef* fieldOf(int column) const;
  bool editable(int row, int column) const;
  const QString* pendingText(int row, int column) const;
  const store::Value* stored(int row, int column) const;
  QString storedText(int row, int column) const;
  const std::vector<store::Value>& rowValues(int row) const;
  void closeUp(int row);
  void showRow(int row);
  void dropPendingQuietly();
  // While a typed row waits to be written, writes told to the source wait too.
  void holdSource(bool on);

  QPointer<DataSource> source_;
  QPointer<DataSource> held_;
  long long shownGeneration_ = -1;  // which recordset of the source the rows are of
  std::vector<GridColumn> columns_;
  bool allowAddNew_ = false;
  bool allowUpdate_ = false;
  int count_ = 0;
  bool syncQueued_ = false;
  bool rewriting_ = false;
  int removedAt_ = -1;  // a row the recordset has removed while the view still holds it
  std::vector<int> fieldPos_;
  mutable std::unordered_map<int, std::vector<store::Value>> cache_;
  mutable std::deque<int> cacheOrder_;
  int pendingRow_ = -1;
  std::map<int, QString> pending_;
};

}  // namespace tarvex
