// The data-bound list: lists the Name of every row of its row source and shows
// the Name of that source's current row. Picking an item changes no table: it
// only makes the picked row the source's current row.
#pragma once

#include <QComboBox>
#include <QPointer>

namespace tarvex {

class DataSource;

class DBCombo : public QComboBox {
  Q_OBJECT
 public:
  explicit DBCombo(QWidget* parent = nullptr);
  ~DBCombo() override;
  void setRowSource(DataSource* source, const QString& listField = QStringLiteral("Name"));
  // The text the box shows (what the program reads).
  QString text() const { return currentText(); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void scheduleReload();
  void reload();
  void showCurrent(int row);
  void picked(int index);
  QPointer<DataSource> source_;
  QString field_;
  bool reloadQueued_ = false;
};

}  // namespace tarvex
