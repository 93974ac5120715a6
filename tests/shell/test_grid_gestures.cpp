// Every grid of the program, driven by keys and mouse as a user does: the
// highlighted row is the data source's current row after each gesture, Tab
// leaves a grid for the window's next control, and a row saved by a window
// shows as stored.
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QtTest>
#include <functional>
#include <memory>

#include "../catalogue/CatalogueTestKit.h"
#include "catalogue/FrColorKind.h"
#include "catalogue/FrSerials.h"
#include "orders/FormFindOrder.h"
#include "orders/FormSelectSerial.h"
#include "orders/FrOrder.h"
#include "shell/DBGrid.h"
#include "shell/DataSource.h"
#include "shell/Windows.h"
#include "store/Access.h"
#include "store/Globals.h"

using namespace tarvex;
using store::Value;

namespace {

constexpr int kRows = 12;
constexpr int kLast = -2;

// Twelve of everything: series, orders (the newest with twelve lines) and lookup names.
void fillDatabase() {
  auto db = OpenMyDataBase();
  db->immediate([&] {
    for (int i = 1; i <= kRows; ++i) {
      const std::string n = std::to_string(i);
      db->execute(
          "INSERT INTO Serials (Name, Mashkof_W, Mashkof_H, Kanaf_W, Kanaf_H, Glass_W, Glass_H, Reshet_W, Reshet_H, "
          "Nativ_Num, Kanaf_Num) VALUES (?, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2)",
          {Value("סדרה " + n)});
      db->execute("INSERT INTO Orders (Number, Order_Date, Open_Close, CustomerName) VALUES (?, '2024-03-01', ?, ?)",
                  {Value(i), Value(i != kRows), Value("לקוח " + n)});
      db->execute(
          "INSERT INTO Cuts (Num, Name, MyWidth, MYHeight, Kind, Order_Num, Order_Date) "
          "VALUES (?, ?, 100, 100, 'אור', ?, '2024-03-01')",
          {Value(i), Value("שורה " + n), Value(kRows)});
      for (const char* t : {"MashkofKind", "KanafColor"})
        db->execute(std::string("INSERT INTO ") + t + " (Name) VALUES (?)", {Value("שם " + n)});
    }
  });
}

// The grid named `name` inside the window `w`.
DBGrid* gridIn(QWidget* w, const QString& name) { return w->findChild<DBGrid*>(name); }

// The name of the control that has the focus: a grid answers for its cells.
QString focusName() {
  QWidget* f = QApplication::focusWidget();
  for (QWidget* w = f; w; w = w->parentWidget())
    if (qobject_cast<DBGrid*>(w)) return w->objectName();
  return f ? f->objectName() : QString();
}

QSet<int> highlightedRows(DBGrid* grid) {
  QSet<int> rows;
  for (const QModelIndex& i : grid->view()->selectionModel()->selectedIndexes()) rows.insert(i.row());
  return rows;
}

int columnOf(DBGrid* grid, const QString& field) {
  for (int c = 0; c < grid->columnCount(); ++c)
    if (grid->columnField(c) == field && !grid->view()->isColumnHidden(c)) return c;
  return -1;
}

QPoint cellPoint(DBGrid* grid, int row, int column) {
  QTableView* v = grid->view();
  v->scrollTo(v->model()->index(row, column));
  return v->visualRect(v->model()->index(row, column)).center();
}

QPoint selectorPoint(DBGrid* grid, int row) {
  QHeaderView* h = grid->view()->verticalHeader();
  grid->view()->scrollTo(grid->view()->model()->index(row, 0));
  return QPoint(h->width() / 2, h->sectionViewportPosition(row) + h->sectionSize(row) / 2);
}

// A window under test: how to open it, its grid, and the field its rows are told apart by.
struct GridCase {
  std::function<QWidget*()> open;
  QString grid;
  QString field;
};

QWidget* openOrderWindow() {
  globals().CurOrderNum = kRows;
  return testkit::openWindow<FrOrder>();
}

template <class W>
QWidget* openDialog() {
  auto* w = window<W>();
  w->show();
  QApplication::setActiveWindow(w);
  if (!QTest::qWaitForWindowActive(w)) qWarning("dialog not active");
  return w;
}

std::map<QString, GridCase> gridCases() {
  // clang-format off
  return {
      {"order lines", {openOrderWindow, "DBGrid1", "Name"}},
      {"series picker", {openDialog<FormSelectSerial>, "DBGrid1", "Name"}},
      {"series editor", {testkit::openWindow<FrSerials>, "DBGrid1", "Name"}},
      {"search orders", {openDialog<FormFindOrder>, "DBGrid1", "CustomerName"}},
      {"search lines", {openDialog<FormFindOrder>, "DBGrid2", "Name"}},
      {"frame kinds", {testkit::openWindow<FrColorKind>, "DBGridKind_0", "Name"}},
      {"sash colours", {testkit::openWindow<FrColorKind>, "DBGridKind_5", "Name"}},
  };
  // clang-format on
}

// A user's gesture on a grid that stands on row 5 after a plain click there.
struct Gesture {
  const char* name;
  std::function<void(DBGrid*, int column)> act;
  int row;               // where the current row ends; -1 anywhere, kLast the grid's last row
  QSet<int> markedRows;  // a grid that deletes rows marks these; empty: the current row alone
};

void key(Qt::Key k, Qt::KeyboardModifiers m = {}) { QTest::keyClick(QApplication::focusWidget(), k, m); }

// clang-format off
void clickCell(DBGrid* g, int row, int column, Qt::KeyboardModifiers m = {}) {
  QTest::mouseClick(g->view()->viewport(), Qt::LeftButton, m, cellPoint(g, row, column));
}

void clickSelector(DBGrid* g, int row, Qt::KeyboardModifiers m = {}) {
  QTest::mouseClick(g->view()->verticalHeader()->viewport(), Qt::LeftButton, m, selectorPoint(g, row));
}

const Gesture kGestures[] = {
    {"click", [](DBGrid* g, int c) { clickCell(g, 3, c); }, 3, {}},
    {"Ctrl+click", [](DBGrid* g, int c) { clickCell(g, 7, c, Qt::ControlModifier); }, 7, {}},
    {"Ctrl+click on the current row", [](DBGrid* g, int c) { clickCell(g, 5, c, Qt::ControlModifier); }, 5, {}},
    {"Shift+click", [](DBGrid* g, int c) { clickCell(g, 2, c, Qt::ShiftModifier); }, 2, {}},
    {"selector click", [](DBGrid* g, int) { clickSelector(g, 4); }, 4, {}},
    {"Ctrl+click on a selector", [](DBGrid* g, int) { clickSelector(g, 6, Qt::ControlModifier); }, 6, {5, 6}},
    {"Shift+click on a selector", [](DBGrid* g, int) {
       clickSelector(g, 3);
       clickSelector(g, 1, Qt::ShiftModifier);
     }, 1, {1, 2, 3}},
    {"Ctrl+click on the current row's selector", [](DBGrid* g, int) {
       clickSelector(g, 5);
       clickSelector(g, 5, Qt::ControlModifier);
     }, 5, {-1}},
    {"Down", [](DBGrid*, int) { key(Qt::Key_Down); }, 6, {}},
    {"Up", [](DBGrid*, int) { key(Qt::Key_Up); }, 4, {}},
    {"Ctrl+Down", [](DBGrid*, int) { key(Qt::Key_Down, Qt::ControlModifier); }, -1, {}},
    {"Ctrl+Up", [](DBGrid*, int) { key(Qt::Key_Up, Qt::ControlModifier); }, -1, {}},
    {"Shift+Down twice", [](DBGrid*, int) {
       key(Qt::Key_Down, Qt::ShiftModifier);
       key(Qt::Key_Down, Qt::ShiftModifier);
     }, 7, {}},
    {"Shift+Up", [](DBGrid*, int) { key(Qt::Key_Up, Qt::ShiftModifier); }, 4, {}},
    {"Left and Right", [](DBGrid*, int) {
       key(Qt::Key_Left);
       key(Qt::Key_Right, Qt::ShiftModifier);
     }, 5, {}},
    {"Home", [](DBGrid*, int) { key(Qt::Key_Home); }, 5, {}},
    {"End", [](DBGrid*, int) { key(Qt::Key_End); }, 5, {}},
    {"Ctrl+Home", [](DBGrid*, int) { key(Qt::Key_Home, Qt::ControlModifier); }, 0, {}},
    {"Ctrl+End", [](DBGrid*, int) { key(Qt::Key_End, Qt::ControlModifier); }, kLast, {}},
    {"Ctrl+End, Up", [](DBGrid*, int) {
       key(Qt::Key_End, Qt::ControlModifier);
       key(Qt::Key_Up);
     }, -1, {}},
    {"Ctrl+Shift+Home", [](DBGrid*, int) { key(Qt::Key_Home, Qt::ControlModifier | Qt::ShiftModifier); }, 0, {}},
    {"PageDown", [](DBGrid*, int) { key(Qt::Key_PageDown); }, -1, {}},
    {"PageUp", [](DBGrid*, int) { key(Qt::Key_PageUp); }, -1, {}},
    {"Shift+PageDown", [](DBGrid*, int) { key(Qt::Key_PageDown, Qt::ShiftModifier); }, -1, {}},
    {"Ctrl+Space", [](DBGrid*, int) { key(Qt::Key_Space, Qt::ControlModifier); }, 5, {}},
    {"Ctrl+A", [](DBGrid*, int) { key(Qt::Key_A, Qt::ControlModifier); }, 5, {}},
};
// clang-format on

}  // namespace

