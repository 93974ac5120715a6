// The order search dialog over twelve orders: the lists it opens on, the lines
// following the orders list after the tick, loading an order into the order
// window (which writes nothing) and closing without loading.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <functional>

#include "../catalogue/CatalogueTestKit.h"
#include "orders/FormFindOrder.h"
#include "orders/FrOrder.h"
#include "shell/DBGrid.h"
#include "shell/DataSource.h"
#include "shell/Windows.h"
#include "support/FindControl.h"

using namespace tarvex;
using store::Value;

namespace {

// Orders 1 to 12, all closed but the newest; lines for 12 (three), 5 (two) and 3 (three,
// added on different days, stored out of day order); order 7 has none.
void addTwelveOrders() {
  // Order n gets the date 2024-03-n and Open_Close true for every n but 12, so order 12 alone is
  // open; the customer fields carry n, so each order can be told apart on screen.
  auto db = OpenMyDataBase();
  for (int n = 1; n <= 12; ++n)
    db->execute(
        "INSERT INTO Orders (Number, Order_Date, Open_Close, CustomerName, CustomerAddress, CustomerTel) "
        "VALUES (?, ?, ?, ?, ?, ?)",
        {Value(n), Value(store::Date{2024, 3, n}), Value(n != 12), Value("לקוח " + std::to_string(n)),
         Value("רחוב " + std::to_string(n)), Value("050-" + std::to_string(n))});
  struct Line {
    int order, num;
    const char* name;
    double width, height;
    const char* day;
  } lines[] = {
      {12, 1, "קליל 7000", 120, 100, "2024-03-12"}, {12, 2, "קליל 9000", 150.5, 110, "2024-03-12"},
      {12, 3, "אלום 4300", 80, 60, "2024-03-12"},   {5, 1, "קליל 7000", 200, 120, "2024-03-05"},
      {5, 2, "דלת 2000", 90, 210, "2024-03-05"},    {3, 1, "שלישי", 30, 30, "2024-03-09"},
      {3, 2, "ראשון", 10, 10, "2024-03-03"},        {3, 3, "שני", 20, 20, "2024-03-04"},
  };
  // Order 3's lines are numbered 1 to 3 but dated the 9th, 3rd and 4th; the 'quick' case expects
  // them listed by day, not by Num.
  for (const Line& l : lines)
    db->execute(
        "INSERT INTO Cuts (Num, Name, MyWidth, MYHeight, Kind, Order_Num, Order_Date) VALUES (?,?,?,?,?,?,?)",
        {Value(l.num), Value(l.name), Value(l.width), Value(l.height), Value("אור"), Value(l.order), Value(l.day)});
}

// Everything stored, to see that a step wrote nothing.
std::string storedState() {
  // Joins every Orders row, with '-' for a missing customer field, then '#' and every Cuts row;
  // tests compare this text before and after a step to show that nothing was written.
  auto db = OpenMyDataBase();
  return db->scalar(
               "SELECT group_concat(Number || '|' || Order_Date || '|' || Open_Close || '|' || "
               "ifnull(CustomerName,'-') || '|' || ifnull(CustomerAddress,'-') || '|' || ifnull(CustomerTel,'-'), ';') "
               "FROM Orders")
             .toText() +
         "#" + db->scalar("SELECT group_concat(Num || Name || MyWidth || Order_Num, ';') FROM Cuts").toText();
}

// Display text of one cell, as the grid's model gives it.
QString cell(DBGrid* grid, int row, int column) { return grid->view()->model()->index(row, column).data().toString(); }

QStringList columnTexts(DBGrid* grid, int column) {
  QStringList texts;
  for (int r = 0; r < grid->view()->model()->rowCount(); ++r) texts << cell(grid, r, column);
  return texts;
}

// Clicks the centre of column 2, which the orders list shows, so the click lands on a visible
// cell.
void clickRow(DBGrid* grid, int row) {
  QTableView* view = grid->view();
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(row, 2)).center());
}

