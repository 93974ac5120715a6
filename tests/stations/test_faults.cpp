// Faults met by a station, driven through the whole program: the file locked by
// another station at start-up and later, a read-only file, the file gone or
// spoilt while the program runs, a disk that fills during an add. Each gives the
// engine's message; where the program ends it ends cleanly; nothing stored is lost.
#include <sched.h>
#include <sys/mount.h>

#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>
#include <cerrno>
#include <cstring>
#include <memory>

#include "../shell/Fixture.h"
#include "ProgramDriver.h"
#include "shell/Program.h"
#include "store/Engine.h"

using namespace tarvex;
using fixture::BoxWatcher;

namespace {

const char* const kSetup =
    "INSERT INTO Orders VALUES (1, '2024-05-01', 0, 'דני כהן', 'רחוב הרצל 1', '03-5551234');"
    "INSERT INTO Cuts (Num, Name, MyWidth, MYHeight, Kind, Order_Num, Order_Date) VALUES"
    " (1, 'סדרה 1', 120, 100, 'אור', 1, '2024-05-01'), (2, 'סדרה 1', 80, 60, 'אור', 1, '2024-05-01');"
    "INSERT INTO Serials (Name, Mashkof_W, Mashkof_H, Kanaf_W, Kanaf_H, Glass_W, Glass_H, Reshet_W, Reshet_H,"
    " Nativ_Num, Kanaf_Num) VALUES ('סדרה 1', -0.5, -0.5, 2.5, -6.5, -15, -14.25, 1.5, -7, 2, 2);"
    "INSERT INTO MashkofKind (Name) VALUES ('רגיל'); INSERT INTO MashkofColor (Name) VALUES ('לבן');";

// Everything the program stores, as text: what must not change when a step fails.
QString stored(const QString& db) {
  return fixture::query(db, "SELECT * FROM Orders") + "\n" + fixture::query(db, "SELECT * FROM Cuts ORDER BY rowid");
}

int lines(const QString& db) { return fixture::query(db, "SELECT COUNT(*) FROM Cuts").toInt(); }

// The number shown by the engine's message box, "שגיאה מספר: (n) - תאור: ...".
bool showsEngineError(const fixture::SeenBox& box, int number) {
  return box.text.startsWith(QStringLiteral("שגיאה מספר: (%1) - תאור: ").arg(number)) &&
         box.icon == QMessageBox::Critical;
}

}  // namespace

class TestFaults : public QObject {
  Q_OBJECT

  std::unique_ptr<QTemporaryDir> dir;
  QString folder, db;
  QString noMounts;  // why this process cannot mount, empty when it can
  QStringList mounts;

  bool mount(const QString& source, const QString& target, const char* type, unsigned long flags,
             const char* options = nullptr) {
    if (::mount(source.toUtf8().constData(), target.toUtf8().constData(), type, flags, options) != 0) {
      qWarning("mount %s: %s", qPrintable(target), std::strerror(errno));
      return false;
    }
    mounts.prepend(target);
    return true;
  }

  // Starts the program, presses "הזמנות" and picks the first series.
  void openOrderWithSeries(const QString& programFolder) {
    QVERIFY(startProgram(programFolder));
    QVERIFY(driver::press("Order"));
    QVERIFY(driver::window("FrOrder"));
    QVERIFY(driver::pickSeries(0));
    driver::typeOpening("120", "100");
    QVERIFY(QTest::qWaitForWindowExposed(driver::window("FrOrder")));
    QTest::qWait(50);  // the windows are drawn, their lists read
  }