class TestGridGestures : public QObject {
  Q_OBJECT
  std::unique_ptr<testkit::FreshDatabase> fresh_;
  std::unique_ptr<testkit::MainWindow> main_;

  void unloadAll() {
    for (QWidget* w :
         {static_cast<QWidget*>(loadedWindow<FormFindOrder>()), static_cast<QWidget*>(loadedWindow<FormSelectSerial>()),
          static_cast<QWidget*>(loadedWindow<FrOrder>()), static_cast<QWidget*>(loadedWindow<FrSerials>()),
          static_cast<QWidget*>(loadedWindow<FrColorKind>())})
      if (w) unloadWindow(w);
    testkit::settle();
  }

 private slots:
  void init() {
    fresh_ = std::make_unique<testkit::FreshDatabase>();
    fillDatabase();
    main_ = std::make_unique<testkit::MainWindow>(*fresh_);
    QVERIFY(main_->get());
    // As on a workshop's screen: the offscreen one is smaller than the editors.
    main_->get()->showNormal();
    main_->get()->setGeometry(0, 0, 1366, 768);
  }
  void cleanup() {
    unloadAll();
    main_.reset();
    fresh_.reset();
  }

  void highlightedRowIsTheCurrentRow_data() {
    // clang-format off
    QTest::addColumn<QString>("grid");
    for (const auto& [name, c] : gridCases()) QTest::newRow(qPrintable(name)) << name;
    // clang-format on
  }

