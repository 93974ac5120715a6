// The order window on a fresh database: loading and saving an order, adding
// lines with their refusals, deleting lines, starting, closing and printing.
#include <sqlite3.h>

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QApplication>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTimer>
#include <QtTest>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "../store/TestDb.h"
#include "orders/DataReport1.h"
#include "orders/FrOrder.h"
#include "orders/LineCalc.h"
#include "shell/DBCombo.h"
#include "shell/DBGrid.h"
#include "shell/DataSource.h"
#include "shell/MessageBox.h"
#include "shell/Program.h"
#include "shell/Windows.h"
#include "store/Engine.h"
#include "store/Globals.h"
#include "support/FindControl.h"
#include "support/PdfText.h"
#include "support/PinnedClock.h"

using namespace tarvex;
using store::Value;

namespace {

// Answers every message box that opens while it lives, noting what it showed.
class Answerer {
 public:
  // A 5 ms timer looks for the active modal widget. A message box only opens inside its own modal
  // loop, and that loop keeps the timer firing, so each box a handler opens gets answered while
  // the handler waits on it. If the box lacks the asked-for button, its first button is clicked
  // instead.
  explicit Answerer(QMessageBox::StandardButton answer = QMessageBox::Ok) : answer_(answer) {
    timer_.setInterval(5);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      // The "answered" property marks a box once it has been handled. A tick that comes before a
      // clicked box has closed then finds it marked, and it is neither recorded nor clicked a
      // second time.
      if (!box || box->property("answered").toBool()) return;
      box->setProperty("answered", true);
      texts << box->text();
      titles << box->windowTitle();
      icons << box->icon();
      QAbstractButton* b = box->button(answer_);
      if (!b) b = box->buttons().value(0);
      // onAnswer runs before the click, so it runs before the handler's code after the box goes
      // on. deleteLineRacingAnotherStation uses this to release the other thread at the exact
      // moment the user answers.
      if (onAnswer) onAnswer();
      b->click();
    });
    timer_.start();
  }
  // These hold what each answered box showed, in the order the boxes opened; the tests compare
  // them to the expected messages, titles and icons.
  QStringList texts, titles;
  QList<QMessageBox::Icon> icons;
  std::function<void()> onAnswer;  // run as a box is answered, before the handler goes on

 private:
  QMessageBox::StandardButton answer_;
  // The timer dies with the Answerer, so a test scopes an Answerer in braces to answer only the
  // boxes of the calls made inside them.
  QTimer timer_;
};

// The next control in the focus chain that takes the focus by Tab.
QWidget* nextTabStop(QWidget* from) {
  // Walks the focus chain once round, from the control after `from` back to `from`. StrongFocus
  // includes TabFocus, so the bit test also accepts controls with that policy. Returns nullptr if
  // no other control takes Tab.
  for (QWidget* n = from->nextInFocusChain(); n != from; n = n->nextInFocusChain())
    if (n->focusPolicy() & Qt::TabFocus) return n;
  return nullptr;
}

}  // namespace

// Each test slot runs on a fresh database file made by init() and seeded with two orders, lookup
// tables and three series. cleanup() then unloads every window before the file is dropped.
class TestOrderWindow : public QObject {
  Q_OBJECT

  testkit::PinnedClock clock_;
  // file owns the database file for one test. db is this test's own connection, used to seed rows
  // and to check what the window stored. w is the window under test, set by open().
  std::unique_ptr<test::TestDb> file;
  std::shared_ptr<store::Database> db;
  FrOrder* w = nullptr;

  // Opens the order window on order `order`, shown and active.
  FrOrder* open(std::int16_t order) {
    // The window loads the order named by globals().CurOrderNum, so it is set before the window is
    // made. An order with no row, such as 55 below, loads showing order 1 dated 01/01/2002.
    globals().CurOrderNum = order;
    w = window<FrOrder>();
    showChild(w);
    QApplication::setActiveWindow(w);
    // The focus checks in the tests need an active window. Failing to activate only warns here;
    // the focus assertion that follows then reports the failure.
    if (!QTest::qWaitForWindowActive(w)) qWarning("order window not active");
    return w;
  }

  // A series picked as the picker would pick it.
  void pick(const char* name, bool door = false, bool mono = false, const char* kind = "רגיל") {
    // Sets the current series number from the Serials row with that name, the same way the picker
    // does.
    auto v = db->scalar("SELECT AutoNum FROM Serials WHERE Name = ?", {Value(name)});
    globals().CurSerialNum = static_cast<std::int16_t>(v.toInt());
    // The series label carries the name that is stored with a line. engineRefusalStoresNothing
    // overwrites it with a 51-character name so that the engine refuses the line.
    testkit::named<QLabel>(w, "LabelSerial")->setText(QString::fromUtf8(name));
    auto& r = orders::lineCalc();
    r.IsDoorSeries = door;
    r.IsMonoblock = mono;
    // The door frame controls are shown only for a door series, matching the door flag set on the
    // shared calculation state.
    testkit::named<QFrame>(w, "FrameDoorMashkof")->setVisible(door);
    if (mono) {
      // The monoblock cut values are set only when mono is true. Otherwise the defaults from the
      // LineCalc reset in init() stay. The monoblock line in addingDoorAndMonoblockLines stores
      // 6.5 as U_Thick and 18.0 as Argaz_Height, both taken from these values.
      r.MonoWidthCut = 2.8;
      r.MonoHeightCut = 18.0;
      r.UThick = std::string("6.5");
      r.UAllowance = 12.7;
      r.SlatThick = 4.5;
    }
    testkit::named<QLabel>(w, "LabelKind")->setText(QString::fromUtf8(kind));
  }

  // TextNum_0 to TextNum_5 hold, in order: the whole and hundredths parts of the width, the whole
  // and hundredths parts of the height, and the whole and hundredths parts of the door frame.
  // setText fills a box without giving it the focus.
  void type(int index, const QString& text) {
    testkit::named<QLineEdit>(w, QStringLiteral("TextNum_%1").arg(static_cast<std::size_t>(index)))->setText(text);
  }
  // Fills the opening's width and height with zero hundredths and leaves the door frame boxes as
  // they were.
  void opening(const QString& width, const QString& height) {
    type(0, width);
    type(1, QStringLiteral("00"));
    type(2, height);
    type(3, QStringLiteral("00"));
  }

  std::int64_t count(const std::string& sql) { return db->scalar(sql).toInt(); }
  // Returns the order's line numbers sorted by Num. An empty recordset returns before moveFirst,
  // so the loop never starts on a set that has no row.
  std::vector<std::int64_t> nums(int order) {
    std::vector<std::int64_t> out;
    auto rs = db->openDynaset("SELECT * FROM Cuts WHERE Order_Num = " + std::to_string(order) + " ORDER BY Num");
    if (rs->recordCount() == 0) return out;
    for (rs->moveFirst(); !rs->eof(); rs->moveNext()) out.push_back(rs->value("Num").toInt());
    return out;
  }
  int gridRows() { return testkit::named<DBGrid>(w, "DBGrid1")->view()->model()->rowCount(); }
  // The line numbers the line list shows, top to bottom.
  QString listedNums() {
    // The number column is found by its caption, which includes a trailing space. If no caption
    // matches, numColumn stays -1, the indexes are invalid and every entry reads empty.
    const QAbstractItemModel* model = testkit::named<DBGrid>(w, "DBGrid1")->view()->model();
    int numColumn = -1;
    for (int c = 0; c < model->columnCount(); ++c)
      if (model->headerData(c, Qt::Horizontal).toString() == QStringLiteral("מס' ")) numColumn = c;
    QStringList numbers;
    for (int r = 0; r < model->rowCount(); ++r) numbers << model->index(r, numColumn).data().toString();
    return numbers.join(' ');
  }

