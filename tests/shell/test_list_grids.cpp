// A list grid set up from the table of its columns: what it shows, and that the user changes nothing through it.
#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>
#include <QtTest>

#include "shell/DBGrid.h"
#include "shell/DataSource.h"
#include "shell/ListGrids.h"
#include "store/Engine.h"
#include "store/TestDb.h"

using namespace tarvex;

namespace {

// A window holding the order lines of a fresh database in a list grid.
struct Bench {
  test::TestDb db_;
  QWidget window_;
  DataSource* ds_ = nullptr;
  DBGrid* grid_ = nullptr;

  QTableView* view() const { return grid_->view(); }
  QString cell(int row, int column) const { return view()->model()->index(row, column).data().toString(); }
  QPoint cellCentre(int row, int column) const {
    return view()->visualRect(view()->model()->index(row, column)).center();
  }
  QString stored() const {
    return QString::fromStdString(
        store::Database::open(db_.path())
            ->scalar(
                "SELECT group_concat(Num || ':' || Name || ':' || MyWidth, '|') FROM (SELECT * FROM Cuts ORDER BY Num)")
            .toText());
  }

  Bench() {
    db_.exec(
        "DELETE FROM Cuts;"
        "INSERT INTO Cuts (Num, Name, MyWidth, MYHeight, Kind, Order_Num, Order_Date) VALUES "
        "(1, 'סדרה 1', 120.5, 80, 'אור', 1, '2024-03-01'),"
        "(2, 'סדרה 2', 99, 100.25, 'אור', 1, '2024-03-02');");
    window_.setLayoutDirection(Qt::RightToLeft);
    window_.resize(700, 300);
    auto* lay = new QVBoxLayout(&window_);
    ds_ = new DataSource(&window_);
    grid_ = new DBGrid(&window_);
    lay->addWidget(grid_);
    setUpListGrid(*grid_, ds_, QStringLiteral("שורות"),
                  {{"רוחב פתח", "MyWidth", 0, "0.00"},
                   {"שם סדרה", "Name", 170},
                   {"Mashkof_H", "Kind", 0, "", false},
                   {"מס' ", "Num"}},
                  {"Kanaf_W", "Order_Num"});
    ds_->setRecordset(store::Database::open(db_.path())->openDynaset("SELECT * FROM Cuts ORDER BY Num"));
    window_.show();
    if (!QTest::qWaitForWindowExposed(&window_)) qFatal("the window does not show");
  }
};

}  // namespace

class TestListGrids : public QObject {
  Q_OBJECT
 private slots:

  void showsTheColumnsOfItsTable() {
    Bench b;
    QCOMPARE(b.grid_->caption(), QStringLiteral("שורות"));
    QCOMPARE(b.grid_->dataSource(), b.ds_);
    const QStringList fields{"MyWidth", "Name", "Kind", "Num", "Kanaf_W", "Order_Num"};
    const QStringList headings{"רוחב פתח", "שם סדרה", "Mashkof_H", "מס' ", "Kanaf_W", "Order_Num"};
    QCOMPARE(b.grid_->columnCount(), int(fields.size()));
    for (int c = 0; c < fields.size(); ++c) {
      QCOMPARE(b.grid_->columnField(c), fields[c]);
      QCOMPARE(b.view()->model()->headerData(c, Qt::Horizontal).toString(), headings[c]);
      QCOMPARE(b.view()->isColumnHidden(c), c == 2 || c >= 4);
    }
    QCOMPARE(b.view()->model()->rowCount(), 2);  // no row to type a new line into
    QCOMPARE(b.cell(0, 0), QStringLiteral("120.50"));
    QCOMPARE(b.cell(1, 0), QStringLiteral("99.00"));
    QCOMPARE(b.cell(1, 1), QStringLiteral("סדרה 2"));
  }

  // The shown columns share the grid's width in the proportions of their
  // design widths (a column without one counts as the header's default), at
  // any size of the window.
  void columnsShareTheWidth() {
    Bench b;
    const int standard = b.view()->horizontalHeader()->defaultSectionSize();
    for (const int width : {700, 420, 1300}) {
      b.window_.resize(width, 300);
      QCoreApplication::processEvents();
      const int room = b.view()->viewport()->width();
      QCOMPARE(b.view()->columnWidth(0) + b.view()->columnWidth(1) + b.view()->columnWidth(3), room);
      QVERIFY(std::abs(b.view()->columnWidth(1) * standard - 170 * b.view()->columnWidth(0)) <= standard + 170);
      QVERIFY(std::abs(b.view()->columnWidth(3) - b.view()->columnWidth(0)) <= 1);
      QCOMPARE(b.view()->horizontalScrollBar()->maximum(), 0);
    }
  }

  void theUserChangesNothing() {
    Bench b;
    const QString before = b.stored();
    // A double-click and typing open no editor.
    QTest::mouseClick(b.view()->viewport(), Qt::LeftButton, {}, b.cellCentre(0, 1));
    QTest::mouseDClick(b.view()->viewport(), Qt::LeftButton, {}, b.cellCentre(0, 1));
    QTest::keyClick(b.view(), Qt::Key_F2);
    QTest::keyClicks(b.view(), "77");
    QTest::keyClick(b.view(), Qt::Key_Return);
    QVERIFY(!b.view()->indexWidget(b.view()->currentIndex()));
    // A row marked on its selector stays on Delete.
    QHeaderView* selectors = b.view()->verticalHeader();
    QTest::mouseClick(selectors->viewport(), Qt::LeftButton, {},
                      QPoint(selectors->width() / 2, selectors->sectionViewportPosition(0) + 2));
    QTest::keyClick(b.view(), Qt::Key_Delete);
    QCOMPARE(b.view()->model()->rowCount(), 2);
    QCOMPARE(b.stored(), before);
  }
};

QTEST_MAIN(TestListGrids)
#include "test_list_grids.moc"
