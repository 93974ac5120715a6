#include "shell/DBGrid.h"

#include <QEvent>
#include <QHeaderView>
#include <QHelpEvent>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollBar>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolTip>
#include <QVBoxLayout>
#include <cmath>
#include <set>

#include "entry/KeyMoves.h"
#include "shell/DBGridModel.h"
#include "shell/DataSource.h"
#include "shell/MessageBox.h"
#include "shell/Program.h"
#include "shell/RightToLeftBox.h"
#include "shell/WholeText.h"

namespace tarvex {

namespace {

// Decimals of a number format: "0.00" gives 2, "0" gives 0; -1 = general form.
int decimalsOf(const QString& format) {
  if (format.isEmpty()) return -1;
  const int dot = format.indexOf(QLatin1Char('.'));
  if (dot < 0) return 0;
  int n = 0;
  for (int i = dot + 1; i < format.size() && (format[i] == QLatin1Char('0') || format[i] == QLatin1Char('#')); ++i) ++n;
  return n;
}

// Whether a cell's text is wider than the room the style leaves it (its
// rectangle less the text margin on either side), so it shows cut.
bool textIsCut(const QStyleOptionViewItem& cell, const QWidget* view) {
  const int margin = view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
  return cell.fontMetrics.horizontalAdvance(cell.text) > cell.rect.width() - 2 * margin;
}

bool movesCursor(int key) {
  switch (key) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return true;
    default: return false;
  }
}

// The control before or after `grid` in its window's tab order, the grid's
// own parts passed over; nullptr when the grid is the only one. Walked here
// rather than left to the view, which would walk the grid's cells.
QWidget* tabNeighbour(QWidget* grid, bool next) {
  const auto cycleOf = [](QWidget* w) {
    while (w && !w->isWindow() && w->windowType() != Qt::SubWindow) w = w->parentWidget();
    return w;
  };
  QWidget* cycle = cycleOf(grid);
  QWidget* w = grid;
  while ((w = next ? w->nextInFocusChain() : w->previousInFocusChain()) && w != grid) {
    if (w == cycle || grid->isAncestorOf(w) || cycleOf(w) != cycle) continue;
    if ((w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && w->isEnabled() && w->isVisible()) return w;
  }
  return nullptr;
}

}  // namespace

class DBGrid::Private {
 public:
  class GridView;
  class CellDelegate;
  DBGrid* q = nullptr;
  QLabel* title = nullptr;
  QTableView* view = nullptr;
  GridView* gridView = nullptr;  // the same widget as view
  DBGridModel* model = nullptr;
  QPointer<DataSource> source;
  bool allowDelete = false;
  bool syncing = false;
  bool marked = false;  // the selection was made on the record selectors
  int anchorRow = -1;
  Qt::KeyboardModifiers selectorModifiers;
  std::vector<int> designWidths;  // by column; 0 = the header's default

  int designWidth(int column) const {
    const int w = column < int(designWidths.size()) ? designWidths[column] : 0;
    return w > 0 ? w : view->horizontalHeader()->defaultSectionSize();
  }

  // The width a column needs for its heading to stand whole.
  int headingWidth(int column) const {
    const QHeaderView* h = view->horizontalHeader();
    const QString text = model->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
    const int margin = h->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h);
    return h->fontMetrics().horizontalAdvance(text) + 4 * margin;
  }

  // The shown columns share the view's width in the proportions of their
  // design widths, each at least as wide as its heading: every one stands
  // whole, and nothing is left to scroll across to, whatever key the user presses.
  void fitColumns() {
    QHeaderView* h = view->horizontalHeader();
    std::vector<int> shown;
    for (int visual = 0; visual < h->count(); ++visual) {
      const int logical = h->logicalIndex(visual);
      if (!view->isColumnHidden(logical)) shown.push_back(logical);
    }
    const int room = view->viewport()->width();
    if (shown.empty() || room <= 0) return;
    // A column whose share would cut its heading keeps the heading's width;
    // the others share what is left, until every share holds its heading.
    std::vector<double> width(shown.size(), 0);
    std::vector<bool> held(shown.size(), false);
    for (bool again = true; again;) {
      again = false;
      double free = room, total = 0;
      for (size_t i = 0; i < shown.size(); ++i) {
        if (held[i])
          free -= width[i];
        else
          total += designWidth(shown[i]);
      }
      for (size_t i = 0; i < shown.size(); ++i) {
        if (held[i]) continue;
        width[i] = total > 0 ? std::max(0.0, free) * designWidth(shown[i]) / total : 0;
        if (width[i] < headingWidth(shown[i]) && free > 0) {
          width[i] = headingWidth(shown[i]);
          held[i] = again = true;
        }
      }
    }
    // Edges rounded from the running sum, so the widths add up to the room exactly.
    double sum = 0;
    int edge = 0;
    for (size_t i = 0; i < shown.size(); ++i) {
      sum += width[i];
      const int next = i + 1 == shown.size() ? room : int(std::lround(sum));
      h->resizeSection(shown[i], std::max(1, next - edge));
      edge = next;
    }
    view->horizontalScrollBar()->setValue(0);
  }

