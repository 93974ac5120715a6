// The road of one order through the real windows: the toolbar's "הזמנות",
// the customer, a plain, a monoblock and a door line picked in the series
// picker and added, a line deleted, the order closed with its report, and the
// next order opened.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QtTest>

#include "../shell/Fixture.h"
#include "orders/FormSelectSerial.h"
#include "orders/FrOrder.h"
#include "shell/DBGrid.h"
#include "shell/DataSource.h"
#include "shell/MDITarv.h"
#include "shell/Program.h"
#include "shell/Windows.h"
#include "store/Globals.h"
#include "support/FindControl.h"
#include "support/PinnedClock.h"

using namespace tarvex;
using fixture::BoxWatcher;

namespace {

// Types text into the focused widget one character at a time (Hebrew too).
void typeText(QWidget* w, const QString& text) {
  // Each character goes out as one key click with Qt::Key_unknown and the character as its text,
  // so the widget gets text and not key codes; Enter, Down and other moving keys are sent with
  // QTest::keyClick instead.
  for (QChar ch : text) QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(ch), Qt::NoModifier);
}

// Read through a function so that QTRY_COMPARE asks for the focus widget again on every poll.
QWidget* focused() { return QApplication::focusWidget(); }

}  // namespace

// Drives one test slot through the program's own windows, from the toolbar to the report; the
// started main window and every loaded window are torn down in cleanup.
class TestOrderRoad : public QObject {
  Q_OBJECT
  testkit::PinnedClock clock_;
  // Holds the program folder made for the test and the exported report PDF, and is removed with
  // the test object.
  QTemporaryDir dir_;
  // Path of the database file inside that folder, set once the folder exists; q() reads it.
  QString db_;
  // A QPointer reads null if the main window is destroyed elsewhere, and deleting null in cleanup
  // does nothing.
  QPointer<MDITarv> main_;

  // Returns the query result as text, with columns joined by '|' and rows by newlines, as the
  // expected strings below show.
  QString q(const QString& sql) { return fixture::query(db_, sql); }

  // Scans the actions whose object name starts with Toolbar1_Button and compares each action's
  // data with the tag; the first match is returned, and null when none matches.
  QAction* toolbar(const QString& tag) {
    for (QAction* a : main_->findChildren<QAction*>(QRegularExpression("^Toolbar1_Button")))
      if (a->data().toString() == tag) return a;
    return nullptr;
  }

  // Opens the picker from the order window and picks the row named `series`.
  FormSelectSerial* openPicker(FrOrder* w, const QString& series) {
    // The picker is looked up only after this click, so a click that opens nothing gives null.
    QTest::mouseClick(testkit::named<QPushButton>(w, "CmdPicSerial"), Qt::LeftButton);
    FormSelectSerial* p = loadedWindow<FormSelectSerial>();
    // Null makes the caller's QVERIFY fail rather than work on a hidden or absent picker.
    if (!p || !p->isVisible()) return nullptr;
    QAbstractItemModel* m = testkit::named<DBGrid>(p, "DBGrid1")->view()->model();
    // Column 2 holds the series name; each matching row moves the data source, so the last match
    // stays current, and with no match the picker keeps the row it had.
    for (int r = 0; r < m->rowCount(); ++r)
      if (m->data(m->index(r, 2)).toString() == series) testkit::named<DataSource>(p, "DataSerials")->moveTo(r);
    return p;
  }

  // Types width and height into the focused width box, moving on with Enter.
  void typeOpening(FrOrder* w, const QString& width, const QString& hundredths, const QString& height) {
    // The focus must already be on TextNum_0; each Enter moves it one box on, and QTRY waits for
    // the move rather than checking once.
    QTRY_COMPARE(focused(), static_cast<QWidget*>(testkit::named<QLineEdit>(w, "TextNum_0")));
    typeText(testkit::named<QLineEdit>(w, "TextNum_0"), width);
    QTest::keyClick(testkit::named<QLineEdit>(w, "TextNum_0"), Qt::Key_Return);
    QTRY_COMPARE(focused(), static_cast<QWidget*>(testkit::named<QLineEdit>(w, "TextNum_1")));
    // The second box takes the hundredths of the width: typing 5 leaves 50 in it, so 120 and 5
    // make a width of 120.5, as the first line stores.
    typeText(testkit::named<QLineEdit>(w, "TextNum_1"), hundredths);
    QTest::keyClick(testkit::named<QLineEdit>(w, "TextNum_1"), Qt::Key_Return);
    QTRY_COMPARE(focused(), static_cast<QWidget*>(testkit::named<QLineEdit>(w, "TextNum_2")));
    typeText(testkit::named<QLineEdit>(w, "TextNum_2"), height);
    // From the height box Down moves to TextNum_3, whose Enter then sends the focus to CmdAdd; the
    // last QTRY checks that it got there.
    QTest::keyClick(testkit::named<QLineEdit>(w, "TextNum_2"), Qt::Key_Down);
    QTest::keyClick(testkit::named<QLineEdit>(w, "TextNum_3"), Qt::Key_Return);
    QTRY_COMPARE(focused(), static_cast<QWidget*>(testkit::named<QPushButton>(w, "CmdAdd")));
  }

