// A bound data source: holds one recordset (and with it its database handle)
// for the controls bound to it, and raises Validate before the current row
// changes, before a row is saved or deleted through it, and before it closes.
#pragma once

#include <QObject>
#include <QString>
#include <memory>

#include "store/Engine.h"

class QWidget;

namespace tarvex {

class DataSource : public QObject {
  Q_OBJECT
 public:
  explicit DataSource(QObject* parent = nullptr);
  ~DataSource() override;  // raises Validate, then releases the recordset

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
  int currentRow() const;  // -1 when no row is current
  int rowCount() const;

  // The visible bar of first, previous, next and last, with the caption between.
  QWidget* createNavigator(QWidget* parent, const QString& caption = QString());

 signals:
  void Validate();           // before the current row changes / a save / a delete / closing
  void recordsetChanged();   // a new recordset, or refreshed rows
  void currentChanged(int row);
  void rowsChanged();        // rows written, added or deleted through a bound control

 private:
  std::unique_ptr<store::Recordset> rs_;
};

}  // namespace tarvex
