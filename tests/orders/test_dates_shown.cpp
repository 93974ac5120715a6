// The dates and the time the windows show: the status bar, the order window,
// the line preview and the order report's header. CTest runs this program in
// the C locale and again in Hebrew (he_IL.UTF-8); the dates read dd/MM/yyyy in
// both, the time follows the locale.
#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QtTest>
#include <clocale>

#include "../shell/Fixture.h"
#include "orders/DataReport1.h"
#include "orders/FormView.h"
#include "orders/FrOrder.h"
#include "shell/DBGrid.h"
#include "shell/MDITarv.h"
#include "shell/Program.h"
#include "shell/Windows.h"
#include "support/FindControl.h"
#include "support/PinnedClock.h"

using namespace tarvex;

namespace {

bool startedInHebrew() { return qEnvironmentVariable("LC_ALL").startsWith(QLatin1String("he_IL")); }

QString statusPanel(const QWidget* main, const char* name) {
  return testkit::named<QLabel>(main, QStringLiteral("StatusBar1_%1").arg(QLatin1String(name)))->text();
}

// Clicks `button`, which shows the line preview and waits in it, and returns
// the date the preview showed before closing it.
QString previewDateAfterClicking(QPushButton* button) {
  QString shown;
  QTimer poll;
  poll.setInterval(10);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* view = qobject_cast<FormView*>(QApplication::activeModalWidget());
    if (!view) return;
    poll.stop();
    shown = testkit::named<QLabel>(view, "LabelDate")->text();
    testkit::named<QPushButton>(view, "CmdClose")->click();
  });
  poll.start();
  QTest::mouseClick(button, Qt::LeftButton);
  return shown;
}

}  // namespace

class TestDatesShown : public QObject {
  Q_OBJECT
  std::unique_ptr<QTemporaryDir> dir_;
  QPointer<MDITarv> main_;

  // The program on a new file whose open order 5, dated orderDate, has one line.
  void start(const QString& orderDate) {
    dir_ = std::make_unique<QTemporaryDir>();
    const QString folder = fixture::makeProgramFolder(
        *dir_, QStringLiteral("INSERT INTO Orders VALUES (5, '%1', 0, 'לקוח', NULL, NULL);"
                              "INSERT INTO Cuts (Num, Name, MyWidth, MYHeight, Kind, Order_Num, Order_Date)"
                              " VALUES (1, 'סדרה', 100, 120, 'אור', 5, '%1');")
                   .arg(orderDate));
    main_ = qobject_cast<MDITarv*>(startProgram(folder));
    QVERIFY(main_);
  }

 private slots:
  // Started in Hebrew, the program runs in Hebrew: Qt and the C library both.
  void initTestCase() {
    if (!startedInHebrew()) return;
    QCOMPARE(QLocale::system().language(), QLocale::Hebrew);
    QVERIFY2(QByteArray(std::setlocale(LC_ALL, nullptr)).startsWith("he_IL"),
             "the he_IL.UTF-8 locale is missing: scripts/install-deps generates it");
  }

  void cleanup() {
    unloadAllWindows();
    delete main_.data();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  void datesShown_data() {
    QTest::addColumn<QString>("orderDate");  // as stored
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QTime>("time");
    QTest::addColumn<QString>("orderText");
    QTest::addColumn<QString>("todayText");
    QTest::addColumn<QString>("timeInC");
    QTest::addColumn<QString>("timeInHebrew");
    // clang-format off
    QTest::newRow("an older order, in the morning")
        << "2029-02-03" << QDate(2031, 3, 7) << QTime(9, 5, 30)
        << "03/02/2029" << "07/03/2031" << "09:05:30" << "9:05";
    QTest::newRow("today's order, a second before midnight")
        << "2030-12-31" << QDate(2030, 12, 31) << QTime(23, 59, 59)
        << "31/12/2030" << "31/12/2030" << "23:59:59" << "23:59";
    // clang-format on
  }

  void datesShown() {
    QFETCH(QString, orderDate);
    QFETCH(QDate, today);
    QFETCH(QTime, time);
    QFETCH(QString, orderText);
    QFETCH(QString, todayText);
    QFETCH(QString, timeInC);
    QFETCH(QString, timeInHebrew);
    testkit::PinnedClock clock({{today.year(), today.month(), today.day()}, time.hour(), time.minute(), time.second()});
    start(orderDate);
    fixture::BoxWatcher boxes;

    // The status bar: today and the time.
    QCOMPARE(statusPanel(main_, "Panel1"), todayText);
    QCOMPARE(statusPanel(main_, "Panel3"), startedInHebrew() ? timeInHebrew : timeInC);

    // The order window: the order's own date.
    QAction* orders = main_->findChild<QAction*>(QStringLiteral("Toolbar1_Button1"));
    QTest::mouseClick(main_->findChild<QToolBar*>("Toolbar1")->widgetForAction(orders), Qt::LeftButton);
    FrOrder* w = loadedWindow<FrOrder>();
    QVERIFY(w);
    QTRY_VERIFY(w->isVisible());
    QCOMPARE(testkit::named<QLabel>(w, "LabelOrderDate")->text(), orderText);

    // The line preview of the stored line: today.
    QTRY_COMPARE(testkit::named<DBGrid>(w, "DBGrid1")->view()->currentIndex().row(), 0);
    QCOMPARE(previewDateAfterClicking(testkit::named<QPushButton>(w, "CmdView")), todayText);
    QTRY_VERIFY(!loadedWindow<FormView>());

    // The report's header repeats the order window's date.
    QTest::mouseClick(testkit::named<QPushButton>(w, "CmdPrint"), Qt::LeftButton);
    DataReport1* report = loadedWindow<DataReport1>();
    QVERIFY(report);
    QTRY_VERIFY(report->isVisible());
    QCOMPARE(report->report().item("LabelDate")->caption, orderText);
    QVERIFY(boxes.seen.isEmpty());
  }

  // Nothing pinned, the status bar shows the machine's own day.
  void realClockWhenNothingIsPinned() {
    const QString before = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    start(QStringLiteral("2029-02-03"));
    const QString after = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    const QString shown = statusPanel(main_, "Panel1");
    QVERIFY2(shown == before || shown == after, qPrintable(shown + " between " + before + " and " + after));
  }
};

QTEST_MAIN(TestDatesShown)
#include "test_dates_shown.moc"
