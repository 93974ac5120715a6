// The main window: toolbar and status bar as the workshop sees them, the
// dispatch on tags, the open-or-create rule and the end of the program.
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QToolBar>
#include <QtTest>

#include "Fixture.h"
#include "orders/FrOrder.h"
#include "shell/DataSource.h"
#include "shell/MDITarv.h"
#include "shell/Program.h"
#include "shell/Windows.h"
#include "store/Access.h"
#include "store/Globals.h"
#include "store/OrderNumbers.h"
#include "support/FindControl.h"
#include "support/PinnedClock.h"

using namespace tarvex;
using fixture::BoxWatcher;

namespace {
// Today as stored, by the pinned clock.
const QString kToday = QStringLiteral("2031-03-07");
}  // namespace

// Each test calls start to get a fresh program folder and main window, and cleanup tears both down
// afterwards, so no window or database outlives its test. clock_ keeps the stored date at kToday.
class TestMainWindow : public QObject {
  Q_OBJECT
  testkit::PinnedClock clock_;
  QTemporaryDir dir_;
  QString db_;
  QPointer<MDITarv> main_;

  void start(const QString& sql) {
    // The folder is destroyed and then rebuilt in place, so each start gets a new empty folder and
    // the previous one is removed with its contents.
    dir_.~QTemporaryDir();
    new (&dir_) QTemporaryDir();
    const QString folder = fixture::makeProgramFolder(dir_, sql);
    // orders() reads this database file directly, apart from the program, to see exactly what a
    // click wrote.
    db_ = folder + "/Aluminium.mdb";
    // qobject_cast yields null if the started window is not an MDITarv, and the QVERIFY then
    // fails. As a QPointer, main_ also turns null once the window is deleted, which
    // exitEndsTheProgram relies on.
    main_ = qobject_cast<MDITarv*>(startProgram(folder));
    QVERIFY(main_);
  }
  // The four toolbar buttons, in order.
  QList<QAction*> buttons() {
    QList<QAction*> found;
    // There are always four lookups by object name, Toolbar1_Button1 to Toolbar1_Button4. A button
    // that is not found leaves a null entry, so the list keeps its size and order.
    for (int i = 1; i <= 4; ++i) found << main_->findChild<QAction*>(QStringLiteral("Toolbar1_Button%1").arg(i));
    return found;
  }
  QAction* button(const QString& tag) {
    // A button is matched by its tag in data(), not by its caption. Null entries are skipped, and
    // an unknown tag returns nullptr, which click rejects.
    for (QAction* a : buttons())
      if (a && a->data().toString() == tag) return a;
    return nullptr;
  }
  // Clicks the toolbar button as the user does.
  void click(QAction* a) {
    QVERIFY(a);
    // The click goes to the tool button that shows the action, not to trigger(), so the same path
    // a mouse press takes is tested.
    QWidget* shown = main_->findChild<QToolBar*>("Toolbar1")->widgetForAction(a);
    QVERIFY(shown);
    QTest::mouseClick(shown, Qt::LeftButton);
  }
  // Rows come back as "Number|Order_Date|Open_Close", one per line, in number order, as the
  // expected strings in orderRule_data show.
  QString orders() { return fixture::query(db_, "SELECT Number, Order_Date, Open_Close FROM Orders ORDER BY Number"); }

 private slots:
  void cleanup() {
    // Windows are unloaded before the main window is deleted. When a test has already ended the
    // program, main_ is null and the delete does nothing.
    unloadAllWindows();
    delete main_.data();
  }

