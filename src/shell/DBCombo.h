// The data-bound list: lists the Name of every row of its row source and shows
// the Name of that source's current row. Picking an item changes no table: it
// only makes the picked row the source's current row. When the picked row is
// deleted, the box goes on showing its name (the program reads that text)
// until the user picks again; the list no longer offers it.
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
  // The box shows the name of a row that is no longer stored.
  bool showsGoneRow() const { return !kept_.isNull(); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void scheduleReload();
  void reload();
  void showCurrent(int row);
  void picked(int index);
  void keepShownName();
  void dropKeptName();
  QPointer<DataSource> source_;
  QString kept_;  // the gone row's name, shown from a last item the list hides; null for none
  long long keptGeneration_ = -1;
  QString field_;
  bool reloadQueued_ = false;
};

}  // namespace tarvex
