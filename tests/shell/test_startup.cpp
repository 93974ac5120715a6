// Start-up: the title, the Orders check on the cases a workshop meets, and the
// error reporter's boxes.
#include <sqlite3.h>

#include <QMainWindow>
#include <QtTest>
#include <chrono>
#include <thread>
#include <utility>

#include "Fixture.h"
#include "shell/DbErrorHandler.h"
#include "shell/MessageBox.h"
#include "shell/Program.h"
#include "store/Engine.h"

using namespace tarvex;
using fixture::BoxWatcher;

namespace {
const QString kOrdersColumns = QStringLiteral(
    "Number|LONG\nOrder_Date|DATE\nOpen_Close|BOOLEAN\nCustomerName|TEXT(50)\n"
    "CustomerAddress|TEXT(50)\nCustomerTel|TEXT(20)");

QString columnsOf(const QString& db, const QString& table) {
  return fixture::query(db, QStringLiteral("SELECT name, type FROM pragma_table_info('%1')").arg(table));
}
}  // namespace

class TestStartup : public QObject {
  Q_OBJECT
 private slots:
  // Qt Test calls cleanup after every test function and after every data row.
  void cleanup() {
    // Each start leaves its main window; close it between cases.
    fixture::deleteMainWindows();
  }

  // A folder whose Orders table is already complete: the start must show no box and must leave
  // both the schema and the single row exactly as they were.
  void completeDatabaseOpensTheMainWindowAndChangesNothing() {
    QTemporaryDir dir;
    const QString folder =
        fixture::makeProgramFolder(dir, "INSERT INTO Orders VALUES (1,'2026-01-02',0,'א',NULL,NULL);");
    const QString db = folder + "/Aluminium.mdb";
    // Snapshot of every schema object's SQL; the compare after the start shows that the Orders
    // check created and altered nothing.
    const QString before = fixture::query(db, "SELECT sql FROM sqlite_master ORDER BY name");
    BoxWatcher boxes;
    QWidget* w = startProgram(folder);
    QVERIFY(w);
    QVERIFY(boxes.seen.isEmpty());
    QCOMPARE(w->objectName(), QStringLiteral("MDITarv"));
    QCOMPARE(w->windowTitle(), QStringLiteral("Tarvex - גרסה: 2.1.60"));
    QVERIFY(w->isVisible());
    QVERIFY(w->isMaximized());
    QCOMPARE(fixture::query(db, "SELECT sql FROM sqlite_master ORDER BY name"), before);
    QCOMPARE(fixture::query(db, "SELECT * FROM Orders"), QStringLiteral("1|2026-01-02|0|א|NULL|NULL"));
  }

  // Dropping Orders leaves the folder without the table, so the start has to create it silently
  // rather than report an error.
  void missingOrdersTableIsCreatedWithItsSixColumnsAndIndex() {
    QTemporaryDir dir;
    const QString folder = fixture::makeProgramFolder(dir, "DROP TABLE Orders;");
    BoxWatcher boxes;
    QVERIFY(startProgram(folder));
    QVERIFY(boxes.seen.isEmpty());
    const QString db = folder + "/Aluminium.mdb";
    QCOMPARE(columnsOf(db, "Orders"), kOrdersColumns);
    // The open-or-create rule needs the first index on Number.
    auto handle = store::Database::open(db.toStdString());
    // Only the first index is checked: it must be unique and cover just Number.
    const auto idx = handle->tableDef("Orders").indexes();
    QVERIFY(!idx.empty());
    QCOMPARE(idx.front().columns, std::vector<std::string>{"Number"});
    QVERIFY(idx.front().unique);
  }

  // Orders holds only Number and Order_Date, plus one row; the start has to append the other four
  // columns after them, in kOrdersColumns order, without losing the row.
  void partialOrdersTableGetsTheMissingColumnsAppended() {
    QTemporaryDir dir;
    const QString folder =
        fixture::makeProgramFolder(dir,
                                   "DROP TABLE Orders; CREATE TABLE Orders (Number LONG, Order_Date DATE);"
                                   "CREATE UNIQUE INDEX PrimaryKey ON Orders (Number);"
                                   "INSERT INTO Orders VALUES (7, '2026-03-04');");
    BoxWatcher boxes;
    QVERIFY(startProgram(folder));
    QVERIFY(boxes.seen.isEmpty());
    const QString db = folder + "/Aluminium.mdb";
    QCOMPARE(columnsOf(db, "Orders"), kOrdersColumns);
    QCOMPARE(fixture::query(db, "SELECT Number, Order_Date FROM Orders"), QStringLiteral("7|2026-03-04"));
    // An appended Open_Close reads false: the old order counts as open.
    auto handle = store::Database::open(db.toStdString());
    // The recordset is opened on the single row (Number 7), so moveFirst lands on the old order.
    auto rs = handle->openTable("Orders");
    rs->moveFirst();
    QCOMPARE(rs->value("Open_Close").toBool(), false);
  }