  void updateEditTriggers() {
    const bool edits = model->allowUpdate() || model->allowAddNew();
    view->setEditTriggers(edits ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                      QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked
                                : QAbstractItemView::NoEditTriggers);
  }

  // The first shown column in reading order (at the right when right to left).
  int firstVisibleColumn() const {
    const QHeaderView* h = view->horizontalHeader();
    for (int visual = 0; visual < h->count(); ++visual) {
      const int logical = h->logicalIndex(visual);
      if (!view->isColumnHidden(logical)) return logical;
    }
    return 0;
  }

  // The column the cursor stands in, kept as the row changes.
  int currentColumn() const {
    const QModelIndex cur = view->currentIndex();
    return cur.isValid() && !view->isColumnHidden(cur.column()) ? cur.column() : firstVisibleColumn();
  }

  // Column 0 stands at the left edge in either reading direction, so a
  // right-to-left grid shows its columns in reverse order.
  void arrangeColumns() {
    QHeaderView* h = view->horizontalHeader();
    const int n = h->count();
    const bool rtl = q->layoutDirection() == Qt::RightToLeft;
    for (int visual = 0; visual < n; ++visual) {
      const int logical = rtl ? n - 1 - visual : visual;
      if (h->visualIndex(logical) != visual) h->moveSection(h->visualIndex(logical), visual);
    }
  }