// The dialog shown without waiting, for looking at it.
FormFindOrder* showDialog() {
  // show() returns at once, unlike exec(), so the test can look at the dialog while it stays open.
  auto* dlg = window<FormFindOrder>();
  dlg->show();
  QApplication::setActiveWindow(dlg);
  // A dialog that does not become active only gives a warning; the test goes on.
  if (!QTest::qWaitForWindowActive(dlg)) qWarning("dialog not active");
  return dlg;
}

// Runs `step` inside the modal wait of the dialog that the caller then opens.
// A dialog still open ten seconds later is closed, so a failing step cannot hang the test.
void whileModal(std::function<void(FormFindOrder*)> step) {
  // A zero timer fires on the next event-loop pass, which is inside the modal loop the caller
  // starts next, so whileModal must come before the call that opens the dialog; a failing QVERIFY
  // here only leaves the lambda.
  QTimer::singleShot(0, [step] {
    auto* dlg = loadedWindow<FormFindOrder>();
    QVERIFY(dlg && dlg->isVisible() && QApplication::activeModalWidget() == dlg);
    // Tied to this dialog, so a slow run never closes the next test's dialog.
    QTimer::singleShot(10000, dlg, [dlg] { dlg->close(); });
    step(dlg);
  });
}

// DBGrid2's caption is this prefix followed by the current order's number, or the prefix alone
// when there is no number.
const QString kLinesOf = QStringLiteral("שורות בהזמנה : ");

FrOrder* orderWindowOn(std::int16_t number) {
  // The number is set before the window is created, and the window shows it in LabelOrderNum, as
  // the loading tests check.
  globals().CurOrderNum = number;
  FrOrder* order = window<FrOrder>();
  showChild(order);
  return order;
}

}  // namespace

// Each test starts on a fresh database with no current order; the dialog is driven both with
// show() and inside its modal exec().
class TestOrderSearch : public QObject {
  Q_OBJECT
  std::unique_ptr<testkit::FreshDatabase> fresh_;

 private slots:
  void init() {
    fresh_ = std::make_unique<testkit::FreshDatabase>();
    // Resetting to 0 keeps a number set by an earlier test out of this one.
    globals().CurOrderNum = 0;
  }
  void cleanup() {
    // Both windows are unloaded before the database goes; settle first lets their queued events
    // run out.
    for (QWidget* w :
         {static_cast<QWidget*>(loadedWindow<FormFindOrder>()), static_cast<QWidget*>(loadedWindow<FrOrder>())})
      if (w) unloadWindow(w);
    testkit::settle();
    fresh_.reset();
  }