  void addLines(int order, std::initializer_list<int> numbers, const char* day = "2024-05-01") {
    for (int n : numbers)
      db->execute(
          "INSERT INTO Cuts (Num, Name, MyWidth, MYHeight, Kind, Order_Num, Order_Date) VALUES (?, "
          "'סדרה', ?, 100, 'אור', ?, ?)",
          {Value(n), Value(10.0 * n), Value(order), Value(day)});
  }

 private slots:
  // DbPath points the program's own connection at the fresh file. Order 1 is closed (Open_Close 1)
  // and order 2 is open with a name and a telephone but a Null address.
  void init() {
    file = std::make_unique<test::TestDb>();
    globals().DbPath = file->path();
    globals().LogoPath = file->dir() + "/Logo.jpg";
    db = store::Database::open(file->path());
    db->execute(
        "INSERT INTO Orders (Number, Order_Date, Open_Close, CustomerName, CustomerAddress, CustomerTel) VALUES "
        "(1, '2024-02-03', 1, 'ישן', NULL, NULL), (2, '2024-05-01', 0, 'דני כהן', NULL, '03-5551234')");
    const char* tables[] = {"MashkofKind",  "KanafKind",  "GlassKind",  "ReshetKind",
                            "MashkofColor", "KanafColor", "GlassColor", "ReshetColor"};
    // Each lookup table gets two names, "<table> א" then "<table> ב". The combos therefore start
    // on, for example, "MashkofKind א", and choosing index 1 picks the "ב" name.
    for (const char* t : tables)
      db->execute(std::string("INSERT INTO ") + t + " (Name) VALUES ('" + t + " א'), ('" + t + " ב')");
    // There are three series: a window with three sashes, a door with two, and one with Kanaf_Num
    // 0 that the "no sashes" refusal needs. They share the same cut offsets.
    db->execute(
        "INSERT INTO Serials (Name, Mashkof_W, Mashkof_H, Kanaf_W, Kanaf_H, Glass_W, Glass_H, Reshet_W, Reshet_H, "
        "Nativ_Num, Kanaf_Num, Sign) VALUES "
        "('חלון 3', 0, 0, 3, -5, -10, -15, 1, -6, 2, 3, NULL), "
        "('דלת', 0, 0, 3, -5, -10, -15, 1, -6, 1, 2, 'd2000'), "
        "('אפס כנפות', 0, 0, 3, -5, -10, -15, 1, -6, 1, 0, NULL)");
    // The line calculation state is shared and outlives each test, and pick() writes to it, so it
    // is reset here together with the chosen series.
    orders::lineCalc() = orders::LineCalc{};
    globals().CurSerialNum = 0;
  }

  void cleanup() {
    unloadAllWindows();
    // unloadAllWindows() leaves the window's deletion queued. Flushing deferred deletes makes the
    // window really gone before the check, and before the connection and file are released.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!loadedWindow<FrOrder>());
    w = nullptr;
    db.reset();
    file.reset();
  }

  void loadsTheOrderInItsDesignState() {
    addLines(2, {1, 2});
    open(2);
    QCOMPARE(w->objectName(), QStringLiteral("FrOrder"));
    QCOMPARE(w->windowTitle(), QStringLiteral("הזמנות"));
    QCOMPARE(w->layoutDirection(), Qt::RightToLeft);
    QCOMPARE(testkit::named<QLabel>(w, "LabelOrderNum")->text(), QStringLiteral("2"));
    // The stored date 2024-05-01 is shown day first as 01/05/2024.
    QCOMPARE(testkit::named<QLabel>(w, "LabelOrderDate")->text(), QStringLiteral("01/05/2024"));
    QCOMPARE(testkit::named<QLineEdit>(w, "TextCustomerName")->text(), QStringLiteral("דני כהן"));
    QCOMPARE(testkit::named<QLineEdit>(w, "TextCustomerAddress")->text(), QString());  // Null
    QCOMPARE(testkit::named<QLineEdit>(w, "TextCustomerTel")->text(), QStringLiteral("03-5551234"));
    QCOMPARE(testkit::named<QLabel>(w, "LabelKind")->text(), QStringLiteral("רגיל"));
    QCOMPARE(globals().CurSerialNum, std::int16_t{0});
    // A fresh window shows zero for the opening and 4.00 for the door frame.
    const char* texts[] = {"0", "00", "0", "00", "4", "00"};
    for (int i = 0; i < 6; ++i) {
      QCOMPARE(
          testkit::named<QLineEdit>(w, QStringLiteral("TextNum_%1").arg(static_cast<std::size_t>(i)))->objectName(),
          QStringLiteral("TextNum_%1").arg(i));
      QCOMPARE(testkit::named<QLineEdit>(w, QStringLiteral("TextNum_%1").arg(static_cast<std::size_t>(i)))->text(),
               QString::fromLatin1(texts[i]));
    }
    QVERIFY(testkit::named<QFrame>(w, "FrameDoorMashkof")->isHidden());
    QVERIFY(!testkit::named<QPushButton>(w, "CmdOpenOrder")->isEnabled());
    QVERIFY(testkit::named<QPushButton>(w, "CmdCloseOrder")->isEnabled());
    QCOMPARE(testkit::named<QLineEdit>(w, "TextCustomerName")->maxLength(), 50);
    QCOMPARE(testkit::named<QLineEdit>(w, "TextCustomerAddress")->maxLength(), 50);
    QCOMPARE(testkit::named<QLineEdit>(w, "TextCustomerTel")->maxLength(), 20);
    for (QLabel* l : w->findChildren<QLabel*>()) {
      // Labels inside the line grid are skipped; only the window's own labels must use 13-point
      // text.
      if (l->parentWidget() && qobject_cast<DBGrid*>(l->parentWidget())) continue;
      QCOMPARE(l->font().pointSizeF(), 13.0);
    }
    QCOMPARE(testkit::named<DBCombo>(w, "DBComboKind_0")->text(), QStringLiteral("MashkofKind א"));
    QCOMPARE(testkit::named<DBCombo>(w, "DBComboColor_3")->text(), QStringLiteral("ReshetColor א"));

    // The line list: 24 columns, five shown, read from the right as
    // number, kind, series, width, height.
    QCOMPARE(testkit::named<DBGrid>(w, "DBGrid1")->columnCount(), 24);
    QCOMPARE(testkit::named<DBGrid>(w, "DBGrid1")->caption(), QStringLiteral("שורות בהזמנה"));
    QTableView* view = testkit::named<DBGrid>(w, "DBGrid1")->view();
    const QStringList shown{QStringLiteral("גובה פתח"), QStringLiteral("רוחב פתח"), QStringLiteral("שם סדרה"),
                            QStringLiteral("סוג חלון"), QStringLiteral("מס' ")};
    for (int c = 0; c < 24; ++c) {
      // Only the first five columns are visible. Their captions run width-height in reverse
      // because the window is laid out right to left.
      QCOMPARE(view->isColumnHidden(c), c >= 5);
      if (c < 5) QCOMPARE(view->model()->headerData(c, Qt::Horizontal).toString(), shown[c]);
    }
    QCOMPARE(view->model()->headerData(5, Qt::Horizontal).toString(), QStringLiteral("Mashkof_H"));
    QCOMPARE(view->model()->headerData(23, Qt::Horizontal).toString(), QStringLiteral("Reshet_Count"));
    QCOMPARE(view->model()->data(view->model()->index(0, 1)).toString(), QStringLiteral("10.00"));
    QCOMPARE(QFontInfo(view->font()).pointSize(), 11);

    // The timer, armed at loading, makes the last line current and stops. On a
    // busy machine it may have run already, so its work is what is checked.
    QVERIFY(testkit::named<QTimer>(w, "Timer1")->isSingleShot());
    QCOMPARE(testkit::named<QTimer>(w, "Timer1")->interval(), 200);
    // QTRY waits until the single-shot timer has fired. Row 1, the second and last of the two
    // lines, is then current.
    QTRY_VERIFY(!testkit::named<QTimer>(w, "Timer1")->isActive());
    QCOMPARE(view->currentIndex().row(), 1);
    QCOMPARE(testkit::named<QLabel>(w, "LabelLinesInOrder")->text(), QStringLiteral("2"));
  }