  // A move of the data source by code: the grid highlights the new row.
  void showSourceRow(int row) {
    QItemSelectionModel* sel = view->selectionModel();
    syncing = true;
    if (row < 0 || row >= model->storedRows() || model->columnCount(QModelIndex()) == 0) {
      // Past the last row is the foot row, where the user is adding one.
      if (row < 0 && !onFoot()) sel->clearCurrentIndex();
    } else if (view->currentIndex().row() != row) {  // not the user's own move
      const int column = currentColumn();
      const QModelIndex idx = model->index(row, column);
      sel->setCurrentIndex(idx, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
      // Brings the row into sight; the columns stay as the user scrolled them.
      QScrollBar* across = view->horizontalScrollBar();
      const int x = across->value();
      view->scrollTo(idx);
      across->setValue(x);
    }
    syncing = false;
  }

  bool onFoot() const { return model->hasFoot() && view->currentIndex().row() == model->storedRows(); }

  // The user moved in the grid: a row left with an edit is written, and the
  // data source follows (raising Validate before it moves); on the foot row
  // it stands past its last row.
  void viewRowChanged(const QModelIndex& current) {
    const int row = current.isValid() ? current.row() : -1;
    if (model->pendingRow() >= 0 && model->pendingRow() != row) model->writePending();
    if (syncing || model->rewriting() || row < 0 || !source) return;
    const bool foot = row >= model->storedRows();
    const int wanted = foot ? -1 : row;
    if (wanted == source->currentRow()) return;
    QPointer<DataSource> ds = source;
    guard([ds, foot, row] {
      if (!ds) return;
      if (foot)
        ds->moveToNew();
      else
        ds->moveTo(row);
    });
    // A move that did not happen (its Validate handler rebound or closed
    // the source, or it failed) leaves the highlight on the source's row.
    if (ds && ds == source && ds->currentRow() != wanted) showSourceRow(ds->currentRow());
  }

  // Marking rows on their record selectors: a press marks its row alone,
  // with Ctrl adds or removes it, with Shift marks the rows from the last
  // marked one; a drag marks the rows passed over. The row becomes current.
  // Only a grid that deletes rows marks several: elsewhere a selector press,
  // with or without Ctrl or Shift, highlights its row alone as a click does.
  void selectorPressed(int row) {
    if (row < 0 || row >= model->rowCount(QModelIndex())) return;
    if (!allowDelete) {
      highlightAlone(row);
      return;
    }
    marked = true;
    if ((selectorModifiers & Qt::ShiftModifier) && anchorRow >= 0) {
      markRows(anchorRow, row, QItemSelectionModel::ClearAndSelect);
    } else {
      markRows(
          row, row,
          selectorModifiers & Qt::ControlModifier ? QItemSelectionModel::Toggle : QItemSelectionModel::ClearAndSelect);
      anchorRow = row;
    }
    makeCurrent(row);
  }
  void selectorEntered(int row) {
    if (row < 0 || row >= model->rowCount(QModelIndex())) return;
    if (!allowDelete) {
      highlightAlone(row);
      return;
    }
    if (anchorRow < 0) return;
    markRows(anchorRow, row, QItemSelectionModel::ClearAndSelect);
    makeCurrent(row);
  }
  void highlightAlone(int row) {
    marked = false;
    const int column = currentColumn();
    view->selectionModel()->setCurrentIndex(model->index(row, column),
                                            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  }
  void markRows(int from, int to, QItemSelectionModel::SelectionFlags how) {
    const int last = model->columnCount(QModelIndex()) - 1;
    if (last < 0) return;
    view->selectionModel()->select(
        QItemSelection(model->index(std::min(from, to), 0), model->index(std::max(from, to), last)), how);
  }
  void makeCurrent(int row) {
    const int column = currentColumn();
    view->selectionModel()->setCurrentIndex(model->index(row, column), QItemSelectionModel::NoUpdate);
  }

  bool deleteMarked() {
    if (!allowDelete || !marked || !source || !source->recordset()) return false;
    // A marked row may have its hidden columns unselected: any selected cell counts.
    std::set<int> marks;
    for (const QModelIndex& i : view->selectionModel()->selectedIndexes())
      if (i.row() < model->storedRows()) marks.insert(i.row());
    if (marks.empty()) return false;
    std::vector<int> rows(marks.begin(), marks.end());
    model->dropPending();
    try {
      if (source->deleteRows(rows) > 0) MsgBox(rowGoneText(), kRefusalFlags);
    } catch (const store::EngineError& e) {
      MsgBox(QString::fromStdString(e.description()), kRefusalFlags);
    }
    marked = false;
    view->clearSelection();
    if (source) showSourceRow(source->currentRow());
    return true;
  }
};

// The table view inside the grid: raises the grid's key and double-click
// events and deletes marked rows on Delete.
class DBGrid::Private::GridView : public QTableView {
 public:
  GridView(DBGrid* grid, Private* d) : QTableView(grid), grid_(grid), d_(d) {
    verticalHeader()->viewport()->installEventFilter(this);
    horizontalHeader()->viewport()->installEventFilter(this);
  }
  // Typing letters does not jump to a row: only clicks, arrows and code move it.
  void keyboardSearch(const QString&) override {}
  // Leaves the grid for the next or previous control of the window's tab order.
  void leave(bool next) {
    if (QWidget* w = tabNeighbour(grid_, next)) w->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
  }
  // Commits the open editor's text into the row and closes the editor.
  void finishEdit() {
    if (state() != EditingState) return;
    if (QWidget* editor = indexWidget(currentIndex())) {
      commitData(editor);
      closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
  }

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  // Called for the viewport's resizes too, as when the row scroll bar comes or goes.
  void resizeEvent(QResizeEvent* e) override {
    QTableView::resizeEvent(e);
    d_->fitColumns();
  }
  // Every key and mouse gesture on the cells highlights the row that becomes
  // current and that row alone: Ctrl and Shift neither extend nor keep a
  // highlight elsewhere. Several rows are marked only on the record selectors.
  QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index, const QEvent* e) const override {
    if (!index.isValid() || (e && e->type() == QEvent::MouseButtonRelease)) return QItemSelectionModel::NoUpdate;
    return QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows;
  }
  // Tab and Shift+Tab: the window's next or previous control, never a cell.
  bool focusNextPrevChild(bool next) override {
    leave(next);
    return true;
  }
  void mouseDoubleClickEvent(QMouseEvent* e) override {
    QPointer<GridView> alive(this);
    QTableView::mouseDoubleClickEvent(e);
    if (alive) emit grid_->DblClick();
  }
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() == QEvent::MouseButtonPress && watched == verticalHeader()->viewport())
      d_->selectorModifiers = static_cast<QMouseEvent*>(e)->modifiers();
    if (e->type() == QEvent::MouseButtonDblClick) {
      QPointer<GridView> alive(this);
      emit grid_->DblClick();
      if (!alive) return true;
    }
    return QTableView::eventFilter(watched, e);
  }

 private:
  DBGrid* grid_;
  Private* d_;
};