  void opensOnTwelveOrdersNewestCurrent() {
    addTwelveOrders();
    FormFindOrder* dlg = showDialog();
    QCOMPARE(dlg->windowTitle(), QStringLiteral("חיפוש הזמנה"));
    QVERIFY(dlg->isModal());
    // Equal minimum and maximum sizes mean the dialog cannot be resized.
    QCOMPARE(dlg->minimumSize(), dlg->maximumSize());
    QVERIFY(!(dlg->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    QVERIFY(dlg->windowFlags() & Qt::WindowCloseButtonHint);
    // Centred on the screen's available area to within 20 pixels of Manhattan distance.
    const QPoint centre = dlg->screen()->availableGeometry().center();
    QVERIFY((dlg->geometry().center() - centre).manhattanLength() < 20);

    QCOMPARE(testkit::named<DBGrid>(dlg, "DBGrid1")->caption(), QStringLiteral("הזמנות"));
    QCOMPARE(testkit::named<DBGrid>(dlg, "DBGrid1")->view()->model()->rowCount(), 12);
    QStringList numbers;
    for (int n = 1; n <= 12; ++n) numbers << QString::number(n);
    // Column 4 holds the order number, and the list runs from 1 up to 12.
    QCOMPARE(columnTexts(testkit::named<DBGrid>(dlg, "DBGrid1"), 4), numbers);
    QCOMPARE(cell(testkit::named<DBGrid>(dlg, "DBGrid1"), 11, 2), QStringLiteral("לקוח 12"));
    // The newest order, in the last row, is current when the dialog opens.
    QCOMPARE(testkit::named<DBGrid>(dlg, "DBGrid1")->view()->currentIndex().row(), 11);
    const QStringList orderHeads{"מס' טלפון", "כתובת", "שם לקוח", "תאריך הזמנה", "מס' הזמנה", "Open_Close"};
    for (int c = 0; c < orderHeads.size(); ++c)
      QCOMPARE(testkit::named<DBGrid>(dlg, "DBGrid1")->view()->model()->headerData(c, Qt::Horizontal).toString(),
               orderHeads[c]);
    // Open_Close, column 5, is in the model but not shown.
    QVERIFY(testkit::named<DBGrid>(dlg, "DBGrid1")->view()->isColumnHidden(5));
    // Of the lines grid's 24 columns only the first four are shown.
    QCOMPARE(testkit::named<DBGrid>(dlg, "DBGrid2")->columnCount(), 24);
    for (int c = 4; c < 24; ++c) QVERIFY(testkit::named<DBGrid>(dlg, "DBGrid2")->view()->isColumnHidden(c));
    QVERIFY(testkit::named<QWidget>(dlg, "DataOrdersNavigator")->isVisible() &&
            testkit::named<QWidget>(dlg, "DataCutsNavigator")->isVisible());

    QCOMPARE(columnTexts(testkit::named<DBGrid>(dlg, "DBGrid2"), 2),
             (QStringList{"קליל 7000", "קליל 9000", "אלום 4300"}));
    // Column 1 of the lines grid is the width, here 150.5 from order 12's second line.
    QCOMPARE(cell(testkit::named<DBGrid>(dlg, "DBGrid2"), 1, 1), QStringLiteral("150.5"));
    // The lines caption is filled in shortly after opening, and by then the list timer has
    // stopped.
    QTRY_COMPARE_WITH_TIMEOUT(testkit::named<DBGrid>(dlg, "DBGrid2")->caption(), kLinesOf + "12", 1000);
    QVERIFY(!testkit::named<QTimer>(dlg, "TimerGetOrder")->isActive());
  }

  void linesFollowTheOrdersList_data() {
    // clang-format off
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("order");
    QTest::addColumn<QStringList>("lines");
    // 'click n' clicks row n, which holds order n + 1; order 5 has two lines.
    QTest::newRow("click on order 5") << "click 4" << 5 << QStringList{"קליל 7000", "דלת 2000"};
    // The moves go to rows 9, 4, 0, 7 and 2; only the last, order 3, must reach the lines list.
    QTest::newRow("quick moves end on order 3, by day")
        << "quick" << 3 << QStringList{"ראשון", "שני", "שלישי"};
    // Navigator buttons: index 0 goes to the first order and index 1 to the previous one, here
    // from 12 to 11.
    QTest::newRow("bar: previous") << "previous" << 11 << QStringList{};
    QTest::newRow("bar: first") << "first" << 1 << QStringList{};
    // Row 6 holds order 7, which has no lines, so the list must come out empty.
    QTest::newRow("order without lines") << "click 6" << 7 << QStringList{};
    // clang-format on
  }

  void linesFollowTheOrdersList() {
    QFETCH(QString, how);
    QFETCH(int, order);
    QFETCH(QStringList, lines);
    addTwelveOrders();
    FormFindOrder* dlg = showDialog();
    // Waits for the first load, so each case starts from order 12's lines.
    QTRY_COMPARE_WITH_TIMEOUT(testkit::named<DBGrid>(dlg, "DBGrid2")->caption(), kLinesOf + "12", 1000);
    if (how.startsWith("click")) {
      clickRow(testkit::named<DBGrid>(dlg, "DBGrid1"), how.section(' ', 1).toInt());
    } else if (how == "quick") {
      // The moves run one after another with no events handled between them, so the list timer
      // cannot fire before the last.
      for (int row : {9, 4, 0, 7, 2})
        testkit::named<DBGrid>(dlg, "DBGrid1")
            ->view()
            ->setCurrentIndex(testkit::named<DBGrid>(dlg, "DBGrid1")->view()->model()->index(row, 2));
    } else {
      auto* button = testkit::named<QWidget>(dlg, "DataOrdersNavigator")
                         ->findChildren<QToolButton*>()
                         .value(how == "first" ? 0 : 1);
      QVERIFY(button);
      button->click();
    }
    // The orders data source follows at once, but the lines wait for TimerGetOrder, which is still
    // running here.
    QCOMPARE(testkit::named<DataSource>(dlg, "DataOrders")->currentRow(), order - 1);
    QVERIFY(testkit::named<QTimer>(dlg, "TimerGetOrder")->isActive());
    // Within a second the caption, and below it the lines, show the order reached.
    QTRY_COMPARE_WITH_TIMEOUT(testkit::named<DBGrid>(dlg, "DBGrid2")->caption(), kLinesOf + QString::number(order),
                              1000);
    QCOMPARE(columnTexts(testkit::named<DBGrid>(dlg, "DBGrid2"), 2), lines);
  }

  void loadingReplacesTheOrderWindowAndWritesNothing_data() {
    // clang-format off
    QTest::addColumn<bool>("doubleClick");
    QTest::newRow("טען הזמנה") << false;
    QTest::newRow("double-click") << true;
    // clang-format on
  }

  void loadingReplacesTheOrderWindowAndWritesNothing() {
    QFETCH(bool, doubleClick);
    addTwelveOrders();
    // The order window shows order 12, with unsaved text typed into its customer boxes.
    FrOrder* order = orderWindowOn(12);
    QCOMPARE(testkit::named<QLabel>(order, "LabelOrderNum")->text(), QStringLiteral("12"));
    testkit::named<QLineEdit>(order, "TextCustomerName")->setText(QStringLiteral("טקסט שלא נשמר"));
    testkit::named<QLineEdit>(order, "TextCustomerTel")->setText(QStringLiteral("999"));
    const std::string before = storedState();

    // The step runs inside the dialog's modal loop: it picks order 5, waits for its lines, then
    // loads it by double-click or with CmdPic.
    whileModal([doubleClick](FormFindOrder* dlg) {
      clickRow(testkit::named<DBGrid>(dlg, "DBGrid1"), 4);
      QTRY_COMPARE_WITH_TIMEOUT(testkit::named<DBGrid>(dlg, "DBGrid2")->caption(), kLinesOf + "5", 1000);
      if (doubleClick) {
        QTableView* view = testkit::named<DBGrid>(dlg, "DBGrid1")->view();
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(4, 2)).center());
      } else {
        QTest::mouseClick(testkit::named<QPushButton>(dlg, "CmdPic"), Qt::LeftButton);
      }
    });
    // Opens the search dialog and returns once it has closed; settle then runs the work that
    // loading queued.
    order->CmdFindOrder_Click();
    testkit::settle();

    QVERIFY(!loadedWindow<FormFindOrder>());
    // The loaded order becomes the current order number.
    QCOMPARE(globals().CurOrderNum, std::int16_t(5));
    // The same order window is reused, now showing order 5.
    QCOMPARE(loadedWindow<FrOrder>(), order);
    QCOMPARE(testkit::named<QLabel>(order, "LabelOrderNum")->text(), QStringLiteral("5"));
    QCOMPARE(testkit::named<QLineEdit>(order, "TextCustomerName")->text(), QStringLiteral("לקוח 5"));
    QCOMPARE(testkit::named<QLineEdit>(order, "TextCustomerAddress")->text(), QStringLiteral("רחוב 5"));
    QCOMPARE(testkit::named<QLineEdit>(order, "TextCustomerTel")->text(), QStringLiteral("050-5"));
    QCOMPARE(testkit::named<QLabel>(order, "LabelLinesInOrder")->text(), QStringLiteral("2"));
    QCOMPARE(testkit::named<DataSource>(order, "DataAllCuts")->rowCount(), 2);
    QCOMPARE(storedState(), before);  // order 5 stays closed, order 12 keeps its customer
  }