  void tabOrderAndKeyMoves() {
    open(2);
    const QList<QWidget*> tabs{testkit::named<QLineEdit>(w, "TextNum_0"), testkit::named<QLineEdit>(w, "TextNum_1"),
                               testkit::named<QLineEdit>(w, "TextNum_2"), testkit::named<QLineEdit>(w, "TextNum_3"),
                               testkit::named<QPushButton>(w, "CmdAdd"),  testkit::named<DBCombo>(w, "DBComboKind_0")};
    // Each control in the list must be the next Tab stop after the one before it.
    for (int i = 0; i + 1 < tabs.size(); ++i) QCOMPARE(nextTabStop(tabs[i]), tabs[i + 1]);
    // After the door frame's hundredths box, Tab goes to the close-order button.
    QCOMPARE(nextTabStop(testkit::named<QLineEdit>(w, "TextNum_5")),
             static_cast<QWidget*>(testkit::named<QPushButton>(w, "CmdCloseOrder")));
    QCOMPARE(nextTabStop(testkit::named<QLineEdit>(w, "TextCustomerAddress")),
             static_cast<QWidget*>(testkit::named<QLineEdit>(w, "TextCustomerTel")));
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(testkit::named<QLineEdit>(w, "TextNum_0")));

    testkit::named<QLineEdit>(w, "TextNum_3")->setFocus();
    // Return in the last opening box moves the focus to CmdAdd, and Up in a number box moves it
    // back one box.
    QTest::keyClick(testkit::named<QLineEdit>(w, "TextNum_3"), Qt::Key_Return);
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(testkit::named<QPushButton>(w, "CmdAdd")));
    testkit::named<QLineEdit>(w, "TextNum_2")->setFocus();
    QTest::keyClick(testkit::named<QLineEdit>(w, "TextNum_2"), Qt::Key_Up);
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(testkit::named<QLineEdit>(w, "TextNum_1")));
  }

  // A hundredths box pads one digit on the right ("5" becomes "50", that is, .50) and fills an
  // empty box with "00". A whole-number box keeps its digits and fills an empty box with "0".
  void leavingANumberBox_data() {
    // clang-format off
    QTest::addColumn<int>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("left");
    QTest::newRow("hundredths single digit") << 1 << "5" << "50";
    QTest::newRow("hundredths two digits") << 1 << "05" << "05";
    QTest::newRow("hundredths empty") << 3 << "" << "00";
    QTest::newRow("whole single digit") << 0 << "5" << "5";
    QTest::newRow("whole empty") << 2 << "" << "0";
    // clang-format on
  }
  void leavingANumberBox() {
    QFETCH(int, box);
    QFETCH(QString, typed);
    QFETCH(QString, left);
    open(2);
    QLineEdit* b = testkit::named<QLineEdit>(w, QStringLiteral("TextNum_%1").arg(static_cast<std::size_t>(box)));
    // The box must have the focus first, because its text is fixed up only when the focus leaves
    // it. Focus changes arrive through the event loop, hence the QTRY waits.
    b->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(b));
    b->setText(typed);
    testkit::named<QLineEdit>(w, "TextCustomerName")->setFocus();
    QTRY_COMPARE(b->text(), left);
  }

  void anOrderWithoutRowChangesOnlyTheCustomerBoxes() {
    open(2);
    QTRY_VERIFY(!testkit::named<QTimer>(w, "Timer1")->isActive());
    // There is no order 77. Loading it empties the customer boxes but leaves the order number
    // label at 2.
    w->GetOrderDetails(77);
    QCOMPARE(testkit::named<QLineEdit>(w, "TextCustomerName")->text(), QString());
    QCOMPARE(testkit::named<QLineEdit>(w, "TextCustomerTel")->text(), QString());
    QCOMPARE(testkit::named<QLabel>(w, "LabelOrderNum")->text(), QStringLiteral("2"));

    // A window loaded on an order that has no row: no list, a harmless tick.
    unloadAllWindows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    open(55);
    QCOMPARE(testkit::named<QLabel>(w, "LabelOrderNum")->text(), QStringLiteral("1"));
    QCOMPARE(testkit::named<QLabel>(w, "LabelOrderDate")->text(), QStringLiteral("01/01/2002"));
    QTRY_VERIFY(!testkit::named<QTimer>(w, "Timer1")->isActive());
    QCOMPARE(testkit::named<QLabel>(w, "LabelLinesInOrder")->text(), QStringLiteral("0"));
    // With no lines, neither delete step may open any box; an Answerer that answers everything
    // would record one.
    Answerer none;
    w->CmdDel_Click();
    w->CmdDelAll_Click();
    QVERIFY(none.texts.isEmpty());
  }

  void aLoadThatFailsLeavesNoWindow() {
    // A missing database file makes loading throw an EngineError and leaves no window loaded.
    // Restoring the path lets the next open succeed.
    globals().DbPath = file->dir() + "/missing.mdb";
    globals().CurOrderNum = 2;
    QVERIFY_THROWS_EXCEPTION(store::EngineError, window<FrOrder>());
    QVERIFY(!loadedWindow<FrOrder>());
    globals().DbPath = file->path();
    QCOMPARE(testkit::named<QLabel>(open(2), "LabelOrderNum")->text(), QStringLiteral("2"));
  }

  void linesAreListedByDay() {
    // The list is ordered by day. Lines dated the 3rd, 1st and 2nd are listed as 2, 3, 1 in column
    // 4, the number column.
    addLines(2, {1}, "2024-05-03");
    addLines(2, {2}, "2024-05-01");
    addLines(2, {3}, "2024-05-02");
    open(2);
    QAbstractItemModel* m = testkit::named<DBGrid>(w, "DBGrid1")->view()->model();
    QCOMPARE(m->rowCount(), 3);
    QCOMPARE(m->data(m->index(0, 4)).toString(), QStringLiteral("2"));
    QCOMPARE(m->data(m->index(1, 4)).toString(), QStringLiteral("3"));
    QCOMPARE(m->data(m->index(2, 4)).toString(), QStringLiteral("1"));
  }

  void savingCustomerDetails() {
    open(2);
    // The name of 50 alef characters and the 20-digit telephone are exactly at the boxes' length
    // limits, so none of the text is cut.
    const QString name50(50, QChar(0x05D0));
    const QString tel20(20, QLatin1Char('9'));
    testkit::named<QLineEdit>(w, "TextCustomerName")->setText(name50);
    testkit::named<QLineEdit>(w, "TextCustomerAddress")->setText(name50);
    testkit::named<QLineEdit>(w, "TextCustomerTel")->setText(tel20);
    w->SaveOrderDetails(false);
    auto rs = db->openDynaset("SELECT * FROM Orders WHERE Number = 2");
    rs->moveFirst();
    QCOMPARE(QString::fromStdString(rs->value("CustomerName").toText()), name50);
    QCOMPARE(QString::fromStdString(rs->value("CustomerAddress").toText()), name50);
    QCOMPARE(QString::fromStdString(rs->value("CustomerTel").toText()), tel20);
    QVERIFY(!rs->value("Open_Close").toBool());

    // Emptied boxes store Null and read back empty; the closing flag sticks.
    testkit::named<QLineEdit>(w, "TextCustomerName")->clear();
    testkit::named<QLineEdit>(w, "TextCustomerTel")->clear();
    // Saving with true sets Open_Close. Saving with false afterwards leaves it set, so the flag is
    // only ever raised by this call.
    w->SaveOrderDetails(true);
    rs = db->openDynaset("SELECT * FROM Orders WHERE Number = 2");
    rs->moveFirst();
    QVERIFY(rs->value("CustomerName").isNull());
    QVERIFY(rs->value("CustomerTel").isNull());
    QVERIFY(rs->value("Open_Close").toBool());
    w->GetOrderDetails(2);
    QCOMPARE(testkit::named<QLineEdit>(w, "TextCustomerName")->text(), QString());
    QCOMPARE(testkit::named<QLineEdit>(w, "TextCustomerAddress")->text(), name50);
    w->SaveOrderDetails(false);
    QVERIFY(db->scalar("SELECT Open_Close FROM Orders WHERE Number = 2").toBool());

    // "סיום" saves nothing.
    testkit::named<QLineEdit>(w, "TextCustomerName")->setText(QStringLiteral("לא נשמר"));
    // "סיום" closes the window without saving, so the name typed before it never reaches the file.
    w->Command2_Click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!loadedWindow<FrOrder>());
    QVERIFY(db->scalar("SELECT CustomerName FROM Orders WHERE Number = 2").isNull());
  }

  void addRefusals_data() {
    // clang-format off
    QTest::addColumn<QString>("width");
    QTest::addColumn<QString>("widthHundredths");
    QTest::addColumn<QString>("height");
    QTest::addColumn<bool>("series");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("focus");  // box that gets the focus, -1 unchanged
    const QString zero = QStringLiteral("ערך נומרי 0 !");
    const QString noSeries = QStringLiteral("לא בחרת שום סדרה, לחץ על 'בחר סדרה' ");
    const QString pickTitle = QStringLiteral("בחירת סדרה");
    // A whole part of 0 is refused even with hundredths (0.50, 0.75), and the focus goes to that
    // part. Width is checked before height. The zero check comes before the series check, so "zero
    // and no series" gets the zero message.
    QTest::newRow("width 0.50") << "0" << "50" << "100" << true << zero << programTitle() << 0;
    QTest::newRow("both zero") << "0" << "00" << "0" << true << zero << programTitle() << 0;
    QTest::newRow("height 0.75") << "120" << "00" << "0" << true << zero << programTitle() << 2;
    QTest::newRow("no series") << "120" << "00" << "100" << false << noSeries << pickTitle << -1;
    QTest::newRow("zero and no series") << "0" << "00" << "100" << false << zero << programTitle() << 0;
    QTest::newRow("width not a number") << "12a" << "00" << "100" << true
                                        << QStringLiteral("הערך שהוקלד אינו מספר, יש להקליד ספרות בלבד!")
                                        << programTitle() << 0;
    // clang-format on
  }
  // The focus is parked on CmdDelAll first. A refusal that leaves the focus alone can then be told
  // apart from one that moves it to a number box.
  void addRefusals() {
    QFETCH(QString, width);
    QFETCH(QString, widthHundredths);
    QFETCH(QString, height);
    QFETCH(bool, series);
    QFETCH(QString, message);
    QFETCH(QString, title);
    QFETCH(int, focus);
    open(2);
    if (series) pick("חלון 3");
    type(0, width);
    type(1, widthHundredths);
    type(2, height);
    type(3, QStringLiteral("75"));
    testkit::named<QPushButton>(w, "CmdDelAll")->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(testkit::named<QPushButton>(w, "CmdDelAll")));
    {
      Answerer boxes;
      w->CmdAdd_Click();
      QCOMPARE(boxes.texts, QStringList{message});
      QCOMPARE(boxes.titles, QStringList{title});
      QCOMPARE(boxes.icons.value(0), QMessageBox::Critical);
    }
    // The box's focus: the window's own, which it gets back from the closed message box.
    QWidget* want =
        focus < 0 ? static_cast<QWidget*>(testkit::named<QPushButton>(w, "CmdDelAll"))
                  : testkit::named<QLineEdit>(w, QStringLiteral("TextNum_%1").arg(static_cast<std::size_t>(focus)));
    // w->focusWidget() is the window's own focus widget. The window gets it back once the message
    // box has closed.
    QCOMPARE(w->focusWidget(), want);
    QCOMPARE(count("SELECT COUNT(*) FROM Cuts"), 0);
    // A refused add resets no box; what was typed stays for the user to correct.
    QCOMPARE(testkit::named<QLineEdit>(w, "TextNum_0")->text(), width);  // nothing was reset
  }

  void addingAPlainLine() {
    open(2);
    QTRY_VERIFY(!testkit::named<QTimer>(w, "Timer1")->isActive());
    pick("חלון 3");
    // DBComboKind_2 is the glass kind; index 1 picks "GlassKind ב", which the stored line must
    // carry.
    testkit::named<DBCombo>(w, "DBComboKind_2")->setCurrentIndex(1);
    testkit::named<QLineEdit>(w, "TextCustomerAddress")->setText(QStringLiteral("הרצל 5"));
    type(0, QStringLiteral("120"));
    type(1, QStringLiteral("50"));
    type(2, QStringLiteral("100"));
    type(3, QStringLiteral("00"));
    type(4, QStringLiteral("7"));
    {
      Answerer boxes;
      w->CmdAdd_Click();
      QVERIFY(boxes.texts.isEmpty());
    }
    auto rs = db->openDynaset("SELECT * FROM Cuts WHERE Order_Num = 2");
    QCOMPARE(rs->recordCount(), 1);
    rs->moveFirst();
    QCOMPARE(rs->value("Num").toInt(), 1);
    QCOMPARE(QString::fromStdString(rs->value("Name").toText()), QStringLiteral("חלון 3"));
    QCOMPARE(rs->value("MyWidth").toDouble(), 120.5);
    // The sash width is the width plus the series' Kanaf_W offset of 3, divided by its Kanaf_Num
    // of 3.
    QCOMPARE(rs->value("Kanaf_W").toDouble(), (3 + 120.5) / 3);
    QCOMPARE(rs->value("Mahkof_Count").toInt(), 2);
    QCOMPARE(rs->value("Kanaf_Count").toInt(), 6);
    QCOMPARE(rs->value("Glass_Count").toInt(), 3);
    QCOMPARE(rs->value("Reshet_Count").toInt(), 3);
    QCOMPARE(QString::fromStdString(rs->value("Glass_Kind").toText()), QStringLiteral("GlassKind ב"));
    QCOMPARE(QString::fromStdString(rs->value("Mashof_Kind").toText()), QStringLiteral("MashkofKind א"));
    QCOMPARE(QString::fromStdString(rs->value("Kind").toText()), QStringLiteral("אור"));
    // The door frame 7.00 typed into the boxes is not stored for a line of a non-door series.
    QCOMPARE(rs->value("U_Thick").toDouble(), 0.0);
    QCOMPARE(*rs->value("Order_Date").toDate(), testkit::kPinnedMoment.date);
    // The customer details were stored with the line; the lookup tables were not touched.
    QCOMPARE(QString::fromStdString(db->scalar("SELECT CustomerAddress FROM Orders WHERE Number = 2").toText()),
             QStringLiteral("הרצל 5"));
    QCOMPARE(count("SELECT COUNT(*) FROM GlassKind"), 2);

    // The window is ready for the next line.
    const char* reset[] = {"0", "00", "0", "00", "7", "00"};
    for (int i = 0; i < 6; ++i)
      QCOMPARE(testkit::named<QLineEdit>(w, QStringLiteral("TextNum_%1").arg(static_cast<std::size_t>(i)))->text(),
               QString::fromLatin1(reset[i]));
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(testkit::named<QLineEdit>(w, "TextNum_0")));
    // The width box is selected so that the next digits replace the 0.
    QCOMPARE(testkit::named<QLineEdit>(w, "TextNum_0")->selectedText(), QStringLiteral("0"));
    QCOMPARE(gridRows(), 1);
    // The timer armed by the add (it may have run already on a busy machine) ends on the new line.
    QTRY_VERIFY(!testkit::named<QTimer>(w, "Timer1")->isActive());
    QCOMPARE(testkit::named<DBGrid>(w, "DBGrid1")->view()->currentIndex().row(), 0);
    QCOMPARE(testkit::named<QLabel>(w, "LabelLinesInOrder")->text(), QStringLiteral("1"));

    // A second line needs only its width and height.
    opening(QStringLiteral("80"), QStringLiteral("60"));
    w->CmdAdd_Click();
    QCOMPARE(nums(2), (std::vector<std::int64_t>{1, 2}));
    QTRY_COMPARE(testkit::named<DBGrid>(w, "DBGrid1")->view()->currentIndex().row(), 1);
  }

  void addingDoorAndMonoblockLines() {
    open(2);
    // Door line of 90 by 210 with a 4.00 frame. Its expected values fit the frame taken off twice,
    // 90 - 2*4 = 82 for MyWidth_2, and the sash width (82 + 3) / 2 = 42.5.
    pick("דלת", true);
    type(4, QStringLiteral("4"));
    type(5, QStringLiteral("00"));
    opening(QStringLiteral("90"), QStringLiteral("210"));
    w->CmdAdd_Click();
    pick("חלון 3", false, true, "מונובלוק : 20 מכסה 15");
    opening(QStringLiteral("120"), QStringLiteral("150"));
    w->CmdAdd_Click();
    auto rs = db->openDynaset("SELECT * FROM Cuts WHERE Order_Num = 2 ORDER BY Num");
    QCOMPARE(rs->recordCount(), 2);
    rs->moveFirst();
    // Every count of the door line is 2, the door series' Kanaf_Num.
    for (const char* c : {"Mahkof_Count", "Kanaf_Count", "Glass_Count", "Reshet_Count"})
      QCOMPARE(rs->value(c).toInt(), 2);
    QCOMPARE(rs->value("Kanaf_W").toDouble(), 42.5);
    QCOMPARE(rs->value("Glass_W").toDouble(), 0.0);
    QCOMPARE(rs->value("U_Thick").toDouble(), 4.0);
    QCOMPARE(rs->value("MyWidth_2").toDouble(), 82.0);
    rs->moveNext();
    // The monoblock line is the second row by Num.
    QCOMPARE(QString::fromStdString(rs->value("Kind").toText()), QStringLiteral("מונובלוק : 20 מכסה 1"));
    QCOMPARE(rs->value("U_Thick").toDouble(), 6.5);
    QCOMPARE(rs->value("Shalav_Count").toDouble(), 32.0);
    QCOMPARE(rs->value("Argaz_Height").toDouble(), 18.0);
  }

  // Inputs with which no line can be computed: a clear message, nothing stored.
  void linesThatCannotBeComputed_data() {
    // clang-format off
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("message");
    QTest::newRow("series deleted") << "gone"
                                    << QStringLiteral("הסדרה שנבחרה אינה קיימת יותר, לחץ על 'בחר סדרה' ובחר סדרה מחדש");
    QTest::newRow("no sashes") << "zero sashes"
                               << QStringLiteral("מספר הכנפות בסדרה שנבחרה הוא 0, יש לתקן את הסדרה במסך הסדרות");
    QTest::newRow("slat thickness 0") << "slat"
                                      << QStringLiteral("עובי השלב הוא 0, לחץ על 'בחר סדרה' והקלד עובי שלב גדול מ-0");
    QTest::newRow("hundredths not a number") << "hundredths"
                                             << QStringLiteral("הערך שהוקלד אינו מספר, יש להקליד ספרות בלבד!");
    QTest::newRow("door frame not a number") << "door"
                                             << QStringLiteral("הערך שהוקלד אינו מספר, יש להקליד ספרות בלבד!");
    // clang-format on
  }
  void linesThatCannotBeComputed() {
    QFETCH(QString, what);
    QFETCH(QString, message);
    open(2);
    opening(QStringLiteral("120"), QStringLiteral("100"));
    // "gone" deletes the series after it is picked, so the current series number names a row that
    // no longer exists.
    if (what == "gone") {
      pick("חלון 3");
      db->execute("DELETE FROM Serials WHERE Name = 'חלון 3'");
    } else if (what == "zero sashes") {
      pick("אפס כנפות");
    } else if (what == "slat") {
      pick("חלון 3", false, true, "מונו בלוק : 10");
      orders::lineCalc().SlatThick = 0.0;
    } else if (what == "hundredths") {
      pick("חלון 3");
      type(3, QStringLiteral("x"));
    } else {
      pick("דלת", true);
      type(4, QStringLiteral("ד"));
    }
    // The cut sizes are copied before the refused calls, to show that a line that cannot be
    // computed leaves the shared results as they were.
    const auto before = orders::lineCalc().CutSizes;
    // CmdAdd and CmdOK are each called with the same inputs; each must show exactly one critical
    // box with the expected message.
    for (auto handler : {&FrOrder::CmdAdd_Click, &FrOrder::CmdOK_Click}) {
      Answerer boxes;
      (w->*handler)();
      QCOMPARE(boxes.texts, QStringList{message});
      QCOMPARE(boxes.icons.value(0), QMessageBox::Critical);
    }
    QCOMPARE(orders::lineCalc().CutSizes, before);
    QCOMPARE(count("SELECT COUNT(*) FROM Cuts"), 0);
    QVERIFY(!programEnded());
    QVERIFY(loadedWindow<FrOrder>());
  }

  void engineRefusalStoresNothing() {
    open(2);
    pick("חלון 3");
    // The label is set after pick() and holds a 51-character name. The engine refuses to store it,
    // and the refusal reaches the user as one message carrying the engine's error number.
    testkit::named<QLabel>(w, "LabelSerial")->setText(QString(51, QLatin1Char('x')));
    opening(QStringLiteral("120"), QStringLiteral("100"));
    {
      Answerer boxes;
      w->CmdAdd_Click();
      QCOMPARE(boxes.texts.size(), 1);
      QVERIFY(boxes.texts[0].contains(QStringLiteral("3163")));
    }
    QCOMPARE(count("SELECT COUNT(*) FROM Cuts"), 0);
    // The width box keeps 120 after the engine's refusal, so the line can be corrected and added
    // again.
    QCOMPARE(testkit::named<QLineEdit>(w, "TextNum_0")->text(), QStringLiteral("120"));
    QVERIFY(!programEnded());
  }

  void clearingKeepsTheDoorFrame() {
    open(2);
    opening(QStringLiteral("120"), QStringLiteral("100"));
    type(4, QStringLiteral("5"));
    type(5, QStringLiteral("50"));
    // Clearing resets the four opening boxes, keeps the door frame's 5.50 and returns the focus to
    // the width box.
    w->CmdClear1_Click();
    const char* want[] = {"0", "00", "0", "00", "5", "50"};
    for (int i = 0; i < 6; ++i)
      QCOMPARE(testkit::named<QLineEdit>(w, QStringLiteral("TextNum_%1").arg(static_cast<std::size_t>(i)))->text(),
               QString::fromLatin1(want[i]));
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(testkit::named<QLineEdit>(w, "TextNum_0")));
  }

  void deletingLines() {
    addLines(2, {1, 2, 3});
    addLines(1, {1, 2});
    open(2);
    QTRY_VERIFY(!testkit::named<QTimer>(w, "Timer1")->isActive());  // the last line is current
    {
      // With No, the question is shown with a question icon and every line stays.
      Answerer no(QMessageBox::No);
      w->CmdDel_Click();
      QCOMPARE(no.texts, QStringList{QStringLiteral("האם אתה בטוח שברצונך למחוק את ההזמנה הזו??")});
      QCOMPARE(no.titles, QStringList{QStringLiteral("מחיקת הזמנה")});
      QCOMPARE(no.icons.value(0), QMessageBox::Question);
    }
    QCOMPARE(nums(2), (std::vector<std::int64_t>{1, 2, 3}));
    testkit::named<DataSource>(w, "DataAllCuts")->moveTo(1);
    {
      Answerer yes(QMessageBox::Yes);
      w->CmdDel_Click();
    }
    QCOMPARE(nums(2), (std::vector<std::int64_t>{1, 3}));
    QCOMPARE(gridRows(), 2);
    QCOMPARE(testkit::named<QLabel>(w, "LabelLinesInOrder")->text(), QStringLiteral("2"));
    {
      Answerer no(QMessageBox::No);
      // Note the double space in the expected "delete all" question; the comparison is exact.
      w->CmdDelAll_Click();
      QCOMPARE(no.texts, QStringList{QStringLiteral("האם אתה בטוח שברצונך למחוק את  כל הזמנות ??")});
      QCOMPARE(no.titles, QStringList{QStringLiteral("מחיקת הכל")});
    }
    QCOMPARE(nums(2).size(), 2u);
    {
      Answerer yes(QMessageBox::Yes);
      w->CmdDelAll_Click();
    }
    // Deleting all lines removes only order 2's lines. Order 1's lines and order 2's own row stay.
    QVERIFY(nums(2).empty());
    QCOMPARE(nums(1), (std::vector<std::int64_t>{1, 2}));
    QCOMPARE(count("SELECT COUNT(*) FROM Orders WHERE Number = 2"), 1);
    QCOMPARE(gridRows(), 0);
    QCOMPARE(testkit::named<QLabel>(w, "LabelLinesInOrder")->text(), QStringLiteral("0"));
    Answerer none;
    w->CmdDel_Click();  // no lines: no question
    w->CmdDelAll_Click();
    QVERIFY(none.texts.isEmpty());
  }

  void newOrderStep() {
    open(2);
    {
      Answerer boxes;
      // Order 2 is still open (Open_Close 0), so starting a new order is refused and nothing is
      // written.
      w->CmdOpenOrder_Click();
      QCOMPARE(boxes.texts, QStringList{QStringLiteral("יש הזמנה פתוחה , סגור הזמנה קודם!!")});
      QCOMPARE(boxes.titles, QStringList{QStringLiteral("הזמנה פתוחה")});
    }
    QCOMPARE(count("SELECT COUNT(*) FROM Orders"), 2);
    QCOMPARE(globals().CurOrderNum, std::int16_t{2});

    addLines(2, {1});
    // With order 2 closed and reloaded, the new order takes the next number, 3, dated by the
    // pinned clock. It starts open and empty, and its buttons are set as for an open order.
    db->execute("UPDATE Orders SET Open_Close = 1 WHERE Number = 2");
    w->GetOrderDetails(2);
    QCOMPARE(gridRows(), 1);
    w->CmdOpenOrder_Click();
    QCOMPARE(globals().CurOrderNum, std::int16_t{3});
    auto rs = db->openDynaset("SELECT * FROM Orders WHERE Number = 3");
    QCOMPARE(rs->recordCount(), 1);
    rs->moveFirst();
    QCOMPARE(*rs->value("Order_Date").toDate(), testkit::kPinnedMoment.date);
    QVERIFY(!rs->value("Open_Close").toBool());
    QCOMPARE(testkit::named<QLabel>(w, "LabelOrderNum")->text(), QStringLiteral("3"));
    QCOMPARE(testkit::named<QLabel>(w, "LabelOrderDate")->text(), QStringLiteral("07/03/2031"));
    QCOMPARE(testkit::named<QLineEdit>(w, "TextCustomerName")->text(), QString());
    QCOMPARE(testkit::named<QLineEdit>(w, "TextCustomerTel")->text(), QString());
    QCOMPARE(gridRows(), 0);
    QCOMPARE(testkit::named<QLabel>(w, "LabelLinesInOrder")->text(), QStringLiteral("0"));
    QVERIFY(!testkit::named<QPushButton>(w, "CmdOpenOrder")->isEnabled());
    QVERIFY(testkit::named<QPushButton>(w, "CmdCloseOrder")->isEnabled());

    // At the last number: a clear refusal and nothing written.
    db->execute("INSERT INTO Orders (Number, Open_Close) VALUES (32767, 1)");
    {
      Answerer boxes;
      w->CmdOpenOrder_Click();
      QCOMPARE(boxes.texts.size(), 1);
      QVERIFY(boxes.texts[0].contains(QStringLiteral("32767")));
    }
    QCOMPARE(count("SELECT MAX(Number) FROM Orders"), 32767);
    QCOMPARE(globals().CurOrderNum, std::int16_t{3});
  }

  void closingAnOrder() {
    open(2);
    {
      Answerer boxes;
      // An order without lines cannot be closed.
      w->CmdCloseOrder_Click();
      QCOMPARE(boxes.texts, QStringList{QStringLiteral("לא ניתן לסגור הזמנה בגלל שאין אף שורה בהזמנה זו!")});
      QCOMPARE(boxes.titles, QStringList{programTitle()});
    }
    addLines(2, {2, 5, 6});
    w->GetOrderDetails(2);
    testkit::named<QLineEdit>(w, "TextCustomerName")->setText(QStringLiteral("לקוח חדש"));
    {
      // With No, the order stays open with its numbering and the window stays loaded.
      Answerer no(QMessageBox::No);
      w->CmdCloseOrder_Click();
      QCOMPARE(no.texts, QStringList{QStringLiteral("האם אתה בטוח שברצונך לסגור הזמנה זו?")});
      QCOMPARE(no.titles, QStringList{QStringLiteral("סגירת הזמנה")});
    }
    QVERIFY(!db->scalar("SELECT Open_Close FROM Orders WHERE Number = 2").toBool());
    QCOMPARE(nums(2), (std::vector<std::int64_t>{2, 5, 6}));
    QVERIFY(loadedWindow<FrOrder>());
    {
      Answerer yes(QMessageBox::Yes);
      w->CmdCloseOrder_Click();
    }
    QVERIFY(db->scalar("SELECT Open_Close FROM Orders WHERE Number = 2").toBool());
    QCOMPARE(QString::fromStdString(db->scalar("SELECT CustomerName FROM Orders WHERE Number = 2").toText()),
             QStringLiteral("לקוח חדש"));
    QCOMPARE(nums(2), (std::vector<std::int64_t>{1, 2, 3}));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!loadedWindow<FrOrder>());
    QCOMPARE(globals().CurOrderNum, std::int16_t{2});
  }

  // Another station deletes a line of the order on screen, before the step and
  // again while its report is open: the step works on the lines as one read
  // gives them, shows no engine error and the program goes on.
  void linesDeletedByAnotherStation_data() {
    // clang-format off
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("linesLeft");   // in the file after the step
    QTest::addColumn<bool>("reported");  // the report window opens
    QTest::addColumn<int>("gone");       // the line the other station deletes
    QTest::newRow("delete all") << "CmdDelAll" << 0 << false << 5;
    QTest::newRow("delete the line on screen") << "CmdDel" << 2 << false << 6;
    QTest::newRow("print") << "CmdPrint" << 2 << true << 5;
    QTest::newRow("close") << "CmdCloseOrder" << 2 << true << 5;
    // clang-format on
  }
  void linesDeletedByAnotherStation() {
    QFETCH(QString, button);
    QFETCH(int, linesLeft);
    QFETCH(bool, reported);
    QFETCH(int, gone);
    addLines(2, {2, 5, 6});
    open(2);
    QTRY_VERIFY(!testkit::named<QTimer>(w, "Timer1")->isActive());
    QCOMPARE(gridRows(), 3);
    // Another station: a connection of another program, which this one does not hear.
    auto other = [this](const std::string& sql) { test::execSql(file->path(), sql); };
    other("DELETE FROM Cuts WHERE Order_Num = 2 AND Num = " + std::to_string(gone));
    {
      Answerer yes(QMessageBox::Yes);
      QTest::mouseClick(w->findChild<QPushButton*>(button), Qt::LeftButton);
      // Every box is answered Yes. None may start with "שגיאה מספר", the prefix the tests treat as
      // an engine error.
      for (const QString& text : yes.texts) QVERIFY2(!text.startsWith(QStringLiteral("שגיאה מספר")), qPrintable(text));
    }
    QVERIFY(!programEnded());
    QCOMPARE(static_cast<int>(nums(2).size()), linesLeft);
    if (!reported) {
      QCOMPARE(gridRows(), linesLeft);
      return;
    }
    QCOMPARE(nums(2), (std::vector<std::int64_t>{1, 2}));
    DataReport1* report = loadedWindow<DataReport1>();
    QVERIFY(report && report->isVisible());
    // Deleted after the report was read: the report keeps showing it.
    other("DELETE FROM Cuts WHERE Order_Num = 2 AND Num = 1");
    const QString pdf = QString::fromStdString(file->dir()) + "/order.pdf";
    QVERIFY(report->exportPdf(pdf));
    QCOMPARE(testing::squeeze(testing::pdfPages(pdf).join(QString())).count(QStringLiteral("מס'פריט")), 2);
  }

  // "מחק שורה" answered while another station holds the write lock; that station then
  // deletes the same line and commits. The delete waits for the lock, finds the line
  // gone and passes it by; the list shows the order as stored.
  void deleteLineRacingAnotherStation() {
    addLines(2, {2, 5, 6});
    open(2);
    QTRY_VERIFY(!testkit::named<QTimer>(w, "Timer1")->isActive());
    QCOMPARE(gridRows(), 3);  // the last line, 6, is highlighted
    // locked tells the main thread that the other station holds the write lock. answered tells the
    // station that the Yes button is being clicked.
    std::atomic<bool> locked{false}, answered{false};
    std::thread station([&] {
      auto other = store::Database::open(file->path());
      other->immediate([&] {
        locked = true;
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        // The 5-second limit ends the wait even if no box is ever answered, so the thread cannot
        // hang the test.
        while (!answered && std::chrono::steady_clock::now() < until)
          std::this_thread::sleep_for(std::chrono::milliseconds(5));
        // Long enough for the window to be waiting on the lock, well inside its busy timeout.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        other->execute("DELETE FROM Cuts WHERE Order_Num = 2 AND Num = 6");
      });
    });
    while (!locked) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    QStringList texts;
    {
      Answerer yes(QMessageBox::Yes);
      yes.onAnswer = [&] { answered = true; };
      QTest::mouseClick(w->findChild<QPushButton*>("CmdDel"), Qt::LeftButton);
      // The texts are copied before the Answerer and its lists go out of scope.
      texts = yes.texts;
    }
    // Joining first ensures the station's delete has been committed before the file is checked.
    station.join();
    QCOMPARE(texts, QStringList{QStringLiteral("האם אתה בטוח שברצונך למחוק את ההזמנה הזו??")});
    QVERIFY(!programEnded());
    QCOMPARE(nums(2), (std::vector<std::int64_t>{2, 5}));
    QCOMPARE(gridRows(), 2);
  }

  // Printing renumbers the lines: the line list shows the stored numbers at
  // once, and its highlighted line stays the line the user stood on.
  void listShowsTheNumbersPrintingStored() {
    // Line n has width 10*n, so a row's width tells which line it is even after renumbering.
    addLines(2, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15});
    open(2);
    QTRY_VERIFY(!testkit::named<QTimer>(w, "Timer1")->isActive());
    QTableView* view = testkit::named<DBGrid>(w, "DBGrid1")->view();
    const QAbstractItemModel* model = view->model();
    int numColumn = -1, widthColumn = -1;
    for (int c = 0; c < model->columnCount(); ++c) {
      const QString caption = model->headerData(c, Qt::Horizontal).toString();
      if (caption == QStringLiteral("מס' ")) numColumn = c;
      if (caption == QStringLiteral("רוחב פתח")) widthColumn = c;
    }
    QVERIFY(numColumn >= 0 && widthColumn >= 0);
    // The cell is scrolled into view first, because the click lands on its visual rectangle inside
    // the viewport.
    auto clickRow = [&](int row) {
      const QModelIndex cell = model->index(row, numColumn);
      view->scrollTo(cell);
      QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(cell).center());
    };
    auto shownNumbers = [&] {
      QStringList numbers;
      for (int r = 0; r < model->rowCount(); ++r) numbers << model->index(r, numColumn).data().toString();
      return numbers.join(' ');
    };
    clickRow(2);
    {
      Answerer yes(QMessageBox::Yes);
      QTest::mouseClick(testkit::named<QPushButton>(w, "CmdDel"), Qt::LeftButton);
    }
    QCOMPARE(shownNumbers(), QStringLiteral("1 2 4 5 6 7 8 9 10 11 12 13 14 15"));
    clickRow(8);
    QCOMPARE(model->index(view->currentIndex().row(), widthColumn).data().toString(), QStringLiteral("100.00"));

    QTest::mouseClick(testkit::named<QPushButton>(w, "CmdPrint"), Qt::LeftButton);
    QCOMPARE(nums(2), (std::vector<std::int64_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}));
    QTRY_COMPARE(shownNumbers(), QStringLiteral("1 2 3 4 5 6 7 8 9 10 11 12 13 14"));
    // After printing, row 8 is still current and still holds the width-100 line, now shown as
    // number 9.
    QCOMPARE(view->currentIndex().row(), 8);
    QCOMPARE(testkit::named<DataSource>(w, "DataAllCuts")->currentRow(), 8);
    QCOMPARE(model->index(8, widthColumn).data().toString(), QStringLiteral("100.00"));
    QCOMPARE(model->index(8, numColumn).data().toString(), QStringLiteral("9"));
  }

  // "הדפס הזמנה" renumbers the lines, and another station locks the file before the
  // line list reads them again: the program goes on, the list keeps what it showed
  // and the line it stood on, and shows the stored numbers once the lock is gone.
  void printedNumbersShowAfterAnotherStationsLock() {
    addLines(2, {2, 5, 6});
    open(2);
    QTRY_VERIFY(!testkit::named<QTimer>(w, "Timer1")->isActive());
    auto* lines = testkit::named<DataSource>(w, "DataAllCuts");
    QTableView* view = testkit::named<DBGrid>(w, "DBGrid1")->view();
    QCOMPARE(listedNums(), QStringLiteral("2 5 6"));
    QCOMPARE(view->currentIndex().row(), 2);

    QTest::mouseClick(testkit::named<QPushButton>(w, "CmdPrint"), Qt::LeftButton);
    sqlite3* other = nullptr;
    QCOMPARE(sqlite3_open(file->path().c_str(), &other), SQLITE_OK);
    // The raw connection holds an exclusive lock on the file until COMMIT, across the window's
    // reread after the print.
    QCOMPARE(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    QTest::qWait(400);
    // Both values are taken before COMMIT, since the list may catch up as soon as the lock is
    // gone.
    const bool behind = lines->rowsBehind();
    const QString whileLocked = listedNums();
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    QVERIFY(!programEnded());
    QVERIFY(loadedWindow<FrOrder>());
    QVERIFY(behind);
    QCOMPARE(whileLocked, QStringLiteral("2 5 6"));
    QCOMPARE(nums(2), (std::vector<std::int64_t>{1, 2, 3}));
    // Once the lock is released the list shows the stored 1 2 3 and keeps row 2 current.
    QTRY_COMPARE(listedNums(), QStringLiteral("1 2 3"));
    QVERIFY(!lines->rowsBehind());
    QCOMPARE(view->currentIndex().row(), 2);
    QCOMPARE(lines->currentRow(), 2);
  }

  // The line list reads the new line once: its own refresh after the add holds
  // the write, so the notice of that write reads nothing more.
  void anAddedLineIsReadOnce() {
    addLines(2, {1});
    open(2);
    pick("חלון 3");
    QTRY_VERIFY(!testkit::named<QTimer>(w, "Timer1")->isActive());
    // The spy counts each time the line source reads its recordset during and after the add.
    QSignalSpy reads(testkit::named<DataSource>(w, "DataAllCuts"), &DataSource::recordsetChanged);
    opening(QStringLiteral("120"), QStringLiteral("100"));
    QTest::mouseClick(testkit::named<QPushButton>(w, "CmdAdd"), Qt::LeftButton);
    QTRY_VERIFY(!testkit::named<QTimer>(w, "Timer1")->isActive());
    // Pending events, such as a notice of the write, are handled before counting, so a second read
    // would be counted.
    QCoreApplication::processEvents();
    QCOMPARE(nums(2), (std::vector<std::int64_t>{1, 2}));
    QCOMPARE(listedNums(), QStringLiteral("1 2"));
    QCOMPARE(reads.count(), 1);
  }

  void printingRenumbersAndSaves() {
    addLines(2, {2, 5, 6});
    addLines(1, {4});
    open(2);
    testkit::named<QLineEdit>(w, "TextCustomerTel")->setText(QStringLiteral("050-1234567"));
    for (int round = 0; round < 2; ++round) {
      // Printing twice gives 1, 2, 3 both times; lines that are already numbered in order are not
      // changed again.
      w->CmdPrint_Click();
      QCOMPARE(nums(2), (std::vector<std::int64_t>{1, 2, 3}));
    }
    QCOMPARE(nums(1), (std::vector<std::int64_t>{4}));
    auto rs = db->openDynaset("SELECT * FROM Cuts WHERE Order_Num = 2 ORDER BY Num");
    rs->moveFirst();
    // The first line by the new Num has width 20, the line that was number 2 before printing.
    QCOMPARE(rs->value("MyWidth").toDouble(), 20.0);  // former line 2 is now line 1
    QCOMPARE(QString::fromStdString(db->scalar("SELECT CustomerTel FROM Orders WHERE Number = 2").toText()),
             QStringLiteral("050-1234567"));
    // Printing stores the customer details but leaves the order open.
    QVERIFY(!db->scalar("SELECT Open_Close FROM Orders WHERE Number = 2").toBool());

    // No lines: the details are stored and nothing else happens.
    db->execute("INSERT INTO Orders (Number, Open_Close) VALUES (3, 0)");
    // Order 3 has no lines. Printing it opens no box and still stores the typed name.
    globals().CurOrderNum = 3;
    w->GetOrderDetails(3);
    testkit::named<QLineEdit>(w, "TextCustomerName")->setText(QStringLiteral("בלי שורות"));
    Answerer none;
    w->CmdPrint_Click();
    QVERIFY(none.texts.isEmpty());
    QCOMPARE(QString::fromStdString(db->scalar("SELECT CustomerName FROM Orders WHERE Number = 3").toText()),
             QStringLiteral("בלי שורות"));
  }
};

// QTEST_MAIN builds the QApplication and runs each private slot in turn, calling init() before and
// cleanup() after each one; a data-driven slot runs once for each row of its _data function.
QTEST_MAIN(TestOrderWindow)
#include "test_order_window.moc"