void DBGrid::Private::GridView::keyPressEvent(QKeyEvent* e) {
  QPointer<GridView> alive(this);
  emit grid_->KeyDown(classicKeyCode(e), classicShift(e));
  if (!alive) return;
  if (e->key() == Qt::Key_Delete && d_->deleteMarked()) {
    e->accept();
    return;
  }
  if (movesCursor(e->key())) d_->marked = false;
  QTableView::keyPressEvent(e);
  // Enter belongs to the grid (its KeyDown handler acts on it); it must not
  // reach the window and press its default button.
  if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) e->accept();
}

// The cell editor's own Tab walks to the next cell; in this grid Tab leaves
// the grid as it does outside an edit. The typed text stays in the row, which
// is written when the row is left.
class DBGrid::Private::CellDelegate : public QStyledItemDelegate {
 public:
  CellDelegate(GridView* view) : QStyledItemDelegate(view), view_(view) {}

  // In a right-to-left grid the cell being typed reads as the cell shows it
  // when it is left: "RAL 9010 לבן" with "RAL 9010" at the right.
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    if (auto* box = qobject_cast<QLineEdit*>(editor); box && option.direction == Qt::RightToLeft) readRightToLeft(box);
    return editor;
  }

  // A cell too narrow for its text shows the whole text while it is hovered;
  // a cell that shows all of it shows no tip.
  bool helpEvent(QHelpEvent* e, QAbstractItemView* view, const QStyleOptionViewItem& option,
                 const QModelIndex& index) override {
    if (e->type() != QEvent::ToolTip) return QStyledItemDelegate::helpEvent(e, view, option, index);
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    if (!cell.text.isEmpty() && textIsCut(cell, view)) {
      showWholeText(e->globalPos(), cell.text, view->viewport(), cell.rect);
    } else {
      QToolTip::hideText();
      e->ignore();
    }
    return true;
  }

 protected:
  bool eventFilter(QObject* object, QEvent* e) override {
    if (e->type() == QEvent::KeyPress) {
      const auto* k = static_cast<QKeyEvent*>(e);
      const bool tab = k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab;
      if (tab && !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        auto* editor = qobject_cast<QWidget*>(object);
        const bool next = k->key() == Qt::Key_Tab && !(k->modifiers() & Qt::ShiftModifier);
        QPointer<GridView> view(view_);
        if (editor) {
          emit commitData(editor);
          emit closeEditor(editor, QAbstractItemDelegate::NoHint);
        }
        if (view) view->leave(next);
        return true;
      }
    }
    return QStyledItemDelegate::eventFilter(object, e);
  }

 private:
  GridView* view_;
};

void DBGrid::Private::GridView::mousePressEvent(QMouseEvent* e) {
  d_->marked = false;
  QTableView::mousePressEvent(e);
}

DBGrid::DBGrid(QWidget* parent) : QWidget(parent), d(std::make_unique<Private>()) {
  d->q = this;
  auto* lay = new QVBoxLayout(this);
  lay->setContentsMargins(0, 0, 0, 0);
  lay->setSpacing(0);
  d->title = new QLabel(this);
  d->title->setObjectName(QStringLiteral("Caption"));
  d->title->setAlignment(Qt::AlignCenter);
  d->title->setFrameShape(QFrame::StyledPanel);
  d->title->hide();
  lay->addWidget(d->title);

  d->model = new DBGridModel(this);
  d->gridView = new Private::GridView(this, d.get());
  d->view = d->gridView;
  d->view->setModel(d->model);
  d->view->setSelectionBehavior(QAbstractItemView::SelectRows);
  // One row highlighted by the view itself; the grid marks several on the selectors.
  d->view->setSelectionMode(QAbstractItemView::SingleSelection);
  // Tab and Shift+Tab go on to the window's other controls.
  d->view->setTabKeyNavigation(false);
  d->view->setItemDelegate(new Private::CellDelegate(d->gridView));
  d->view->setSortingEnabled(false);
  d->view->setCornerButtonEnabled(false);  // no select-all: Delete must never meet every row by surprise
  d->view->setWordWrap(false);
  d->view->verticalHeader()->setVisible(true);
  d->view->verticalHeader()->setMinimumWidth(16);
  d->view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  // The columns fill the view's width (fitColumns): nothing to scroll across.
  d->view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  d->view->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  d->view->horizontalHeader()->setMinimumSectionSize(8);
  d->view->horizontalHeader()->setVisible(true);
  lay->addWidget(d->view, 1);
  // The grid takes the focus through its view; with a focus policy of its own
  // the grid itself can stand in a window's tab order.
  setFocusPolicy(Qt::StrongFocus);
  setFocusProxy(d->view);
  d->updateEditTriggers();

  const auto named = [this] { return caption(); };
  connectGuarded(
      d->view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
      [this](const QModelIndex& current, const QModelIndex&) { d->viewRowChanged(current); }, named);
  // The view's own row selection from the selectors misses rows when the
  // columns are reversed for right-to-left reading; the grid marks them itself.
  QHeaderView* selectors = d->view->verticalHeader();
  QObject::disconnect(selectors, &QHeaderView::sectionPressed, d->view, nullptr);
  QObject::disconnect(selectors, &QHeaderView::sectionEntered, d->view, nullptr);
  connectGuarded(
      selectors, &QHeaderView::sectionPressed, this, [this](int row) { d->selectorPressed(row); }, named);
  connectGuarded(
      selectors, &QHeaderView::sectionEntered, this, [this](int row) { d->selectorEntered(row); }, named);
  connect(d->model, &QAbstractItemModel::columnsInserted, this, [this] {
    d->arrangeColumns();
    d->fitColumns();
  });
  // Counted again (inside the program's guard): the data source's row is highlighted.
  connect(d->model, &DBGridModel::synced, this, [this] {
    if (d->source) d->showSourceRow(d->source->currentRow());
  });
}