  void loadingOpensTheOrderWindowWhenClosed() {
    addTwelveOrders();
    // No order window is open; only the current number is set.
    globals().CurOrderNum = 12;
    whileModal([](FormFindOrder* dlg) {
      clickRow(testkit::named<DBGrid>(dlg, "DBGrid1"), 2);
      QTRY_COMPARE_WITH_TIMEOUT(testkit::named<DBGrid>(dlg, "DBGrid2")->caption(), kLinesOf + "3", 1000);
      QTest::mouseClick(testkit::named<QPushButton>(dlg, "CmdPic"), Qt::LeftButton);
    });
    // exec() blocks until the dialog closes; the pick then creates and shows an order window on
    // order 3.
    window<FormFindOrder>()->exec();
    testkit::settle();
    // The window on order 3 with its three lines, made by the pick itself.
    FrOrder* order = loadedWindow<FrOrder>();
    QVERIFY(order && order->isVisible());
    QCOMPARE(testkit::named<QLabel>(order, "LabelOrderNum")->text(), QStringLiteral("3"));
    QCOMPARE(testkit::named<DataSource>(order, "DataAllCuts")->rowCount(), 3);
    QCOMPARE(globals().CurOrderNum, std::int16_t(3));
  }

  void closingChangesNothing_data() {
    // clang-format off
    QTest::addColumn<bool>("closeBox");
    QTest::newRow("סגור") << false;
    QTest::newRow("close box") << true;
    // clang-format on
  }

