// The series picker in its window: design state, presets, key moves, and what
// a pick writes into the order window and the line-calculation record.
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>

#include "PreviewFixture.h"
#include "orders/FormSelectSerial.h"
#include "shell/DBGrid.h"
#include "shell/DataSource.h"
#include "support/FindControl.h"

using namespace tarvex;
using orders::lineCalc;
using orders::Tagged;

namespace {

// Two series: a window series (AutoNum 1) and a door series (AutoNum 2).
void addSeries() {
  // The NULL sign keeps this series off the door rule. Its track and sash counts (2 and 2) are
  // what the plain-pick test reads back from the order window.
  fixture::sql("INSERT INTO Serials (Name, Nativ_Num, Kanaf_Num, Sign, Kanaf_W) VALUES ('חלון 7000', 2, 2, NULL, 3)");
  // The sign 'd2000' is the exact text the door rule accepts, so picking this row sets the door
  // state.
  fixture::sql("INSERT INTO Serials (Name, Nativ_Num, Kanaf_Num, Sign, Kanaf_W) VALUES ('דלת 2000', 1, 1, 'd2000', 3)");
}

// Values a pick must leave alone when the box is clear.
void seedMonoblockFields() {
  // Sets every monoblock field to a value that differs from what a default ticked pick writes
  // (2.8, 18, "6.5", 12.7, 4.5). A plain pick that overwrote them would then show up as a
  // difference.
  auto& r = lineCalc();
  r.MonoWidthCut = 1.25;
  r.MonoHeightCut = 9.5;
  r.UThick = std::string("5.3");
  r.UAllowance = 10.3;
  r.SlatThick = 3.75;
}

// Looks up a child by object name and only warns when it is missing. Callers dereference the
// result, so a missing control still stops the test with a crash rather than a clean failure.
template <class T>
T* child(QWidget* w, const char* name) {
  T* c = w->findChild<T*>(QString::fromLatin1(name));
  if (!c) qWarning("no control %s", name);
  return c;
}

// Used to follow focus as it moves across the picker and order-window controls after key presses
// and ticks.
QWidget* focused() { return QApplication::focusWidget(); }

}  // namespace

// Each test slot runs against a new database in a new temporary directory, with a newly opened
// order window. init and cleanup bracket every slot.
class TestSeriesPicker : public QObject {
  Q_OBJECT
  std::unique_ptr<QTemporaryDir> dir_;
  // The window a pick writes into. It is set to nullptr by the case that unloads it, so later
  // checks skip it.
  FrOrder* order_ = nullptr;

  // Opens the picker and waits until it is the active window, so the focus checks that follow are
  // meaningful. Returns nullptr if it never becomes active.
  FormSelectSerial* openPicker() {
    // A picker unloaded by a pick is gone once its deletion has run.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Open on a picker that is already loaded only raises it, so a leftover picker would carry old
    // state into the test.
    if (loadedWindow<FormSelectSerial>()) qWarning("the last picker is still loaded");
    FormSelectSerial::Open();
    auto* w = loadedWindow<FormSelectSerial>();
    // A picker that never becomes active is reported as nullptr; tests check for that before using
    // it.
    if (w && !QTest::qWaitForWindowActive(w)) return nullptr;
    return w;
  }

  // Marks row `row` of the picker's grid with a click.
  void mark(FormSelectSerial* w, int row) {
    // Clicks a cell in column 2 of the given row. The check then confirms that the data source's
    // current row followed the click, because a pick reads the current row.
    QTableView* view = testkit::named<DBGrid>(w, "DBGrid1")->view();
    const QRect cell = view->visualRect(view->model()->index(row, 2));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
    QCOMPARE(testkit::named<DataSource>(w, "DataSerials")->currentRow(), row);
  }

  // Uses click() so the check box toggles through the same signal path as a user click, which
  // enables or disables the monoblock controls.
  static void tick(FormSelectSerial* w) { testkit::named<QCheckBox>(w, "CheckKind")->click(); }

