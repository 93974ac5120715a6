// The data-bound grid: lists the rows of a data source, its highlighted row
// and the data source's current row kept one; optionally edits in place,
// adds in an empty row at its foot and deletes marked rows with Delete.
#pragma once

#include <QColor>
#include <QString>
#include <QWidget>
#include <memory>

class QTableView;
class QLabel;

namespace tarvex {

class DataSource;

class DBGrid : public QWidget {
  Q_OBJECT
  Q_PROPERTY(QString caption READ caption WRITE setCaption)
 public:
  explicit DBGrid(QWidget* parent = nullptr);
  ~DBGrid() override;

  void setDataSource(DataSource* source);
  DataSource* dataSource() const;

  // A column: caption, bound field (must exist in the rows), visibility, number format ("0.00").
  int addColumn(const QString& caption, const QString& field, bool visible = true,
                const QString& numberFormat = QString());
  int columnCount() const;
  QString columnField(int column) const;
  void setColumnVisible(int column, bool visible);
  // The width the column is designed with: the shown columns share the
  // grid's width in the proportions of these (a column without one counts
  // as the header's default width).
  void setColumnWidth(int column, int width);

  QString caption() const;
  void setCaption(const QString& caption);  // shown as the grid's title; empty hides it

  void setAllowAddNew(bool on);
  void setAllowUpdate(bool on);
  void setAllowDelete(bool on);
  bool allowAddNew() const;
  bool allowUpdate() const;
  bool allowDelete() const;

  void setFontSize(int points);
  void setForeColor(const QColor& color);

  // Writes an edit still open in the grid (as leaving the row would).
  // Returns false when the engine refused it (the message has been shown).
  bool commitPendingEdit();

  QTableView* view() const;

 signals:
  void DblClick();
  void KeyDown(int keyCode, int shift);

 protected:
  void changeEvent(QEvent* e) override;

 private:
  class Private;
  std::unique_ptr<Private> d;
};

}  // namespace tarvex