  void closingChangesNothing() {
    QFETCH(bool, closeBox);
    addTwelveOrders();
    FrOrder* order = orderWindowOn(12);
    testkit::named<QLineEdit>(order, "TextCustomerName")->setText(QStringLiteral("עדיין מוקלד"));
    // The count is blanked so that its refill after the dialog closes can be seen.
    testkit::named<QLabel>(order, "LabelLinesInOrder")->setText(QString());
    const std::string before = storedState();
    whileModal([closeBox](FormFindOrder* dlg) {
      clickRow(testkit::named<DBGrid>(dlg, "DBGrid1"), 4);
      QTRY_COMPARE_WITH_TIMEOUT(testkit::named<DBGrid>(dlg, "DBGrid2")->caption(), kLinesOf + "5", 1000);
      if (closeBox)
        dlg->close();
      else
        QTest::mouseClick(testkit::named<QPushButton>(dlg, "CmdClose"), Qt::LeftButton);
    });
    order->CmdFindOrder_Click();
    testkit::settle();
    QVERIFY(!loadedWindow<FormFindOrder>());
    // Closing without loading keeps order 12 current and leaves the typed text in place.
    QCOMPARE(globals().CurOrderNum, std::int16_t(12));
    QCOMPARE(testkit::named<QLabel>(order, "LabelOrderNum")->text(), QStringLiteral("12"));
    QCOMPARE(testkit::named<QLineEdit>(order, "TextCustomerName")->text(), QStringLiteral("עדיין מוקלד"));
    QCOMPARE(testkit::named<QLabel>(order, "LabelLinesInOrder")->text(),
             QStringLiteral("3"));  // counted again for the same order
    QCOMPARE(storedState(), before);
  }

  void emptyOrdersTable() {
    // No orders are added, so both grids open empty.
    FormFindOrder* dlg = showDialog();
    QCOMPARE(testkit::named<DBGrid>(dlg, "DBGrid1")->view()->model()->rowCount(), 0);
    QCOMPARE(testkit::named<DBGrid>(dlg, "DBGrid2")->view()->model()->rowCount(), 0);
    testkit::BoxAnswerer answerer(QMessageBox::Ok);
    // CmdPic with no order must raise no box, keep the dialog open and open no order window.
    QTest::mouseClick(testkit::named<QPushButton>(dlg, "CmdPic"), Qt::LeftButton);
    // A box from the click would be answered before the click returns; the
    // dialog's list timer, were it armed, and queued events run out too.
    QTRY_VERIFY_WITH_TIMEOUT(!testkit::named<QTimer>(dlg, "TimerGetOrder")->isActive(), 10000);
    testkit::settle();
    // The answerer saw nothing, so no box came up at any point.
    QCOMPARE(answerer.seen.count(), 0);
    QVERIFY(dlg->isVisible());
    QVERIFY(!loadedWindow<FrOrder>());
  }