  // setup names how the database file is made; number is the engine error that must appear in the
  // box text.
  void failuresAtOpenShowTheEngineErrorAndEndBeforeAnyWindow_data() {
    // clang-format off
    QTest::addColumn<QString>("setup");
    QTest::addColumn<int>("number");
    QTest::newRow("missing file") << "missing" << 3024;
    QTest::newRow("not a database") << "garbage" << 3343;
    QTest::newRow("empty file") << "empty" << 3343;
    QTest::newRow("another program's database") << "foreign" << 3343;
    // clang-format on
  }

  void failuresAtOpenShowTheEngineErrorAndEndBeforeAnyWindow() {
    QFETCH(QString, setup);
    QFETCH(int, number);
    QTemporaryDir dir;
    const QString db = dir.path() + "/Aluminium.mdb";
    // garbage fills the file with 4096 'x' bytes; empty only opens it for writing, which leaves a
    // zero-length file.
    if (setup == "garbage" || setup == "empty") {
      QFile f(db);
      QVERIFY(f.open(QIODevice::WriteOnly));
      if (setup == "garbage") f.write(QByteArray(4096, 'x'));
    }
    // foreign is a valid SQLite file that has no Orders table.
    if (setup == "foreign") fixture::execSql(db, "CREATE TABLE Customers (Id INTEGER, Name TEXT);");
    // Keeps the file's bytes (none for missing), so that the compare at the end proves the failed
    // start wrote nothing into it.
    const QByteArray before = setup == "missing" ? QByteArray() : [&] {
      QFile f(db);
      return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    BoxWatcher boxes;
    // startProgram returns null when the start fails, and programEnded must then report that the
    // program ended.
    QVERIFY(!startProgram(dir.path()));
    QVERIFY(programEnded());
    QCOMPARE(boxes.seen.size(), 1);
    QVERIFY2(boxes.seen[0].text.contains(QString::number(number)), qPrintable(boxes.seen[0].text));
    QVERIFY(!boxes.seen[0].text.contains(QStringLiteral("אין גישה לקובץ")));
    for (QWidget* w : QApplication::topLevelWidgets())
      QVERIFY(!(w->objectName() == QLatin1String("MDITarv") && w->isVisible()));
    // A missing file must still be missing: a failed start does not create it.
    QCOMPARE(QFile::exists(db), setup != "missing");
    if (setup != "missing") {  // nothing written into it
      QFile f(db);
      QVERIFY(f.open(QIODevice::ReadOnly));
      QCOMPARE(f.readAll(), before);
    }
  }

  // SQLite matches table names without regard to case, yet the case expects the check not to take
  // ORDERS as Orders: exactly one critical box and no window.
  void tableNamedInOtherCaseIsNotRecognisedAndTheEngineRefusesIt() {
    QTemporaryDir dir;
    const QString folder = fixture::makeProgramFolder(
        dir, "DROP TABLE Orders; CREATE TABLE ORDERS (Number LONG); CREATE UNIQUE INDEX PK ON ORDERS (Number);");
    BoxWatcher boxes;
    QVERIFY(!startProgram(folder));
    QCOMPARE(boxes.seen.size(), 1);
    QCOMPARE(boxes.seen[0].icon, QMessageBox::Critical);
  }

  // Another program keeps the file open in WAL: the start waits for it up to the busy
  // timeout and sets the file back to DELETE; past that it says so and goes on in WAL.
  void walFileKeptOpenByAnotherProgram_data() {
    QTest::addColumn<int>("busyTimeoutMs");
    QTest::addColumn<bool>("told");  // the other program closes the file only after the start
    QTest::newRow("closed within the wait") << 10000 << false;
    QTest::newRow("kept open past it") << 300 << true;
  }
  // other keeps a WAL-mode connection open. In the first row the thread closes it after 300 ms,
  // well inside the 10000 ms timeout, so the start completes and the file reads delete. In the
  // second row it stays open until after the start, past the 300 ms timeout, so one 3260 box shows
  // and the file stays wal.
  void walFileKeptOpenByAnotherProgram() {
    QFETCH(int, busyTimeoutMs);
    QFETCH(bool, told);
    QTemporaryDir dir;
    const QString folder =
        fixture::makeProgramFolder(dir, "INSERT INTO Orders VALUES (1,'2026-01-02',0,NULL,NULL,NULL);");
    const std::string db = (folder + "/Aluminium.mdb").toStdString();
    sqlite3* other = nullptr;
    QCOMPARE(sqlite3_open(db.c_str(), &other), SQLITE_OK);
    QCOMPARE(sqlite3_exec(other, "PRAGMA journal_mode=WAL; SELECT count(*) FROM Orders;", nullptr, nullptr, nullptr),
             SQLITE_OK);
    // Captures other by reference; std::exchange nulls it, so the later close runs only when this
    // thread left the connection open.
    std::thread closing([&] {
      if (told) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      sqlite3_close(std::exchange(other, nullptr));
    });
    // The busy timeout is static engine state; it is set back to 10000 right after the start so
    // that later cases do not inherit 300.
    store::Database::setBusyTimeout(busyTimeoutMs);
    BoxWatcher boxes;
    QWidget* w = startProgram(folder);
    store::Database::setBusyTimeout(10000);
    // Joined before other is read, so the thread's write to it is seen.
    closing.join();
    if (other) sqlite3_close(other);
    QVERIFY(w && w->isVisible());
    QCOMPARE(boxes.seen.size(), told ? 1 : 0);
    if (told) {
      QVERIFY2(boxes.seen[0].text.startsWith(QStringLiteral("שגיאה מספר: (3260)")), qPrintable(boxes.seen[0].text));
      QVERIFY(boxes.seen[0].text.contains(QStringLiteral("WAL")));
    }
    // The mode as the file keeps it, read without setting it back.
    sqlite3* look = nullptr;
    QCOMPARE(sqlite3_open(db.c_str(), &look), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(look, "PRAGMA journal_mode", -1, &st, nullptr);
    QCOMPARE(sqlite3_step(st), SQLITE_ROW);
    const QString mode = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    sqlite3_close(look);
    QCOMPARE(mode, told ? QStringLiteral("wal") : QStringLiteral("delete"));
  }

  // lines is the number of newline-separated lines in the box text (0 means no box), buttons is
  // the StandardButtons mask and ends says whether the handler throws ProgramEndedByReporter.
  void reporterBoxes_data() {
    // clang-format off
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("lines");  // 0 = no box
    QTest::addColumn<int>("buttons");
    QTest::addColumn<bool>("ends");
    QTest::newRow("0") << 0 << 0 << 0 << false;
    QTest::newRow("32755") << 32755 << 0 << 0 << false;
    QTest::newRow("3044") << 3044 << 6 << int(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel) << false;
    QTest::newRow("3261") << 3261 << 3 << int(QMessageBox::Ok) << true;
    QTest::newRow("9") << 9 << 1 << int(QMessageBox::Ok) << false;
    // clang-format on
  }

  void reporterBoxes() {
    QFETCH(int, number);
    QFETCH(int, lines);
    QFETCH(int, buttons);
    QFETCH(bool, ends);
    // Built with Cancel; the 3044 row, whose box offers Yes, No and Cancel, expects the program
    // not to end.
    BoxWatcher boxes(QMessageBox::Cancel);
    bool ended = false;
    try {
      // The handler ends the program by throwing ProgramEndedByReporter, which is caught here; any
      // other outcome leaves ended false.
      DbErrorHandler(number, QStringLiteral("תאור"), QDir::tempPath());
    } catch (const ProgramEndedByReporter&) {
      ended = true;
    }
    QCOMPARE(ended, ends);
    QCOMPARE(boxes.seen.size(), lines ? 1 : 0);
    // Rows 0 and 32755 stop here, once it is checked that they showed no box.
    if (!lines) return;
    const auto& box = boxes.seen[0];
    QCOMPARE(box.title, QStringLiteral("שגיאה"));
    QCOMPARE(int(box.buttons), buttons);
    QCOMPARE(box.icon, QMessageBox::Critical);
    QCOMPARE(box.direction, Qt::RightToLeft);
    const QStringList shown = box.text.split('\n');
    QCOMPARE(shown.size(), lines);
    // Each box's first line carries the number and the description; for example, row 9 shows this
    // line alone.
    QCOMPARE(shown[0], QStringLiteral("שגיאה מספר: (%1) - תאור: תאור").arg(number));
  }
};

// QTEST_MAIN builds the application object and runs every private slot. The moc include is needed
// because a Q_OBJECT class is declared inside this .cpp file.
QTEST_MAIN(TestStartup)
#include "test_startup.moc"
