// A list grid: rows the user reads and moves through but cannot change, as the
// order window's lines, the series picker's series, the order search's orders
// and their lines, and the series editor's list.
#pragma once

#include <QString>
#include <initializer_list>

namespace tarvex {

class DataSource;
class DBGrid;

// One column of a list: its heading (UTF-8), the field it shows, its design
// width (the shown columns share the grid's width in these proportions; 0
// counts as the grid's default), its number format ("0.00") and whether it shows.
struct ListColumn {
  const char* caption;
  const char* field;
  int width = 0;
  const char* format = "";
  bool visible = true;
};

// Gives grid its title and columns, in order, and binds it to source. The
// fields in hidden follow as columns the rows carry but the list does not
// show, each headed by its field's name.
void setUpListGrid(DBGrid& grid, DataSource* source, const QString& caption, std::initializer_list<ListColumn> columns,
                   std::initializer_list<const char*> hidden = {});

}  // namespace tarvex