 private slots:
  // Windows are unloaded before the main window is deleted.
  void cleanup() {
    unloadAllWindows();
    delete main_.data();
  }

  void oneOrderFromToolbarToReport() {
    // Order 4 is the only order, stored with Open_Close 1; the two series share every offset and
    // differ only in Nativ_Num and Sign, and each kind and colour table has one row, which the
    // first line stores.
    const QString folder = fixture::makeProgramFolder(
        dir_,
        "INSERT INTO Orders VALUES (4, '2024-01-10', 1, 'קודם', NULL, NULL);"
        "INSERT INTO Serials (Name, Mashkof_W, Mashkof_H, Kanaf_W, Kanaf_H, Glass_W, Glass_H, Reshet_W, Reshet_H,"
        " Nativ_Num, Kanaf_Num, Sign) VALUES"
        " ('סדרה 7000', 0, 0, 3, -5, -10, -15, 1, -6, 2, 2, NULL),"
        " ('דלת 9000', 0, 0, 3, -5, -10, -15, 1, -6, 1, 2, 'd2000');"
        "INSERT INTO MashkofKind (Name) VALUES ('אלומיניום'); INSERT INTO KanafKind (Name) VALUES ('הזזה');"
        "INSERT INTO GlassKind (Name) VALUES ('שקוף'); INSERT INTO ReshetKind (Name) VALUES ('נגללת');"
        "INSERT INTO MashkofColor (Name) VALUES ('לבן'); INSERT INTO KanafColor (Name) VALUES ('לבן');"
        "INSERT INTO GlassColor (Name) VALUES ('ברונזה'); INSERT INTO ReshetColor (Name) VALUES ('אפור');");
    db_ = folder + "/Aluminium.mdb";
    main_ = qobject_cast<MDITarv*>(startProgram(folder));
    QVERIFY(main_);
    // Answers every message box with Yes and records each in seen, so counting seen shows which
    // steps asked a question.
    BoxWatcher boxes(QMessageBox::Yes);

    // "הזמנות": the newest order is closed, so order 5 opens.
    toolbar("Order")->trigger();
    FrOrder* w = loadedWindow<FrOrder>();
    QVERIFY(w);
    QTRY_VERIFY(w->isVisible());
    // 5 is one past order 4, the newest in the fixture.
    QCOMPARE(testkit::named<QLabel>(w, "LabelOrderNum")->text(), QStringLiteral("5"));
    // The date comes from no fixture row; the label shows it day/month/year while Orders stores it
    // year-month-day.
    QCOMPARE(testkit::named<QLabel>(w, "LabelOrderDate")->text(), QStringLiteral("07/03/2031"));
    QCOMPARE(q("SELECT Number, Order_Date, Open_Close FROM Orders WHERE Number = 5"), QStringLiteral("5|2031-03-07|0"));
    QVERIFY(!testkit::named<QPushButton>(w, "CmdOpenOrder")->isEnabled());
    // The main window is made active so that setFocus and the typed keys reach the order window's
    // boxes.
    QApplication::setActiveWindow(main_);
    QVERIFY(QTest::qWaitForWindowActive(main_));

    // The name is only typed here; it is found in Orders after the first line is added.
    testkit::named<QLineEdit>(w, "TextCustomerName")->setFocus();
    typeText(testkit::named<QLineEdit>(w, "TextCustomerName"), QStringLiteral("משה לוי"));

    // A plain line of 120.50 x 100.
    QVERIFY(openPicker(w, QStringLiteral("סדרה 7000")));
    QTest::mouseClick(testkit::named<QPushButton>(loadedWindow<FormSelectSerial>(), "CmdPic"), Qt::LeftButton);
    QTRY_VERIFY(!loadedWindow<FormSelectSerial>());
    QCOMPARE(testkit::named<QLabel>(w, "LabelSerial")->text(), QStringLiteral("סדרה 7000"));
    QCOMPARE(testkit::named<QLabel>(w, "LabelKind")->text(), QStringLiteral("רגיל"));
    typeOpening(w, "120", "5", "100");
    QCOMPARE(testkit::named<QLineEdit>(w, "TextNum_1")->text(), QStringLiteral("50"));
    // Space on the focused CmdAdd presses it; the later lines use a mouse click instead.
    QTest::keyClick(testkit::named<QPushButton>(w, "CmdAdd"), Qt::Key_Space);
    // The numbers agree with Kanaf_W = (120.5 + 3) / 2 = 61.75, using the series' Kanaf_W of 3,
    // and Kanaf_Count 4 = Nativ_Num 2 × Kanaf_Num 2.
    QCOMPARE(q("SELECT Num, Name, MyWidth, MYHeight, Kanaf_W, Kanaf_Count, Kind, Mashof_Kind, Glass_Color, Order_Num"
               " FROM Cuts"),
             QStringLiteral("1|סדרה 7000|120.5|100.0|61.75|4|אור|אלומיניום|ברונזה|5"));
    QCOMPARE(q("SELECT CustomerName FROM Orders WHERE Number = 5"), QStringLiteral("משה לוי"));
    // After an add the width box is reset to 0 and gets the focus back, ready for the next line.
    QCOMPARE(testkit::named<QLineEdit>(w, "TextNum_0")->text(), QStringLiteral("0"));
    QTRY_COMPARE(focused(), static_cast<QWidget*>(testkit::named<QLineEdit>(w, "TextNum_0")));

    // A monoblock line of the third kind: its 21-character kind is stored as 20.
    FormSelectSerial* p = openPicker(w, QStringLiteral("סדרה 7000"));
    QVERIFY(p);
    // With the tick set, two Down presses pick the combo's third entry, and the picker shows 20 in
    // its TextNum_2.
    testkit::named<QCheckBox>(p, "CheckKind")->click();
    testkit::named<QComboBox>(p, "ComboMonoBlock")->setFocus();
    QTest::keyClick(testkit::named<QComboBox>(p, "ComboMonoBlock"), Qt::Key_Down);
    QTest::keyClick(testkit::named<QComboBox>(p, "ComboMonoBlock"), Qt::Key_Down);
    QCOMPARE(testkit::named<QLineEdit>(p, "TextNum_2")->text(), QStringLiteral("20"));
    QTest::mouseClick(testkit::named<QPushButton>(p, "CmdPic"), Qt::LeftButton);
    QTRY_VERIFY(!loadedWindow<FormSelectSerial>());
    // The label holds 21 characters; Kind keeps only the first 20, which drops the final 5 of 15.
    QCOMPARE(testkit::named<QLabel>(w, "LabelKind")->text(), QStringLiteral("מונובלוק : 20 מכסה 15"));
    typeOpening(w, "120", "00", "150");
    QTest::mouseClick(testkit::named<QPushButton>(w, "CmdAdd"), Qt::LeftButton);
    // MYHeight_2 is the 150 typed minus Argaz_Height: 150 − 20.08 = 129.92.
    QCOMPARE(q("SELECT Num, Kind, MyWidth_2, MYHeight_2, U_Thick, Argaz_Height FROM Cuts WHERE Num = 2"),
             QStringLiteral("2|מונובלוק : 20 מכסה 1|120.0|129.92|6.5|20.08"));

    // A door line: the door-frame box shows and takes the focus first.
    QVERIFY(openPicker(w, QStringLiteral("דלת 9000")));
    QTest::mouseClick(testkit::named<QPushButton>(loadedWindow<FormSelectSerial>(), "CmdPic"), Qt::LeftButton);
    QTRY_VERIFY(!loadedWindow<FormSelectSerial>());
    QVERIFY(testkit::named<QFrame>(w, "FrameDoorMashkof")->isVisible());
    // TextNum_4 in the door-frame box takes the focus before the width; the 5 typed there comes
    // back as this line's U_Thick of 5.0.
    QTRY_COMPARE(focused(), static_cast<QWidget*>(testkit::named<QLineEdit>(w, "TextNum_4")));
    typeText(testkit::named<QLineEdit>(w, "TextNum_4"), QStringLiteral("5"));
    // typeOpening needs the focus on the width box, so it is moved there by hand.
    testkit::named<QLineEdit>(w, "TextNum_0")->setFocus();
    typeOpening(w, "90", "00", "210");
    QTest::mouseClick(testkit::named<QPushButton>(w, "CmdAdd"), Qt::LeftButton);
    // The counts here are 2 where the plain line had Kanaf_Count 4; this series has Nativ_Num 1.
    QCOMPARE(q("SELECT Num, Kanaf_W, Glass_W, Mahkof_Count, Kanaf_Count, Glass_Count, Reshet_Count, U_Thick"
               " FROM Cuts WHERE Num = 3"),
             QStringLiteral("3|41.5|0.0|2|2|2|2|5.0"));

    // The list shows the three lines; the newest becomes current.
    QTableView* grid = testkit::named<DBGrid>(w, "DBGrid1")->view();
    QCOMPARE(grid->model()->rowCount(), 3);
    QTRY_COMPARE(grid->currentIndex().row(), 2);
    QCOMPARE(testkit::named<QLabel>(w, "LabelLinesInOrder")->text(), QStringLiteral("3"));
    // No box has come up yet, so the delete below accounts for the first one.
    QVERIFY(boxes.seen.isEmpty());

    // Delete the monoblock line, picked in the list.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(1, 0)).center());
    QCOMPARE(testkit::named<DataSource>(w, "DataAllCuts")->currentRow(), 1);
    QTest::mouseClick(testkit::named<QPushButton>(w, "CmdDel"), Qt::LeftButton);
    // Deleting asked one question, answered Yes; the remaining lines keep numbers 1 and 3 until
    // the order is closed.
    QCOMPARE(boxes.seen.size(), 1);
    QCOMPARE(q("SELECT Num FROM Cuts ORDER BY Num"), QStringLiteral("1\n3"));
    QCOMPARE(testkit::named<QLabel>(w, "LabelLinesInOrder")->text(), QStringLiteral("2"));

    // Close the order: stored closed, lines 1..N, the report shown, the window gone.
    testkit::named<QLineEdit>(w, "TextCustomerTel")->setText(QStringLiteral("052-7654321"));
    QTest::mouseClick(testkit::named<QPushButton>(w, "CmdCloseOrder"), Qt::LeftButton);
    QCOMPARE(boxes.seen.size(), 2);
    QCOMPARE(boxes.seen[1].text, QStringLiteral("האם אתה בטוח שברצונך לסגור הזמנה זו?"));
    QCOMPARE(q("SELECT Open_Close, CustomerName, CustomerTel FROM Orders WHERE Number = 5"),
             QStringLiteral("1|משה לוי|052-7654321"));
    QCOMPARE(q("SELECT Num, MyWidth FROM Cuts ORDER BY Num"), QStringLiteral("1|120.5\n2|90.0"));
    QTRY_VERIFY(!loadedWindow<FrOrder>());
    QWidget* report = nullptr;
    // The report is found among top-level widgets by object name and visibility; if several match,
    // the last is kept.
    for (QWidget* t : QApplication::topLevelWidgets())
      if (t->objectName() == QLatin1String("DataReport1") && t->isVisible()) report = t;
    QVERIFY(report);
    const QString pdf = dir_.path() + "/order5.pdf";
    bool written = false;
    // exportPdf is called by name through the meta-object system, so it must stay invokable;
    // invokeMethod returns false when the name or signature does not match.
    QVERIFY(QMetaObject::invokeMethod(report, "exportPdf", Q_RETURN_ARG(bool, written), Q_ARG(QString, pdf)));
    QVERIFY(written);
    QVERIFY(QFileInfo(pdf).size() > 0);

    // The next "הזמנות" starts order 6, empty.
    toolbar("Order")->trigger();
    w = loadedWindow<FrOrder>();
    QVERIFY(w);
    // 6 follows order 5, now closed; the new window starts with no customer and no lines.
    QCOMPARE(testkit::named<QLabel>(w, "LabelOrderNum")->text(), QStringLiteral("6"));
    QCOMPARE(testkit::named<QLineEdit>(w, "TextCustomerName")->text(), QString());
    QCOMPARE(testkit::named<DBGrid>(w, "DBGrid1")->view()->model()->rowCount(), 0);
    QCOMPARE(q("SELECT Number, Open_Close FROM Orders WHERE Number = 6"), QStringLiteral("6|0"));
    QVERIFY(!programEnded());
  }
};

// QTEST_MAIN builds the application and runs the private slots; the .moc include is needed because
// the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestOrderRoad)
#include "test_order_road.moc"