  void toolbarAndStatusBarCarryTheirCaptionsAndTags() {
    start({});
    QStringList captions, tags;
    for (QAction* a : buttons()) {
      captions << a->text();
      tags << a->data().toString();
    }
    QCOMPARE(captions, (QStringList{"הזמנות", "סדרות", "סוג וצבע", "יציאה"}));
    QCOMPARE(tags, (QStringList{"Order", "Serials", "ColorKind", "Exit"}));
    // Each button shows its own stored 64 by 64 picture, pixel for pixel. Both
    // are compared premultiplied, as the pixmap holds them: back from there, a
    // half-transparent pixel may round either way depending on the CPU.
    const QStringList pictures{"orders", "series", "kinds-and-colours", "exit"};
    for (int i = 0; i < 4; ++i) {
      const QImage stored(QStringLiteral(":/toolbar/%1.png").arg(pictures[i]));
      QCOMPARE(stored.size(), QSize(64, 64));
      const QImage shown = buttons()[i]->icon().pixmap(64, 64).toImage();
      QCOMPARE(shown.convertToFormat(QImage::Format_ARGB32_Premultiplied),
               stored.convertToFormat(QImage::Format_ARGB32_Premultiplied));
    }
    // Only the Order button carries a drop-down menu, and each of its items has its own tag.
    QVERIFY(buttons()[0]->menu());
    QStringList items;
    for (QAction* a : buttons()[0]->menu()->actions()) items << a->text() + "=" + a->data().toString();
    QCOMPARE(items, (QStringList{"קליטת הזמנה=NewOrder", "חפש הזמנה=FindOrder"}));

    QCOMPARE(main_->findChild<QLabel*>("StatusBar1_Panel2")->text(), QStringLiteral("תאריך"));
    QCOMPARE(main_->findChild<QLabel*>("StatusBar1_Panel4")->text(), QStringLiteral("שעה"));
    QCOMPARE(main_->findChild<QLabel*>("StatusBar1_Panel5")->text(),
             QStringLiteral("Tarvex  - תוכנה לחישוב חיתוכים לעבודות אלומניום ."));
    // Panels 1 and 3 hold the running date and time, so only their presence is checked, not their
    // text.
    QVERIFY(!main_->findChild<QLabel*>("StatusBar1_Panel1")->text().isEmpty());
    QVERIFY(!main_->findChild<QLabel*>("StatusBar1_Panel3")->text().isEmpty());
  }

  // Read from the right: "תאריך", the date, "שעה", the time, then the title line.
  void statusBarReadsCaptionBeforeValue() {
    start({});
    QStringList fromTheRight;
    QList<QLabel*> panels = main_->statusBar()->findChildren<QLabel*>(QRegularExpression("^StatusBar1_Panel"));
    // Panels are sorted by the screen x of their top-right corner, largest first, so the list
    // reads from the right as a Hebrew reader sees it.
    std::sort(panels.begin(), panels.end(), [](QLabel* a, QLabel* b) {
      return a->mapToGlobal(a->rect().topRight()).x() > b->mapToGlobal(b->rect().topRight()).x();
    });
    for (QLabel* p : panels) fromTheRight << p->objectName().mid(QStringLiteral("StatusBar1_").size());
    QCOMPARE(fromTheRight, (QStringList{"Panel2", "Panel1", "Panel4", "Panel3", "Panel5"}));
  }

  void orderRule_data() {
    // clang-format off
    QTest::addColumn<QString>("sql");
    QTest::addColumn<int>("chosen");
    QTest::addColumn<QString>("after");
    // Open_Close is 0 for open and 1 for closed. On an empty table, order 1 is created dated today
    // and open.
    QTest::newRow("empty table") << QString() << 1 << QString("1|%1|0").arg(kToday);
    QTest::newRow("newest open is reused")
        << "INSERT INTO Orders VALUES (1,'2026-01-01',1,NULL,NULL,NULL),(2,'2026-02-02',0,NULL,NULL,NULL);" << 2
        << "1|2026-01-01|1\n2|2026-02-02|0";
    QTest::newRow("newest closed gives the next")
        << "INSERT INTO Orders VALUES (1,'2026-01-01',1,NULL,NULL,NULL);" << 2
        << QString("1|2026-01-01|1\n2|%1|0").arg(kToday);
    // The next number is the highest plus one, so the gaps 3 and 4 stay unused: 5 + 1 gives 6.
    QTest::newRow("numbered by the highest, 1-2-5 gives 6")
        << "INSERT INTO Orders VALUES (1,'2026-01-01',1,NULL,NULL,NULL),(2,'2026-01-01',1,NULL,NULL,NULL),"
           "(5,'2026-01-01',1,NULL,NULL,NULL);"
        << 6 << QString("1|2026-01-01|1\n2|2026-01-01|1\n5|2026-01-01|1\n6|%1|0").arg(kToday);
    // clang-format on
  }