  void highlightedRowIsTheCurrentRow() {
    QFETCH(QString, grid);
    const GridCase c = gridCases().at(grid);
    QWidget* w = c.open();
    DBGrid* g = gridIn(w, c.grid);
    QVERIFY(g);
    DataSource* ds = g->dataSource();
    QVERIFY(ds);
    QTRY_COMPARE(ds->rowCount(), kRows);
    QTest::qWait(300);  // the windows' own timers move their lists once after opening
    const int column = columnOf(g, c.field);
    QVERIFY(column >= 0);

    for (const Gesture& gesture : kGestures) {
      const QString what = grid + ", " + QString::fromLatin1(gesture.name);
      clickCell(g, 5, column);
      QCOMPARE(ds->currentRow(), 5);
      QVERIFY2(g->view()->hasFocus(), qPrintable(what));
      gesture.act(g, column);
      QCoreApplication::processEvents();

      const int current = g->view()->currentIndex().row();
      const int last = g->view()->model()->rowCount() - 1;
      QVERIFY2(current >= 0, qPrintable(what));
      if (gesture.row != -1)
        QVERIFY2(current == (gesture.row == kLast ? last : gesture.row),
                 qPrintable(what + ": row " + QString::number(current)));
      if (current == kRows) {
        // The foot row of a grid that adds rows: no stored row is current.
        QVERIFY2(g->allowAddNew() && ds->currentRow() == -1, qPrintable(what));
      } else {
        QVERIFY2(ds->currentRow() == current,
                 qPrintable(what + ": data source on " + QString::number(ds->currentRow())));
        // The row that acts is the row on screen.
        QVERIFY2(QString::fromStdString(ds->recordset()->value(c.field.toStdString()).toText()) ==
                     g->view()->model()->index(current, column).data().toString(),
                 qPrintable(what));
      }
      QSet<int> expected{current};
      if (g->allowDelete() && !gesture.markedRows.isEmpty()) {
        expected = gesture.markedRows;
        expected.remove(-1);  // unmarked again: nothing stays marked
      }
      QVERIFY2(highlightedRows(g) == expected,
               qPrintable(what + ": highlighted " + QString::number(highlightedRows(g).size()) + " rows"));
    }
  }