DBGrid::~DBGrid() {
  // An edit still open when the grid goes is dropped, and nothing more reaches
  // the data source from the view's teardown.
  d->model->dropPending();
  QObject::disconnect(d->view->selectionModel(), nullptr, this, nullptr);
  if (d->source) d->source->disconnect(this);
  // The view goes before the model it shows.
  delete d->view;
  delete d->model;
}

void DBGrid::setDataSource(DataSource* source) {
  if (d->source) d->source->disconnect(this);
  d->source = source;
  d->model->setSource(source);
  if (source) {
    connect(source, &DataSource::currentChanged, this, [this](int row) { d->showSourceRow(row); });
    connect(source, &DataSource::recordsetChanged, this, [this] { d->marked = false; });
    d->showSourceRow(source->currentRow());
  }
}

DataSource* DBGrid::dataSource() const { return d->source; }

int DBGrid::addColumn(const QString& caption, const QString& field, bool visible, const QString& numberFormat) {
  const int column = d->model->addColumn(GridColumn{caption, field, visible, decimalsOf(numberFormat)});
  d->view->setColumnHidden(column, !visible);
  d->fitColumns();
  return column;
}

int DBGrid::columnCount() const { return static_cast<int>(d->model->columns().size()); }

QString DBGrid::columnField(int column) const {
  if (column < 0 || column >= columnCount()) return {};
  return d->model->columns()[column].field;
}

void DBGrid::setColumnVisible(int column, bool visible) {
  if (column < 0 || column >= columnCount()) return;
  d->model->setColumnVisible(column, visible);
  d->view->setColumnHidden(column, !visible);
  d->fitColumns();
}

void DBGrid::setColumnWidth(int column, int width) {
  if (column < 0 || column >= columnCount()) return;
  if (int(d->designWidths.size()) <= column) d->designWidths.resize(column + 1, 0);
  d->designWidths[column] = width;
  d->fitColumns();
}

QString DBGrid::caption() const { return d->title->text(); }

void DBGrid::setCaption(const QString& caption) {
  d->title->setText(caption);
  d->title->setVisible(!caption.isEmpty());
}

void DBGrid::setAllowAddNew(bool on) {
  d->model->setAllowAddNew(on);
  d->updateEditTriggers();
  if (d->source) d->showSourceRow(d->source->currentRow());
}

void DBGrid::setAllowUpdate(bool on) {
  d->model->setAllowUpdate(on);
  d->updateEditTriggers();
}

void DBGrid::setAllowDelete(bool on) { d->allowDelete = on; }
bool DBGrid::allowAddNew() const { return d->model->allowAddNew(); }
bool DBGrid::allowUpdate() const { return d->model->allowUpdate(); }
bool DBGrid::allowDelete() const { return d->allowDelete; }

void DBGrid::setFontSize(int points) {
  QFont f = d->view->font();
  f.setPointSize(points);
  d->view->setFont(f);
}

void DBGrid::setForeColor(const QColor& color) {
  QPalette p = d->view->palette();
  p.setColor(QPalette::Text, color);
  d->view->setPalette(p);
}

bool DBGrid::commitPendingEdit() {
  d->gridView->finishEdit();
  return d->model->writePending();
}

QTableView* DBGrid::view() const { return d->view; }

void DBGrid::changeEvent(QEvent* e) {
  if (e->type() == QEvent::LayoutDirectionChange) {
    d->arrangeColumns();
    d->fitColumns();
  }
  QWidget::changeEvent(e);
}

}  // namespace tarvex