 private slots:
  void init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    // Creates the schema in the new directory before the order window opens, so the window sees an
    // empty Serials table.
    fixture::makeDatabase(*dir_);
    order_ = fixture::openOrderWindow();
    QVERIFY(order_);
  }

  void cleanup() {
    // Unloads every window before the directory is removed, so nothing still holds the database
    // when its files go.
    fixture::unloadAll();
    dir_.reset();
  }

  // The design state is a fixed-size window (minimum equals maximum) with no min/max buttons, and
  // it is not modal. The grid is read-only and starts on row 0 with focus. Every monoblock control
  // starts disabled with its design text.
  void opensInItsDesignState() {
    addSeries();
    FormSelectSerial* w = openPicker();
    QVERIFY(w);
    QCOMPARE(w->objectName(), QStringLiteral("FormSelectSerial"));
    QCOMPARE(w->windowTitle(), QStringLiteral(" סדרות"));
    QCOMPARE(w->layoutDirection(), Qt::RightToLeft);
    QCOMPARE(w->minimumSize(), w->maximumSize());
    QVERIFY(!(w->windowFlags() & Qt::WindowMinMaxButtonsHint));
    QVERIFY(!w->isModal());
    QCOMPARE(testkit::named<DBGrid>(w, "DBGrid1")->caption(), QStringLiteral("סדרות"));
    QVERIFY(!testkit::named<DBGrid>(w, "DBGrid1")->allowAddNew() &&
            !testkit::named<DBGrid>(w, "DBGrid1")->allowUpdate() &&
            !testkit::named<DBGrid>(w, "DBGrid1")->allowDelete());
    QCOMPARE(testkit::named<DataSource>(w, "DataSerials")->rowCount(), 2);
    QCOMPARE(testkit::named<DataSource>(w, "DataSerials")->currentRow(), 0);
    QCOMPARE(focused(), testkit::named<DBGrid>(w, "DBGrid1")->view());

    QCOMPARE(testkit::named<QCheckBox>(w, "CheckKind")->text(), QStringLiteral("האם החלון הוא מסוג \" מונובלוק \" ?"));
    // Also pins the caption's length at 33 characters, which guards the exact spacing around the
    // quoted word.
    QCOMPARE(testkit::named<QCheckBox>(w, "CheckKind")->text().size(), 33);
    QVERIFY(!testkit::named<QCheckBox>(w, "CheckKind")->isChecked());
    QCOMPARE(testkit::named<QGroupBox>(w, "FrameMonoblock")->title(), QStringLiteral("נתוני  מונובלוק"));
    QCOMPARE(testkit::named<QComboBox>(w, "ComboMonoBlock")->count(), 3);
    QCOMPARE(testkit::named<QComboBox>(w, "ComboMonoBlock")->itemText(2), QStringLiteral("מונובלוק : 20 מכסה 15"));
    // Neither combo has a selection until the box is ticked.
    QCOMPARE(testkit::named<QComboBox>(w, "ComboMonoBlock")->currentIndex(), -1);
    QCOMPARE(testkit::named<QComboBox>(w, "Combo_U_Thick")->itemText(0), QStringLiteral("6.5"));
    QCOMPARE(testkit::named<QComboBox>(w, "Combo_U_Thick")->itemText(1), QStringLiteral("5.3"));
    QCOMPARE(testkit::named<QComboBox>(w, "Combo_U_Thick")->currentIndex(), -1);
    // Design texts for TextNum_0 to TextNum_5, in order: width whole and hundredths, height whole
    // and hundredths, slat whole and hundredths.
    const char* texts[6] = {"0", "00", "0", "00", "4", "50"};
    for (int i = 0; i < 6; ++i) {
      // Checks that the local child helper and testkit::named find the same box under the same
      // name.
      QLineEdit* box = child<QLineEdit>(w, qPrintable(QStringLiteral("TextNum_%1").arg(i)));
      QCOMPARE(box, testkit::named<QLineEdit>(w, QStringLiteral("TextNum_%1").arg(i)));
      QCOMPARE(box->text(), QString::fromLatin1(texts[i]));
      QVERIFY(!box->isEnabled());
    }
    // The labels that belong to the monoblock fields are disabled together with the combos.
    for (const char* name : {"ComboMonoBlock", "Combo_U_Thick", "Label1_2", "Label1_4", "Label1_9"})
      QVERIFY2(!child<QWidget>(w, name)->isEnabled(), name);
    // The check box, the group box itself, the grid and both buttons stay enabled in the design
    // state.
    for (QWidget* c : std::initializer_list<QWidget*>{
             testkit::named<QCheckBox>(w, "CheckKind"), testkit::named<QGroupBox>(w, "FrameMonoblock"),
             testkit::named<DBGrid>(w, "DBGrid1"), testkit::named<QPushButton>(w, "CmdPic"),
             testkit::named<QPushButton>(w, "CmdClose")})
      QVERIFY(c->isEnabled());
    QCOMPARE(testkit::named<QPushButton>(w, "CmdPic")->text(), QStringLiteral("בחר"));
    QCOMPARE(testkit::named<QPushButton>(w, "CmdClose")->text(), QStringLiteral("סגור"));
  }

  // A second Open returns the same window with its state intact; here the ticked box is still
  // ticked.
  void openingAgainOnlyBringsItToTheFront() {
    addSeries();
    FormSelectSerial* w = openPicker();
    tick(w);
    FormSelectSerial::Open();
    QCOMPARE(loadedWindow<FormSelectSerial>(), w);
    QVERIFY(testkit::named<QCheckBox>(w, "CheckKind")->isChecked());
  }

  void tickingLoadsTheFirstKindAndEachKindItsDeductions() {
    addSeries();
    FormSelectSerial* w = openPicker();
    tick(w);
    QVERIFY(testkit::named<QCheckBox>(w, "CheckKind")->isChecked());
    for (QWidget* c : std::initializer_list<QWidget*>{
             testkit::named<QComboBox>(w, "ComboMonoBlock"), testkit::named<QComboBox>(w, "Combo_U_Thick"),
             testkit::named<QLineEdit>(w, "TextNum_0"), testkit::named<QLineEdit>(w, "TextNum_5"),
             testkit::named<QLabel>(w, "Label1_9")})
      QVERIFY(c->isEnabled());
    QCOMPARE(testkit::named<QComboBox>(w, "ComboMonoBlock")->currentIndex(), 0);
    QCOMPARE(testkit::named<QComboBox>(w, "Combo_U_Thick")->currentText(), QStringLiteral("6.5"));
    // Ticking moves focus to the whole width box.
    QCOMPARE(focused(), testkit::named<QLineEdit>(w, "TextNum_0"));

    const char* expected[3][4] = {{"2", "80", "18", "00"}, {"0", "00", "28", "00"}, {"0", "00", "20", "08"}};
    testkit::named<QLineEdit>(w, "TextNum_4")->setText(QStringLiteral("5"));  // presets leave the slat thickness alone
    testkit::named<QComboBox>(w, "ComboMonoBlock")->setFocus();
    for (int k = 0; k < 3; ++k) {
      // At k = 0 the kind that ticking loaded is checked. Each Down then moves to the next kind
      // and must reload the four width and height boxes from that preset.
      if (k > 0) QTest::keyClick(testkit::named<QComboBox>(w, "ComboMonoBlock"), Qt::Key_Down);
      QCOMPARE(testkit::named<QComboBox>(w, "ComboMonoBlock")->currentIndex(), k);
      for (int i = 0; i < 4; ++i)
        QCOMPARE(testkit::named<QLineEdit>(w, QStringLiteral("TextNum_%1").arg(i))->text(),
                 QString::fromLatin1(expected[k][i]));
      // Changing the kind leaves the slat box and the U thickness as they were.
      QCOMPARE(testkit::named<QLineEdit>(w, "TextNum_4")->text(), QStringLiteral("5"));
      QCOMPARE(testkit::named<QComboBox>(w, "Combo_U_Thick")->currentText(), QStringLiteral("6.5"));
    }

    // Clearing keeps the texts and disables; ticking again starts from the first kind.
    testkit::named<QComboBox>(w, "Combo_U_Thick")->setCurrentIndex(1);
    testkit::named<QLineEdit>(w, "TextNum_0")->setText(QStringLiteral("7"));
    tick(w);
    QVERIFY(!testkit::named<QCheckBox>(w, "CheckKind")->isChecked());
    QVERIFY(!testkit::named<QLineEdit>(w, "TextNum_0")->isEnabled() &&
            !testkit::named<QComboBox>(w, "ComboMonoBlock")->isEnabled());
    QCOMPARE(testkit::named<QLineEdit>(w, "TextNum_0")->text(), QStringLiteral("7"));
    // Clearing keeps the last kind chosen (index 2) as well as the typed texts.
    QCOMPARE(testkit::named<QComboBox>(w, "ComboMonoBlock")->currentIndex(), 2);
    tick(w);
    // Ticking again resets the kind to 0 and reloads width and height from it, and it resets the U
    // thickness to index 0. The slat box keeps the typed "5".
    QCOMPARE(testkit::named<QComboBox>(w, "ComboMonoBlock")->currentIndex(), 0);
    QCOMPARE(testkit::named<QLineEdit>(w, "TextNum_0")->text(), QStringLiteral("2"));
    QCOMPARE(testkit::named<QLineEdit>(w, "TextNum_1")->text(), QStringLiteral("80"));
    QCOMPARE(testkit::named<QComboBox>(w, "Combo_U_Thick")->currentIndex(), 0);
    QCOMPARE(testkit::named<QLineEdit>(w, "TextNum_4")->text(), QStringLiteral("5"));
  }

  void enterDownAndUpFollowTheTabOrder() {
    addSeries();
    FormSelectSerial* w = openPicker();
    tick(w);
    // Enter and Down go forward through height, width (hundredths first), the check box and the kind.
    QWidget* forward[] = {testkit::named<QLineEdit>(w, "TextNum_3"), testkit::named<QLineEdit>(w, "TextNum_2"),
                          testkit::named<QLineEdit>(w, "TextNum_1"), testkit::named<QLineEdit>(w, "TextNum_0"),
                          testkit::named<QCheckBox>(w, "CheckKind")};
    testkit::named<QLineEdit>(w, "TextNum_3")->setFocus();
    for (size_t i = 0; i + 1 < std::size(forward); ++i) {
      QCOMPARE(focused(), forward[i]);
      // Return and Down alternate, so the walk shows that both keys move forward.
      QTest::keyClick(focused(), i % 2 ? Qt::Key_Down : Qt::Key_Return);
      QTRY_COMPARE(focused(), forward[i + 1]);
    }
    // In the slat row, Return moves from the whole box to the hundredths box and then on to the
    // U-thickness combo.
    testkit::named<QLineEdit>(w, "TextNum_4")->setFocus();
    QTest::keyClick(testkit::named<QLineEdit>(w, "TextNum_4"), Qt::Key_Return);
    QTRY_COMPARE(focused(), testkit::named<QLineEdit>(w, "TextNum_5"));
    QTest::keyClick(testkit::named<QLineEdit>(w, "TextNum_5"), Qt::Key_Return);
    QTRY_COMPARE(focused(), testkit::named<QComboBox>(w, "Combo_U_Thick"));
    testkit::named<QLineEdit>(w, "TextNum_4")->setFocus();
    // Up moves backward: from the whole slat box to the kind combo, and from the height hundredths
    // box to the pick button.
    QTest::keyClick(testkit::named<QLineEdit>(w, "TextNum_4"), Qt::Key_Up);
    QTRY_COMPARE(focused(), testkit::named<QComboBox>(w, "ComboMonoBlock"));
    testkit::named<QLineEdit>(w, "TextNum_3")->setFocus();
    QTest::keyClick(testkit::named<QLineEdit>(w, "TextNum_3"), Qt::Key_Up);
    QTRY_COMPARE(focused(), testkit::named<QWidget>(w, "CmdPic"));
  }

  // Leaving an empty whole box refills it with "0", and leaving an empty hundredths box refills it
  // with "00". A single typed digit stays as typed and is read as hundredths.
  void leavingAnEmptyBoxRefillsItAndOneDigitStaysHundredths() {
    addSeries();
    FormSelectSerial* w = openPicker();
    tick(w);
    testkit::named<QLineEdit>(w, "TextNum_0")->setFocus();
    testkit::named<QLineEdit>(w, "TextNum_0")->clear();
    testkit::named<QLineEdit>(w, "TextNum_1")->setFocus();
    QCOMPARE(testkit::named<QLineEdit>(w, "TextNum_0")->text(), QStringLiteral("0"));
    testkit::named<QLineEdit>(w, "TextNum_1")->setText(QStringLiteral("7"));
    testkit::named<QLineEdit>(w, "TextNum_2")->setFocus();
    QCOMPARE(testkit::named<QLineEdit>(w, "TextNum_1")->text(), QStringLiteral("7"));
    testkit::named<QLineEdit>(w, "TextNum_2")->clear();
    testkit::named<QLineEdit>(w, "TextNum_3")->setFocus();
    testkit::named<QLineEdit>(w, "TextNum_3")->clear();
    // Moving focus back to TextNum_2 is what makes TextNum_3 lose focus and be refilled.
    testkit::named<QLineEdit>(w, "TextNum_2")->setFocus();
    QCOMPARE(testkit::named<QLineEdit>(w, "TextNum_2")->text(), QStringLiteral("0"));
    QCOMPARE(testkit::named<QLineEdit>(w, "TextNum_3")->text(), QStringLiteral("00"));
    testkit::named<QPushButton>(w, "CmdPic")->click();
    // The pick reads the refilled texts: width 0 + 7/100 = 0.07, and height 0 + 00/100 = 0.
    QCOMPARE(lineCalc().MonoWidthCut, Tagged(0.07));
    QCOMPARE(lineCalc().MonoHeightCut, 0.0);
  }

  void plainPickWritesTheSeriesAndKeepsTheMonoblockValues() {
    addSeries();
    seedMonoblockFields();
    // Snapshots the record, then sets IsMonoblock and the kind label to monoblock values, so the
    // test can see a plain pick clear them.
    const orders::LineCalc before = lineCalc();
    lineCalc().IsMonoblock = true;
    testkit::named<QLabel>(order_, "LabelKind")->setText(QStringLiteral("מונו בלוק : 30"));
    FormSelectSerial* w = openPicker();
    testkit::named<QPushButton>(w, "CmdPic")->click();

    QCOMPARE(testkit::named<QLabel>(order_, "LabelSerial")->text(), QStringLiteral("חלון 7000"));
    QCOMPARE(testkit::named<QLabel>(order_, "LabelNativ")->text(), QStringLiteral("2"));
    QCOMPARE(testkit::named<QLabel>(order_, "LabelKanaf")->text(), QStringLiteral("2"));
    // CurSerialNum takes the row's AutoNum, which is 1 for the window series.
    QCOMPARE(globals().CurSerialNum, std::int16_t(1));
    QVERIFY(testkit::named<QFrame>(order_, "FrameDoorMashkof")->isHidden());
    QVERIFY(!lineCalc().IsDoorSeries);
    QVERIFY(!lineCalc().IsMonoblock);
    QCOMPARE(testkit::named<QLabel>(order_, "LabelKind")->text(), QStringLiteral("רגיל"));
    // A plain pick clears IsMonoblock but leaves the five monoblock values exactly as seeded.
    QCOMPARE(lineCalc().MonoWidthCut, before.MonoWidthCut);
    QCOMPARE(lineCalc().MonoHeightCut, before.MonoHeightCut);
    QCOMPARE(lineCalc().UThick, before.UThick);
    QCOMPARE(lineCalc().UAllowance, before.UAllowance);
    QCOMPARE(lineCalc().SlatThick, before.SlatThick);
    // Focus goes to the order window's first box, with all of its text selected.
    QCOMPARE(order_->window()->focusWidget(), testkit::named<QLineEdit>(order_, "TextNum_0"));
    QCOMPARE(testkit::named<QLineEdit>(order_, "TextNum_0")->selectedText(),
             testkit::named<QLineEdit>(order_, "TextNum_0")->text());
    // Picker deletion is deferred, so its unloading is awaited with QTRY.
    QTRY_VERIFY(!loadedWindow<FormSelectSerial>());
  }

  void theDoorRuleTakesExactlyD2000() {
    struct Case {
      const char* sign;  // nullptr: Null
      bool door;
    } cases[] = {{"d2000", true}, {"D2000", false}, {"d2000 ", false}, {nullptr, false}};
    for (const Case& c : cases) {
      fixture::sql("DELETE FROM Serials");
      // Binds the sign as a parameter, so nullptr becomes a real NULL rather than the text "Null".
      fixture::sql("INSERT INTO Serials (Name, Nativ_Num, Kanaf_Num, Sign) VALUES ('ס', 1, 2, ?)",
                   {c.sign ? store::Value(c.sign) : store::Value()});
      // Puts the frame in the opposite of its expected state, so the check can only pass if the
      // pick set it.
      testkit::named<QFrame>(order_, "FrameDoorMashkof")->setVisible(!c.door);
      FormSelectSerial* w = openPicker();
      QVERIFY(w);
      testkit::named<QPushButton>(w, "CmdPic")->click();
      QTRY_VERIFY(!loadedWindow<FormSelectSerial>());
      const QString what = c.sign ? QString::fromLatin1(c.sign) : QStringLiteral("Null");
      QVERIFY2(testkit::named<QFrame>(order_, "FrameDoorMashkof")->isVisible() == c.door, qPrintable(what));
      QVERIFY2(lineCalc().IsDoorSeries == c.door, qPrintable(what));
      // A door pick focuses the order window's TextNum_4; any other pick focuses TextNum_0.
      QLineEdit* box = testkit::named<QLineEdit>(order_, QStringLiteral("TextNum_%1").arg(c.door ? 4 : 0));
      QVERIFY2(order_->window()->focusWidget() == box, qPrintable(what));
      QCOMPARE(box->selectedText(), box->text());
    }
  }

  void monoblockPickTakesTheBoxesAndTheList() {
    addSeries();
    FormSelectSerial* w = openPicker();
    mark(w, 1);  // the door series, with the monoblock option
    tick(w);
    testkit::named<QPushButton>(w, "CmdPic")->click();
    auto& r = lineCalc();
    QVERIFY(r.IsMonoblock);
    QVERIFY(r.IsDoorSeries);
    // These are the values of the first kind with the slat design texts: 2 + 80/100, 18 + 0, U
    // "6.5" with allowance 12.7, and 4 + 50/100.
    QCOMPARE(r.MonoWidthCut, Tagged(2.8));
    QCOMPARE(r.MonoHeightCut, 18.0);
    QCOMPARE(r.UThick, Tagged(std::string("6.5")));
    QCOMPARE(r.UAllowance, Tagged(12.7));
    QCOMPARE(r.SlatThick, Tagged(4.5));
    QCOMPARE(testkit::named<QLabel>(order_, "LabelKind")->text(), QStringLiteral("מונו בלוק : 10"));
    // The door series was inserted second, so its AutoNum is 2.
    QCOMPARE(globals().CurSerialNum, std::int16_t(2));

    w = openPicker();
    QVERIFY(!testkit::named<QCheckBox>(w, "CheckKind")->isChecked());  // a new opening starts from the design state
    QCOMPARE(testkit::named<QLineEdit>(w, "TextNum_4")->text(), QStringLiteral("4"));
    tick(w);
    testkit::named<QComboBox>(w, "ComboMonoBlock")->setFocus();
    // Two Downs reach kind 2, which loads width 0 and "00" and height 20 and "08". Setting the
    // slat hundredths to "5" then gives 4 + 5/100 = 4.05.
    QTest::keyClick(testkit::named<QComboBox>(w, "ComboMonoBlock"), Qt::Key_Down);
    QTest::keyClick(testkit::named<QComboBox>(w, "ComboMonoBlock"), Qt::Key_Down);
    testkit::named<QComboBox>(w, "Combo_U_Thick")->setCurrentIndex(1);
    testkit::named<QLineEdit>(w, "TextNum_5")->setText(QStringLiteral("5"));
    testkit::named<QPushButton>(w, "CmdPic")->click();
    QCOMPARE(r.MonoWidthCut, Tagged(0.0));
    QCOMPARE(r.MonoHeightCut, 20.08);
    QCOMPARE(r.UThick, Tagged(std::string("5.3")));
    QCOMPARE(r.UAllowance, Tagged(10.3));
    QCOMPARE(r.SlatThick, Tagged(4.05));
    QCOMPARE(testkit::named<QLabel>(order_, "LabelKind")->text(), QStringLiteral("מונובלוק : 20 מכסה 15"));
    // The new picker was not marked, so row 0, the window series, was picked and the door state is
    // cleared.
    QVERIFY(!r.IsDoorSeries);
  }

  void enterDoubleClickAndTheButtonPickTheMarkedRow() {
    addSeries();
    for (int how = 0; how < 3; ++how) {
      // Resets the number before each pass, so every pass must write it itself.
      globals().CurSerialNum = 0;
      FormSelectSerial* w = openPicker();
      mark(w, 1);
      QTableView* view = testkit::named<DBGrid>(w, "DBGrid1")->view();
      if (how == 0) {
        QTest::keyClick(view, Qt::Key_Return);
      } else if (how == 1) {
        const QRect cell = view->visualRect(view->model()->index(1, 2));
        // A double click on the marked row's cell picks it, just as Return and the button do.
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, cell.center());
      } else {
        testkit::named<QPushButton>(w, "CmdPic")->click();
      }
      QCOMPARE(globals().CurSerialNum, std::int16_t(2));
      QCOMPARE(testkit::named<QLabel>(order_, "LabelSerial")->text(), QStringLiteral("דלת 2000"));
      QTRY_VERIFY(!loadedWindow<FormSelectSerial>());
    }
    // Other keys in the grid are the grid's.
    FormSelectSerial* w = openPicker();
    // Resets the number after opening, so a change can only come from the key press below.
    globals().CurSerialNum = 0;
    QTest::keyClick(testkit::named<DBGrid>(w, "DBGrid1")->view(), Qt::Key_Down);
    QCOMPARE(testkit::named<DataSource>(w, "DataSerials")->currentRow(), 1);
    // Down only moves the grid's current row. Nothing is picked and the picker stays loaded.
    QCOMPARE(globals().CurSerialNum, std::int16_t(0));
    QVERIFY(loadedWindow<FormSelectSerial>());
  }

  void closingWritesNothing() {
    addSeries();
    // Both the close button and closing the window itself are checked, with the box ticked, to
    // show that the ticked state is not written either.
    for (int how = 0; how < 2; ++how) {
      FormSelectSerial* w = openPicker();
      tick(w);
      if (how == 0)
        testkit::named<QPushButton>(w, "CmdClose")->click();
      else
        w->close();
      QTRY_VERIFY(!loadedWindow<FormSelectSerial>());
      // The fresh order window's values stay in place: no serial number, no monoblock and the
      // ordinary kind caption.
      QCOMPARE(globals().CurSerialNum, std::int16_t(0));
      QVERIFY(!lineCalc().IsMonoblock);
      QCOMPARE(testkit::named<QLabel>(order_, "LabelSerial")->text(), QString());
      QCOMPARE(testkit::named<QLabel>(order_, "LabelKind")->text(), QStringLiteral("רגיל"));
    }
  }

  void picksThatCannotCompleteAreRefusedAndThePickerStays_data() {
    // clang-format off
    QTest::addColumn<QString>("rows");      // statements run before opening
    QTest::addColumn<int>("badBox");        // -1: none; else this box gets "x" with the box ticked
    QTest::addColumn<bool>("closeOrder");
    QTest::addColumn<QString>("inMessage");
    QTest::addColumn<QString>("afterOpening");  // a statement run while the picker is open
    QTest::newRow("empty table") << QString() << -1 << false << QStringLiteral("לא סומנה") << QString();
    QTest::newRow("null name") << QStringLiteral("INSERT INTO Serials (Name, Nativ_Num, Kanaf_Num) VALUES (NULL, 1, 2)")
                               << -1 << false << QStringLiteral("שם סדרה") << QString();
    QTest::newRow("null tracks") << QStringLiteral("INSERT INTO Serials (Name, Nativ_Num, Kanaf_Num) VALUES ('א', NULL, 2)")
                                 << -1 << false << QStringLiteral("מס. נתיב") << QString();
    QTest::newRow("null sashes") << QStringLiteral("INSERT INTO Serials (Name, Nativ_Num, Kanaf_Num) VALUES ('א', 1, NULL)")
                                 << -1 << false << QStringLiteral("מס. כנף") << QString();
    // AutoNum is given explicitly so that it exceeds the std::int16_t range of CurSerialNum.
    QTest::newRow("key above 32767")
        << QStringLiteral("INSERT INTO Serials (AutoNum, Name, Nativ_Num, Kanaf_Num) VALUES (32768, 'א', 1, 2)") << -1
        << false << QStringLiteral("32767") << QString();
    const QString good = QStringLiteral("INSERT INTO Serials (Name, Nativ_Num, Kanaf_Num) VALUES ('א', 1, 2)");
    // badBox is the TextNum index: 1 is width hundredths, 2 is height whole and 5 is slat
    // hundredths.
    QTest::newRow("width deduction") << good << 1 << false << QStringLiteral("הורדה מהרוחב") << QString();
    QTest::newRow("height deduction") << good << 2 << false << QStringLiteral("הורדה מהגובה") << QString();
    QTest::newRow("slat thickness") << good << 5 << false << QStringLiteral("עובי שלב") << QString();
    QTest::newRow("order window closed") << good << -1 << true << QStringLiteral("חלון ההזמנות") << QString();
    // Inserts two rows (AutoNum 1 and 2), then deletes the second while the picker is open and
    // marks grid row 1. The pick must find that its row is gone.
    QTest::newRow("row deleted meanwhile")
        << good + QStringLiteral("; ") + good << -1 << false << QStringLiteral("נמחקה")
        << QStringLiteral("DELETE FROM Serials WHERE AutoNum = 2");
    // clang-format on
  }

  void picksThatCannotCompleteAreRefusedAndThePickerStays() {
    QFETCH(QString, rows);
    QFETCH(int, badBox);
    QFETCH(bool, closeOrder);
    QFETCH(QString, inMessage);
    QFETCH(QString, afterOpening);
    // Splits on ';' so one string can run several statements; an empty string runs none.
    for (const QString& statement : rows.split(u';', Qt::SkipEmptyParts)) fixture::sql(statement.toStdString());
    FormSelectSerial* w = openPicker();
    QVERIFY(w);
    if (!afterOpening.isEmpty()) {
      fixture::sql(afterOpening.toStdString());
      mark(w, 1);
    }
    if (badBox >= 0) {
      tick(w);
      testkit::named<QLineEdit>(w, QStringLiteral("TextNum_%1").arg(badBox))->setText(QStringLiteral("x"));
    }
    if (closeOrder) {
      unloadWindow(order_);
      // Runs the order window's deferred deletion, so the pick finds no order window at all.
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      QVERIFY(!loadedWindow<FrOrder>());
      order_ = nullptr;
    }
    {
      // Collects the message boxes shown while it exists. Exactly one critical box, titled with
      // the picker's caption, is expected.
      fixture::MessageCatcher boxes;
      testkit::named<QPushButton>(w, "CmdPic")->click();
      QCOMPARE(boxes.texts.size(), 1);
      QVERIFY2(boxes.texts[0].contains(inMessage), qPrintable(boxes.texts[0]));
      QCOMPARE(boxes.titles[0], QStringLiteral("בחירת סדרה"));
      QCOMPARE(boxes.icons[0], QMessageBox::Critical);
    }
    // A refused pick leaves the picker loaded and visible and writes no serial number and no
    // monoblock state. It also leaves the order window's labels at their fresh values.
    QCOMPARE(loadedWindow<FormSelectSerial>(), w);
    QVERIFY(w->isVisible());
    QCOMPARE(globals().CurSerialNum, std::int16_t(0));
    QVERIFY(!lineCalc().IsMonoblock);
    if (order_) {
      QCOMPARE(testkit::named<QLabel>(order_, "LabelSerial")->text(), QString());
      QCOMPARE(testkit::named<QLabel>(order_, "LabelKind")->text(), QStringLiteral("רגיל"));
    }
    // When a box was spoiled, the refusal moves focus to that box.
    if (badBox >= 0) QCOMPARE(w->focusWidget(), testkit::named<QLineEdit>(w, QStringLiteral("TextNum_%1").arg(badBox)));
  }
};

QTEST_MAIN(TestSeriesPicker)
#include "test_series_picker.moc"