  // "עדכן" saves the series being edited: its row in the list shows what is
  // stored, and the list is not read again (a series added meanwhile by
  // another station does not appear).
  void savedSeriesShowsAsStored() {
    QWidget* w = testkit::openWindow<FrSerials>();
    DBGrid* g = gridIn(w, "DBGrid1");
    QVERIFY(g);
    QTRY_COMPARE(g->view()->model()->rowCount(), kRows);
    const int nameColumn = columnOf(g, "Name");
    const int sashColumn = columnOf(g, "Kanaf_Num");
    auto* update = w->findChild<QPushButton*>("CmdUpdate");
    auto* name = w->findChild<QLineEdit*>("TextName");
    auto* sashes = w->findChild<QComboBox*>("ComboWing");
    QVERIFY(update && name && sashes);
    testkit::BoxAnswerer boxes(QMessageBox::Ok);

    clickCell(g, 3, nameColumn);
    QTest::mouseClick(update, Qt::LeftButton);
    QCOMPARE(name->text(), QStringLiteral("סדרה 4"));
    QTest::mouseClick(name, Qt::LeftButton);
    QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
    for (QChar ch : QStringLiteral("חלון חדש"))
      QTest::sendKeyEvent(QTest::Click, name, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    sashes->setFocus();
    QTest::keyClick(sashes, Qt::Key_Down);
    QTest::keyClick(sashes, Qt::Key_Down);
    QCOMPARE(sashes->currentIndex(), 3);

    // Another station: a connection of another program, which this one does not hear.
    test::execSql(globals().DbPath, "INSERT INTO Serials (Name, Nativ_Num, Kanaf_Num) VALUES ('מבחוץ', 1, 1)");
    QTest::mouseClick(update, Qt::LeftButton);

    QCOMPARE(QString::fromStdString(OpenMyDataBase()
                                        ->scalar("SELECT Name || '|' || Kanaf_Num FROM Serials WHERE Name <> 'מבחוץ' "
                                                 "ORDER BY AutoNum LIMIT 1 OFFSET 3")
                                        .toText()),
             QStringLiteral("חלון חדש|4"));
    QCOMPARE(g->view()->model()->index(3, nameColumn).data().toString(), QStringLiteral("חלון חדש"));
    QCOMPARE(g->view()->model()->index(3, sashColumn).data().toString(), QStringLiteral("4"));
    QCOMPARE(g->view()->model()->index(4, nameColumn).data().toString(), QStringLiteral("סדרה 5"));
    QCoreApplication::processEvents();
    QCOMPARE(g->view()->model()->rowCount(), kRows);
    QCOMPARE(g->dataSource()->currentRow(), 3);
    QCOMPARE(boxes.seen.texts, QStringList());
  }

  void tabLeavesTheGrid_data() {
    // clang-format off
    QTest::addColumn<QString>("grid");
    QTest::addColumn<QString>("next");
    QTest::addColumn<QString>("previous");
    QTest::newRow("order lines") << "order lines" << "CmdDelAll" << "CmdPicSerial";
    QTest::newRow("series picker") << "series picker" << "CmdClose" << "CheckKind";
    QTest::newRow("series editor") << "series editor" << "CmdNew" << "CmdEnd";
    QTest::newRow("search orders") << "search orders" << "DBGrid2" << "CmdPic";
    QTest::newRow("search lines") << "search lines" << "CmdClose" << "DBGrid1";
    QTest::newRow("frame kinds") << "frame kinds" << "DBGridKind_4" << "CmdEnd";
    QTest::newRow("sash colours") << "sash colours" << "DBGridKind_2" << "DBGridKind_1";
    // clang-format on
  }

  void tabLeavesTheGrid() {
    QFETCH(QString, grid);
    QFETCH(QString, next);
    QFETCH(QString, previous);
    const GridCase c = gridCases().at(grid);
    QWidget* w = c.open();
    DBGrid* g = gridIn(w, c.grid);
    QVERIFY(g);
    QTRY_COMPARE(g->dataSource()->rowCount(), kRows);
    QTest::qWait(300);
    const int column = columnOf(g, c.field);

    const struct {
      Qt::KeyboardModifiers mods;
      QString reaches;
    } moves[] = {{{}, next}, {Qt::ShiftModifier, previous}};
    for (const auto& m : moves) {
      clickCell(g, 5, column);
      QCOMPARE(focusName(), c.grid);
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, m.mods);
      QCOMPARE(focusName(), m.reaches);
      QCOMPARE(g->dataSource()->currentRow(), 5);
    }

    // In a grid that edits in place, Tab out of an open cell leaves the grid too.
    if (!g->allowUpdate()) return;
    clickCell(g, 4, column);
    clickCell(g, 5, column);  // a row not highlighted before: F2, not a second click, opens the cell
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
    QVERIFY(qobject_cast<QLineEdit*>(QApplication::focusWidget()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(focusName(), next);
    QCOMPARE(g->dataSource()->currentRow(), 5);
  }
};

QTEST_MAIN(TestGridGestures)
#include "test_grid_gestures.moc"