  // Numbers the program cannot carry, in a spoilt or foreign table: listed, their
  // lines shown by number, but loading one is refused with one message, nothing changes.
  void orderNumbersOutsideTheRangeRefused_data() {
    // clang-format off
    QTest::addColumn<QString>("number");  // as stored
    // 40000 sorts after 1 to 12 into row 12; NULL, 0 and -3 sort before them into row 0.
    QTest::addColumn<int>("row");         // where the list shows it
    QTest::addColumn<QString>("text");
    // 32767 is the largest value of std::int16_t, the type of CurOrderNum.
    const QString range = QStringLiteral("\nהתוכנה מטפלת רק בהזמנות שמספרן בין 1 ל-32767.");
    QTest::newRow("above 32767") << "40000" << 12 << QStringLiteral("מספר ההזמנה 40000 בטבלת ההזמנות אינו תקין.") + range;
    QTest::newRow("none") << "NULL" << 0 << QStringLiteral("בטבלת ההזמנות יש הזמנה ללא מספר.") + range;
    QTest::newRow("zero") << "0" << 0 << QStringLiteral("מספר ההזמנה 0 בטבלת ההזמנות אינו תקין.") + range;
    QTest::newRow("negative") << "-3" << 0 << QStringLiteral("מספר ההזמנה -3 בטבלת ההזמנות אינו תקין.") + range;
    // clang-format on
  }
  void orderNumbersOutsideTheRangeRefused() {
    QFETCH(QString, number);
    QFETCH(int, row);
    QFETCH(QString, text);
    addTwelveOrders();
    // The number is spliced into the SQL as text, so 'NULL' stores a row with no number at all.
    OpenMyDataBase()->execute("INSERT INTO Orders (Number, Order_Date, Open_Close) VALUES (" + number.toStdString() +
                              ", '2024-04-01', 1)");
    globals().CurOrderNum = 12;
    const std::string before = storedState();
    FormFindOrder* dlg = showDialog();
    clickRow(testkit::named<DBGrid>(dlg, "DBGrid1"), row);
    // A missing number shows as empty text, so the caption is the prefix alone.
    const QString shown = number == "NULL" ? QString() : number;
    QCOMPARE(cell(testkit::named<DBGrid>(dlg, "DBGrid1"), row, 4), shown);
    QTRY_COMPARE_WITH_TIMEOUT(testkit::named<DBGrid>(dlg, "DBGrid2")->caption(), kLinesOf + shown, 1000);
    QCOMPARE(testkit::named<DBGrid>(dlg, "DBGrid2")->view()->model()->rowCount(), 0);
    testkit::BoxAnswerer answerer(QMessageBox::Ok);
    QTest::mouseClick(testkit::named<QPushButton>(dlg, "CmdPic"), Qt::LeftButton);
    // Exactly one box comes up, with the text the case names.
    QTRY_COMPARE(answerer.seen.count(), 1);
    QCOMPARE(answerer.seen.texts[0], text);
    // The refusal leaves the current order, the dialog and the stored data as they were.
    QCOMPARE(globals().CurOrderNum, std::int16_t(12));
    QVERIFY(dlg->isVisible());
    QVERIFY(!loadedWindow<FrOrder>());
    QCOMPARE(storedState(), before);
  }
};

// QTEST_MAIN builds the application and runs each private slot, with init and cleanup around every
// test and data slots feeding the rows.
QTEST_MAIN(TestOrderSearch)
#include "test_order_search.moc"