  void orderRule() {
    QFETCH(QString, sql);
    QFETCH(int, chosen);
    QFETCH(QString, after);
    start(sql);
    BoxWatcher boxes;
    click(button("Order"));
    // In none of these cases does a message box appear.
    QVERIFY(boxes.seen.isEmpty());
    QCOMPARE(int(globals().CurOrderNum), chosen);
    QCOMPARE(orders(), after);
    auto* f = loadedWindow<FrOrder>();
    QVERIFY(f);
    QVERIFY(f->isVisible());
    QCOMPARE(testkit::named<QLabel>(f, "LabelOrderNum")->text(), QString::number(chosen));
    QVERIFY(!testkit::named<QLabel>(f, "LabelOrderDate")->text().isEmpty());
    QVERIFY(!testkit::named<QPushButton>(f, "CmdOpenOrder")->isEnabled());
    QCOMPARE(globals().SqlText,
             "SELECT * FROM CUTS WHERE ORDER_NUM = " + std::to_string(chosen) + " ORDER BY ORDER_DATE ASC");
    // Pressed again, the open order is reused and nothing is written.
    click(button("Order"));
    QCOMPARE(orders(), after);
  }

  void newOrderItemAppliesTheRuleAndShowsTheOrderWindow() {
    start("INSERT INTO Orders VALUES (3,'2026-01-01',1,NULL,NULL,NULL);");
    // The menu's first item, NewOrder, follows the same rule: order 3 is closed, so order 4 is
    // created.
    buttons()[0]->menu()->actions()[0]->trigger();
    QCOMPARE(int(globals().CurOrderNum), 4);
    QCOMPARE(orders(), QString("3|2026-01-01|1\n4|%1|0").arg(kToday));
    QVERIFY(loadedWindow<FrOrder>() && loadedWindow<FrOrder>()->isVisible());
  }

  void lastOrderNumberIsRefusedWithAMessage() {
    // 32767 is the largest signed 16-bit number, so there is no next order. A critical box is
    // shown, the table is left as it was, and no order window opens.
    start("INSERT INTO Orders VALUES (32767,'2026-01-01',1,NULL,NULL,NULL);");
    BoxWatcher boxes;
    click(button("Order"));
    QCOMPARE(boxes.seen.size(), 1);
    QCOMPARE(boxes.seen[0].icon, QMessageBox::Critical);
    QCOMPARE(orders(), QStringLiteral("32767|2026-01-01|1"));
    QVERIFY(!loadedWindow<FrOrder>());
  }

  void exitEndsTheProgram() {
    start({});
    click(button("Exit"));
    QVERIFY(programEnded());
    // Either the main window is already deleted, which leaves main_ null, or it is at least
    // hidden.
    QVERIFY(!main_ || !main_->isVisible());
  }

  // An unloaded window is deleted once events run again; a reference before then,
  // shown or hidden, MDI child or not, loads a new one instead of the one going.
  void referenceAfterUnloadLoadsANewWindow() {
    // Order 3 is open, so the click reuses it and shows its window.
    start("INSERT INTO Orders VALUES (3,'2026-01-01',0,NULL,NULL,NULL);");
    click(button("Order"));
    QPointer<FrOrder> shown = loadedWindow<FrOrder>();
    QVERIFY(shown && shown->isVisible());
    unloadWindow(shown);
    QVERIFY(!loadedWindow<FrOrder>());
    // The unloaded window still exists until its deferred delete runs. window<FrOrder>() must
    // still load a new, unshown window rather than hand back the one being deleted.
    QPointer<FrOrder> hidden = window<FrOrder>();
    QVERIFY(hidden && hidden != shown);
    unloadWindow(hidden);
    QVERIFY(!loadedWindow<FrOrder>());
    // The pending deletes of both unloaded windows are run here, before cleanup.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  void unknownTagDoesNothing() {
    start({});
    // The second button gets a tag the dispatch does not know. The click must neither end the
    // program nor close the main window.
    buttons()[1]->setData(QStringLiteral("Nothing"));
    click(buttons()[1]);
    QVERIFY(!programEnded());
    QVERIFY(QApplication::topLevelWidgets().contains(main_));
  }
};

QTEST_MAIN(TestMainWindow)
#include "test_main_window.moc"
