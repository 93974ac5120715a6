/*
 * Sets up a DBGrid as a read-only list: columns in the given order, then the hidden fields as
 * invisible columns, then the binding to its source.
 */
#include "shell/ListGrids.h"

#include "shell/DBGrid.h"

namespace tarvex {

void setUpListGrid(DBGrid& grid, DataSource* source, const QString& caption, std::initializer_list<ListColumn> columns,
                   std::initializer_list<const char*> hidden) {
  grid.setCaption(caption);
  grid.setAllowAddNew(false);
  grid.setAllowUpdate(false);
  grid.setAllowDelete(false);
  for (const ListColumn& c : columns) {
    const int column = grid.addColumn(QString::fromUtf8(c.caption), QString::fromLatin1(c.field), c.visible,
                                      QString::fromLatin1(c.format));
    // A width of 0 leaves the column at the grid's default.
    if (c.width > 0) grid.setColumnWidth(column, c.width);
  }
  for (const char* field : hidden) grid.addColumn(QString::fromLatin1(field), QString::fromLatin1(field), false);
  grid.setDataSource(source);
}

}  // namespace tarvex
