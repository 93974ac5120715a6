// The data-bound list: lists the Name of every row of its row source and shows
// the Name of that source's current row. Picking an item changes no table.
#pragma once

#include <QComboBox>

namespace tarvex {

class DataSource;

class DBCombo : public QComboBox {
  Q_OBJECT
 public:
  explicit DBCombo(QWidget* parent = nullptr);
  void setRowSource(DataSource* source, const QString& listField = QStringLiteral("Name"));
  // The text the box shows (what the program reads).
  QString text() const { return currentText(); }

 private:
  void reload();
  DataSource* source_ = nullptr;
  QString field_;
};

}  // namespace tarvex