 private slots:
  void initTestCase() {
    // Mounts made here (read-only views, a small disk) stay inside this process.
    if (::unshare(CLONE_NEWNS) != 0)
      noMounts = QStringLiteral("no mount namespace: %1").arg(std::strerror(errno));
    else if (::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
      noMounts = QStringLiteral("mounts not private: %1").arg(std::strerror(errno));
  }

  void init() {
    dir = std::make_unique<QTemporaryDir>();
    folder = fixture::makeProgramFolder(*dir, QString::fromUtf8(kSetup));
    db = folder + "/Aluminium.mdb";
    store::Database::setBusyTimeout(300);  // another station's lock is given up on quickly
  }

  void cleanup() {
    driver::endAndClear();
    for (const QString& m : mounts) ::umount2(m.toUtf8().constData(), MNT_DETACH);
    mounts.clear();
    store::Database::setBusyTimeout(10000);
  }

  // At start-up: a file locked against every station ends the program with the
  // engine's message before the main window; one locked only against writers starts.
  void lockedAtStartUp_data() {
    // clang-format off
    QTest::addColumn<QString>("lock");
    QTest::addColumn<bool>("starts");
    QTest::newRow("locked") << "lock" << false;
    QTest::newRow("write-locked") << "write" << true;
    // clang-format on
  }
  void lockedAtStartUp() {
    QFETCH(QString, lock);
    QFETCH(bool, starts);
    const QString before = stored(db);
    driver::Locker other(lock, db);
    QVERIFY(other.locked());
    BoxWatcher boxes;
    QCOMPARE(startProgram(folder) != nullptr, starts);
    QCOMPARE(programEnded(), !starts);
    QCOMPARE(driver::mainWindow() != nullptr, starts);
    if (!starts) {
      QCOMPARE(boxes.seen.size(), 1);
      QVERIFY2(showsEngineError(boxes.seen[0], store::err::DatabaseLocked), qPrintable(boxes.seen[0].text));
    } else {
      QVERIFY(boxes.seen.isEmpty());
    }
    other.release();
    QCOMPARE(stored(db), before);
  }

  // Later: a step that meets another station's lock past the busy timeout shows the
  // engine's message. An add that cannot write is refused and the window stays;
  // a lock on reading, or a save that fails, ends the program. Nothing is lost,
  // and once the lock goes the add goes through.
  void lockedDuringAStep_data() {
    // clang-format off
    QTest::addColumn<QString>("lock");
    QTest::addColumn<QString>("step");
    QTest::addColumn<int>("number");
    QTest::addColumn<bool>("ends");
    QTest::newRow("orders pressed, file locked") << "lock" << "order" << 3261 << true;
    QTest::newRow("line added, write-locked") << "write" << "add" << 3260 << false;
    QTest::newRow("line added, file locked") << "lock" << "add" << 3261 << true;
    QTest::newRow("order closed, write-locked") << "write" << "close" << 3260 << true;
    // clang-format on
  }
  void lockedDuringAStep() {
    QFETCH(QString, lock);
    QFETCH(QString, step);
    QFETCH(int, number);
    QFETCH(bool, ends);
    openOrderWithSeries(folder);
    const QString before = stored(db);
    {
      driver::Locker other(lock, db);
      QVERIFY(other.locked());
      BoxWatcher boxes(QMessageBox::Yes);
      if (step == "order") QVERIFY(driver::press("Order"));
      if (step == "add") QVERIFY(driver::click(driver::window("FrOrder"), "CmdAdd"));
      if (step == "close") QVERIFY(driver::click(driver::window("FrOrder"), "CmdCloseOrder"));
      QVERIFY(!boxes.seen.isEmpty());
      QVERIFY2(showsEngineError(boxes.seen.last(), number), qPrintable(boxes.seen.last().text));
      QCOMPARE(programEnded(), ends);
      QCOMPARE(driver::mainWindow() == nullptr, ends);
    }
    QCOMPARE(stored(db), before);
    if (ends) return;
    BoxWatcher boxes;
    QVERIFY(driver::click(driver::window("FrOrder"), "CmdAdd"));
    QVERIFY(boxes.seen.isEmpty());
    QCOMPARE(lines(db), 3);
  }

  // A long lock while the user scrolls the order's lines to rows not yet read: the
  // list gives up on reading after the first wait instead of waiting once for every
  // cell it draws (with the real timeout of 10 s that froze the window for minutes).
  void longLockWhileScrollingWaitsOnce() {
    std::string more;
    for (int n = 3; n <= 300; ++n)
      more += "INSERT INTO Cuts (Num, Name, MyWidth, MYHeight, Kind, Order_Num, Order_Date) VALUES (" +
              std::to_string(n) + ", 'סדרה 1', " + std::to_string(n) + ", 100, 'אור', 1, '2024-05-01');";
    fixture::execSql(db, QString::fromStdString(more));
    openOrderWithSeries(folder);
    auto* lines = driver::control<tarvex::DataSource>(driver::window("FrOrder"), "DataAllCuts");
    auto* view = driver::control(driver::window("FrOrder"), "DBGrid1")->findChild<QTableView*>();
    QVERIFY(lines && view);
    {
      driver::Locker other("lock", db);
      QVERIFY(other.locked());
      const long long before = lines->rowsRead();
      view->scrollToBottom();
      QTest::qWait(100);
      QVERIFY(lines->rowsRead() - before <= 1);
      QVERIFY(!programEnded());
    }
    // With the lock gone the next step reads the list again, every row shown.
    fixture::BoxWatcher boxes;
    QVERIFY(driver::click(driver::window("FrOrder"), "CmdAdd"));
    QVERIFY(boxes.seen.isEmpty());
    QTest::qWait(300);  // the list moves to its last line
    const QModelIndex last = view->model()->index(299, 0);
    QVERIFY(!view->model()->data(last).toString().isEmpty());
  }

  // A read-only file (a read-only view of the folder): the start-up check cannot
  // change the table and says so, the program starts and reads; a line cannot be
  // added (the engine's message, the window stays); closing the order ends it.
  void readOnlyFile() {
    if (!noMounts.isEmpty()) QSKIP(qPrintable(noMounts));
    const QString view = dir->path() + "/readonly";
    QVERIFY(QDir().mkdir(view));
    if (!mount(folder, view, nullptr, MS_BIND) || !mount(QString(), view, nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY))
      QSKIP("a read-only bind mount is refused here");
    const QString before = stored(db);

    BoxWatcher boxes(QMessageBox::Yes);
    openOrderWithSeries(view);
    QCOMPARE(boxes.seen.size(), 6);  // once for each column the check guarantees
    for (const auto& box : boxes.seen) QVERIFY(box.text.startsWith(QStringLiteral("TableDef not Updatable!")));
    QCOMPARE(driver::control<QLabel>(driver::window("FrOrder"), "LabelOrderNum")->text(), QStringLiteral("1"));

    QVERIFY(driver::click(driver::window("FrOrder"), "CmdAdd"));
    QCOMPARE(boxes.seen.size(), 7);
    QVERIFY2(showsEngineError(boxes.seen.last(), store::err::NotUpdatable), qPrintable(boxes.seen.last().text));
    QVERIFY(!programEnded());

    QVERIFY(driver::click(driver::window("FrOrder"), "CmdCloseOrder"));
    QVERIFY2(showsEngineError(boxes.seen.last(), store::err::NotUpdatable), qPrintable(boxes.seen.last().text));
    QVERIFY(programEnded());
    QCOMPARE(stored(db), before);
  }

  // The file taken away or spoilt while the program runs: the next step that opens
  // it shows the engine's error and ends the program.
  void fileGoneOrSpoiltWhileRunning_data() {
    // clang-format off
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("step");
    QTest::addColumn<int>("number");
    QTest::newRow("missing, orders pressed") << "missing" << "order" << 3024;
    QTest::newRow("missing, line added") << "missing" << "add" << 3024;
    QTest::newRow("not a database, orders pressed") << "garbage" << "order" << 3343;
    QTest::newRow("not a database, line added") << "garbage" << "add" << 3343;
    // clang-format on
  }
  void fileGoneOrSpoiltWhileRunning() {
    QFETCH(QString, fault);
    QFETCH(QString, step);
    QFETCH(int, number);
    openOrderWithSeries(folder);
    if (fault == "missing") {
      QVERIFY(QFile::rename(db, db + ".away"));
    } else {
      QFile f(db);
      QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
      f.write(QByteArray(8192, 'x'));
    }
    BoxWatcher boxes;
    if (step == "order") QVERIFY(driver::press("Order"));
    if (step == "add") QVERIFY(driver::click(driver::window("FrOrder"), "CmdAdd"));
    QCOMPARE(boxes.seen.size(), 1);
    QVERIFY2(showsEngineError(boxes.seen[0], number), qPrintable(boxes.seen[0].text));
    QVERIFY(programEnded());
    QVERIFY(!driver::mainWindow());
  }

  // Orders spoilt by another tool: the newest order's number cannot be carried
  // (Null, or outside 1..32767). "הזמנות" refuses it with one message, opens
  // nothing, writes nothing and the program goes on.
  void newestOrderNumberOutsideTheRange_data() {
    // clang-format off
    QTest::addColumn<QString>("number");
    QTest::addColumn<int>("closed");
    QTest::addColumn<QString>("shown");
    QTest::newRow("open 40000") << "40000" << 0 << QStringLiteral("מספר ההזמנה 40000 ");
    QTest::newRow("closed 40000") << "40000" << 1 << QStringLiteral("מספר ההזמנה 40000 ");
    QTest::newRow("open, no number") << "NULL" << 0 << QStringLiteral("הזמנה ללא מספר");
    QTest::newRow("closed 0") << "0" << 1 << QStringLiteral("מספר ההזמנה 0 ");
    // clang-format on
  }
  void newestOrderNumberOutsideTheRange() {
    QFETCH(QString, number);
    QFETCH(int, closed);
    QFETCH(QString, shown);
    fixture::execSql(db, QStringLiteral("DELETE FROM Orders; INSERT INTO Orders (Number, Order_Date, Open_Close) "
                                        "VALUES (%1, '2024-05-01', %2);")
                             .arg(number)
                             .arg(closed));
    QVERIFY(startProgram(folder));
    const QString before = stored(db);
    BoxWatcher boxes;
    QVERIFY(driver::press("Order"));
    QCOMPARE(boxes.seen.size(), 1);
    QVERIFY2(boxes.seen[0].text.contains(shown) && boxes.seen[0].text.contains(QStringLiteral("בין 1 ל-32767")),
             qPrintable(boxes.seen[0].text));
    QCOMPARE(boxes.seen[0].icon, QMessageBox::Critical);
    QVERIFY(!programEnded());
    QVERIFY(!driver::window("FrOrder"));
    QCOMPARE(stored(db), before);
  }

  // A Serials table without an index: "הוסף להזמנה" cannot find the series by
  // its key. A message names the step, nothing is stored, the program goes on.
  void addWithSerialsWithoutIndex() {
    fixture::execSql(db,
                     "DROP TABLE Serials; CREATE TABLE Serials (AutoNum LONG, Name TEXT(50), Mashkof_W DOUBLE,"
                     " Mashkof_H DOUBLE, Kanaf_W DOUBLE, Kanaf_H DOUBLE, Glass_W DOUBLE, Glass_H DOUBLE,"
                     " Reshet_W DOUBLE, Reshet_H DOUBLE, Nativ_Num LONG, Kanaf_Num LONG, Rem TEXT(50), Sign TEXT(50),"
                     " Kind TEXT(50));"
                     "INSERT INTO Serials VALUES (1, 'סדרה 1', -0.5, -0.5, 2.5, -6.5, -15, -14.25, 1.5, -7, 2, 2,"
                     " NULL, NULL, NULL);");
    openOrderWithSeries(folder);
    const QString before = stored(db);
    BoxWatcher boxes;
    QTest::mouseClick(driver::control<QPushButton>(driver::window("FrOrder"), "CmdAdd"), Qt::LeftButton);
    QCOMPARE(boxes.seen.size(), 1);
    QVERIFY2(boxes.seen[0].text.contains(QStringLiteral("הוסף להזמנה")), qPrintable(boxes.seen[0].text));
    QVERIFY2(boxes.seen[0].text.contains(QStringLiteral("לטבלה 'Serials' אין אינדקס")), qPrintable(boxes.seen[0].text));
    QVERIFY(!programEnded());
    QVERIFY(driver::window("FrOrder"));
    QCOMPARE(stored(db), before);
  }

  // A disk that fills during an add (a small disk of its own): the engine's
  // disk-full message, no part of the line stored, the window stays; with room
  // again the same add goes through.
  void diskFullDuringAnAdd() {
    if (!noMounts.isEmpty()) QSKIP(qPrintable(noMounts));
    const QString disk = dir->path() + "/disk";
    QVERIFY(QDir().mkdir(disk));
    if (!mount("tarvex-test", disk, "tmpfs", 0, "size=1m")) QSKIP("a small tmpfs cannot be mounted here");
    QVERIFY(QFile::copy(db, disk + "/Aluminium.mdb"));
    const QString full = disk + "/Aluminium.mdb";
    openOrderWithSeries(disk);
    const QString before = stored(full);

    QFile filler(disk + "/filler");
    QVERIFY(filler.open(QIODevice::WriteOnly));
    const QByteArray block(4096, 'f');
    while (filler.write(block) == block.size() && filler.flush()) {
    }
    filler.close();

    BoxWatcher boxes;
    QVERIFY(driver::click(driver::window("FrOrder"), "CmdAdd"));
    QCOMPARE(boxes.seen.size(), 1);
    QVERIFY2(showsEngineError(boxes.seen[0], store::err::DiskFull), qPrintable(boxes.seen[0].text));
    QVERIFY(!programEnded());
    QCOMPARE(stored(full), before);
    QCOMPARE(fixture::query(full, "PRAGMA integrity_check"), QStringLiteral("ok"));

    QVERIFY(QFile::remove(disk + "/filler"));
    QVERIFY(driver::click(driver::window("FrOrder"), "CmdAdd"));
    QCOMPARE(boxes.seen.size(), 1);
    QCOMPARE(lines(full), 3);
    QCOMPARE(fixture::query(full, "PRAGMA integrity_check"), QStringLiteral("ok"));
  }
};

QTEST_MAIN(TestFaults)
#include "test_faults.moc"
