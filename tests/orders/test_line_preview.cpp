// The line preview: its look, both feeders with their sources, one window,
// and printing it as a picture without its buttons.
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QToolButton>

#include "PreviewFixture.h"
#include "orders/FormView.h"
#include "shell/DBCombo.h"
#include "shell/DataSource.h"
#include "shell/report/TextFit.h"
#include "support/FindControl.h"
#include "support/PinnedClock.h"
#include "support/Rounding.h"

using namespace tarvex;
using orders::lineCalc;

namespace {

// Order 1's line list and the kind and colour lists need rows of their own.
void addLookups() {
  // The four part prefixes, in the order used for index 0 to 3 everywhere else here. Each one's
  // Kind and Color tables get exactly one row named with that index, so part 2's kind list holds
  // the row that LabelKind_2 is later expected to show.
  const char* parts[4] = {"Mashkof", "Kanaf", "Glass", "Reshet"};
  for (int i = 0; i < 4; ++i) {
    // The table name is joined from the prefix, so "Mashkof" gives MashkofKind, while the row's
    // name goes in as a bound parameter.
    fixture::sql(std::string("INSERT INTO ") + parts[i] + "Kind (Name) VALUES (?)",
                 {store::Value("סוג " + std::to_string(i))});
    fixture::sql(std::string("INSERT INTO ") + parts[i] + "Color (Name) VALUES (?)",
                 {store::Value("צבע " + std::to_string(i))});
  }
}

// A series and its AutoNum.
std::int16_t addSeries(const char* name, int sashes, double kanafW, const char* sign) {
  // Columns and values pair up by position: Mashkof offsets 0 and 0, Kanaf_W from kanafW and
  // Kanaf_H -5, Glass -10 and -15, Reshet 1 and -6, Nativ_Num 2, Kanaf_Num from sashes, and Sign
  // null when sign is null. With three sashes, kanafW 0 and a 100 by 120 opening, the sash, glass
  // and screen widths expected later equal (100 + offset) / 3, e.g. glass (100 - 10) / 3 = 30. The
  // heights equal 120 plus the offset, e.g. screen 120 - 6 = 114.
  fixture::sql(
      "INSERT INTO Serials (Name, Mashkof_W, Mashkof_H, Kanaf_W, Kanaf_H, Glass_W, Glass_H, Reshet_W, Reshet_H,"
      " Nativ_Num, Kanaf_Num, Sign) VALUES (?, 0, 0, ?, -5, -10, -15, 1, -6, 2, ?, ?)",
      {store::Value(name), store::Value(kanafW), store::Value(sashes), sign ? store::Value(sign) : store::Value()});
  // The new row's key is taken as the largest AutoNum, which holds while AutoNum grows with each
  // insert. It is narrowed to the int16 that chooseSeries takes.
  return static_cast<std::int16_t>(
      store::Database::open(globals().DbPath)->scalar("SELECT MAX(AutoNum) FROM Serials").toInt());
}

// Today as the preview writes it, by the pinned clock.
const QString kToday = QStringLiteral("07/03/2031");

// The texts of the four parts' labels named base_0 .. base_3.
QStringList texts(const QWidget* window, const char* base) {
  QStringList out;
  // The index order is the part order, the same as the row captions Label6 to Label9 checked in
  // looksAsDesigned.
  for (int i = 0; i < 4; ++i)
    out << testkit::named<QLabel>(window, QStringLiteral("%1_%2").arg(QLatin1String(base)).arg(i))->text();
  return out;
}

}  // namespace

// Each slot runs on a fresh database made in init. The pinned clock lives as long as the object,
// so every date label reads kToday.
class TestLinePreview : public QObject {
  Q_OBJECT
  testkit::PinnedClock clock_;
  // Holds the database and the printed PDF. cleanup deletes the directory only after
  // fixture::unloadAll has run.
  std::unique_ptr<QTemporaryDir> dir_;
  // Not owned here. init replaces it with the window that fixture::openOrderWindow returns.
  FrOrder* order_ = nullptr;

  // The order window set for a line of the series: as a pick leaves it.
  void chooseSeries(std::int16_t serial, const QString& name, bool door) {
    // CmdOK_Click reads the chosen series from this global and the line calculator's flags, so
    // these must be set before it runs. IsMonoblock is cleared on every call so an earlier setting
    // cannot carry over.
    globals().CurSerialNum = serial;
    lineCalc().IsDoorSeries = door;
    lineCalc().IsMonoblock = false;
    testkit::named<QLabel>(order_, "LabelSerial")->setText(name);
    // The door-frame inputs are shown only for a door series, matching the door flag set above.
    testkit::named<QFrame>(order_, "FrameDoorMashkof")->setVisible(door);
  }

  // The width goes in field 0 and the height in field 2. Fields 1 and 3 are set to "00" each time,
  // so nothing from an earlier call stays in them.
  void setOpening(const char* width, const char* height) {
    testkit::named<QLineEdit>(order_, "TextNum_0")->setText(QString::fromLatin1(width));
    testkit::named<QLineEdit>(order_, "TextNum_1")->setText(QStringLiteral("00"));
    testkit::named<QLineEdit>(order_, "TextNum_2")->setText(QString::fromLatin1(height));
    testkit::named<QLineEdit>(order_, "TextNum_3")->setText(QStringLiteral("00"));
  }

  // A stored line of order 1, added on another day.
  void storeLine(const QString& name, bool withTexts) {
    // clang-format off
    std::vector<store::Value> v = {store::Value(1), store::Value(name.toStdString()), 100.0, 210.0, 100.0, 210.0,
                                   100.0 / 3, 201.0, 0.0, 0.0, 0.0, 0.0};
    // For each part in order, kind, colour and count are appended, matching the column triples
    // from Mashof_Kind to Reshet_Count. Without withTexts, kind and colour stay
    // default-constructed, which the null-text test reads back as empty labels. With the twelve
    // leading values plus Order_Num and Order_Date, this gives 12 + 12 + 2 = 26 values for the 26
    // placeholders.
    for (int i = 0; i < 4; ++i) {
      store::Value kind, color;
      if (withTexts) {
        kind = "סוג " + std::to_string(i);
        color = "צבע " + std::to_string(i);
      }
      v.push_back(kind);
      v.push_back(color);
      v.emplace_back(i == 0 ? 2 : 3);  // a door line stores the sashes once
    }
    // Order_Num 1, the order that GetOrderAllCuts(1) loads below.
    v.emplace_back(1);
    // clang-format on
    v.emplace_back(store::Date{2020, 1, 15});
    fixture::sql(
        "INSERT INTO Cuts (Num, Name, MyWidth, MYHeight, Mashkof_W, Mashkof_H, Kanaf_W, Kanaf_H, Glass_W, Glass_H,"
        " Reshet_W, Reshet_H, Mashof_Kind, Mahkof_Color, Mahkof_Count, Kanaf_Kind, Kanaf_Color, Kanaf_Count,"
        " Glass_Kind, Glass_Color, Glass_Count, Reshet_Kind, Reshet_Color, Reshet_Count, Order_Num, Order_Date)"
        " VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
        v);
    // The list is reloaded so the new row is seen. The wait ends once DataAllCuts has a current
    // row; without one, viewing opens nothing, as storedLineOnAnOrderWithoutLinesDoesNothing
    // shows.
    order_->GetOrderAllCuts(1);
    QTRY_VERIFY(testkit::named<DataSource>(order_, "DataAllCuts")->currentRow() >= 0);
  }

  // Runs "הצג שורה", checking the window while it waits.
  void viewStoredLine(const std::function<void(FormView*)>& check) {
    // CmdView_Click shows the window modally and does not return until the window is closed. The
    // check therefore runs from a timer inside that modal wait, and seen proves the timer fired
    // while the window was up.
    bool seen = false;
    QTimer::singleShot(50, this, [&] {
      auto* view = qobject_cast<FormView*>(QApplication::activeModalWidget());
      QVERIFY(view);
      seen = true;
      check(view);
      // Pressing the window's own close button is what ends the modal wait and lets CmdView_Click
      // return.
      testkit::named<QPushButton>(view, "CmdClose")->click();
    });
    FormView::CmdView_Click(*order_);
    QVERIFY(seen);
    // The window must be unloaded, not merely hidden, before the next step of a test.
    QTRY_VERIFY(!loadedWindow<FormView>());
  }

 private slots:
  void init() {
    // A new temporary directory per slot, so each test starts from a database with no rows left by
    // another.
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    fixture::makeDatabase(*dir_);
    // The lookup rows are in place before the order window opens.
    addLookups();
    order_ = fixture::openOrderWindow();
    QVERIFY(order_);
  }

  void cleanup() {
    fixture::unloadAll();
    dir_.reset();
  }

  // With no series chosen on a fresh database, CmdOK_Click shows exactly one box with this text
  // and title, and opens no window.
  void noSeriesIsRefusedAndNothingOpens() {
    fixture::MessageCatcher boxes;
    FormView::CmdOK_Click(*order_);
    QCOMPARE(boxes.texts, QStringList{QStringLiteral("לא בחרת שום סדרה, לחץ על 'בחר סדרה' ")});
    QCOMPARE(boxes.titles, QStringList{QStringLiteral("בחירת סדרה")});
    QVERIFY(!loadedWindow<FormView>());
  }

  void preCalculationShowsTheComputedLineWithoutWaiting() {
    const std::int16_t serial = addSeries("חלון 3", 3, 0, nullptr);
    chooseSeries(serial, QStringLiteral("חלון 3"), false);
    setOpening("100", "120");
    // The pre-calculation feeder returns at once. Its window is shown without modality or a
    // parent, so no modal widget is active.
    FormView::CmdOK_Click(*order_);
    FormView* view = loadedWindow<FormView>();
    QVERIFY(view);
    QVERIFY(view->isVisible());
    QVERIFY(!view->isModal());
    QVERIFY(!QApplication::activeModalWidget());
    QVERIFY(!view->parentWidget());

    QCOMPARE(testkit::named<QLabel>(view, "LabelName")->text(), QStringLiteral("חלון 3"));
    QCOMPARE(testkit::named<QLabel>(view, "LabelDate")->text(), kToday);
    QCOMPARE(testkit::named<QLabel>(view, "LabelOpenWidth")->text(), QStringLiteral("100"));
    QCOMPARE(testkit::named<QLabel>(view, "LabelOpenHeight")->text(), QStringLiteral("120"));
    // Worked against addSeries' offsets: the frame is 100 by 120, the sash 100 / 3 by 120 - 5, the
    // glass (100 - 10) / 3 = 30 by 120 - 15 = 105, and the screen (100 + 1) / 3 by 120 - 6 = 114.
    // 33.3333333333333 is 100 / 3 written to fifteen significant digits.
    QCOMPARE(texts(view, "LabelWidth"), (QStringList{"100", "33.3333333333333", "30", "33.6666666666667"}));
    QCOMPARE(texts(view, "LabelHeight"), (QStringList{"120", "115", "105", "114"}));
    // The sash count is 6 = 2 × 3 sashes, while glass and screen carry the sash count of 3.
    QCOMPARE(texts(view, "LabelCount"), (QStringList{"2", "6", "3", "3"}));
    // The kind and colour labels copy the order window's combo texts. With lookups named by index,
    // this makes LabelKind_2 read "סוג 2".
    for (int i = 0; i < 4; ++i) {
      QCOMPARE(testkit::named<QLabel>(view, QStringLiteral("LabelKind_%1").arg(i))->text(),
               testkit::named<DBCombo>(order_, QStringLiteral("DBComboKind_%1").arg(i))->text());
      QCOMPARE(testkit::named<QLabel>(view, QStringLiteral("LabelColor_%1").arg(i))->text(),
               testkit::named<DBCombo>(order_, QStringLiteral("DBComboColor_%1").arg(i))->text());
    }
    QCOMPARE(testkit::named<QLabel>(view, "LabelKind_2")->text(), QStringLiteral("סוג 2"));
    QCOMPARE(testkit::named<QLabel>(view, "LabelColor_3")->text(), QStringLiteral("צבע 3"));
  }

  void doorSeriesCountsInBothFeeders() {
    const std::int16_t serial = addSeries("דלת 2000", 3, 8, "d2000");
    chooseSeries(serial, QStringLiteral("דלת 2000"), true);
    setOpening("100", "210");
    // Fields 4 and 5 are filled only in this door case, where chooseSeries has shown the door
    // frame.
    testkit::named<QLineEdit>(order_, "TextNum_4")->setText(QStringLiteral("4"));
    testkit::named<QLineEdit>(order_, "TextNum_5")->setText(QStringLiteral("00"));
    FormView::CmdOK_Click(*order_);
    FormView* view = loadedWindow<FormView>();
    QVERIFY(view);
    // The sash twice the sashes; glass and screen 0 with their counts the sashes.
    QCOMPARE(texts(view, "LabelCount"), (QStringList{"2", "6", "3", "3"}));
    QCOMPARE(texts(view, "LabelWidth"), (QStringList{"100", "33.3333333333333", "0", "0"}));
    QCOMPARE(texts(view, "LabelHeight"), (QStringList{"210", "201", "0", "0"}));
    testkit::named<QPushButton>(view, "CmdClose")->click();
    QTRY_VERIFY(!loadedWindow<FormView>());

    // The same series is then seen through the second feeder: a stored line of order 1, viewed
    // modally.
    storeLine(QStringLiteral("דלת 2000"), true);
    viewStoredLine([](FormView* v) {
      QVERIFY(v->isModal());
      QCOMPARE(testkit::named<QLabel>(v, "LabelName")->text(), QStringLiteral("דלת 2000"));
      QCOMPARE(testkit::named<QLabel>(v, "LabelDate")->text(), kToday);  // not the day the line was added
      // A stored line shows its counts as stored by storeLine, 2 then 3, 3, 3. The sash count is
      // therefore 3 here, against 6 from the pre-calculation of the same series.
      QCOMPARE(texts(v, "LabelCount"), (QStringList{"2", "3", "3", "3"}));
      // The sizes come straight from storeLine's values: Kanaf_W 100 / 3 and Kanaf_H 201, with
      // glass and screen 0.
      QCOMPARE(texts(v, "LabelWidth"), (QStringList{"100", "33.3333333333333", "0", "0"}));
      QCOMPARE(texts(v, "LabelHeight"), (QStringList{"210", "201", "0", "0"}));
      QCOMPARE(testkit::named<QLabel>(v, "LabelOpenWidth")->text(), QStringLiteral("100"));
      QCOMPARE(testkit::named<QLabel>(v, "LabelKind_1")->text(), QStringLiteral("סוג 1"));
      QCOMPARE(testkit::named<QLabel>(v, "LabelColor_1")->text(), QStringLiteral("צבע 1"));
    });
  }

  void storedLineWithNullTextsLeavesThemBlank() {
    // No texts are stored, and Name is then set to NULL, so every text field of the row is null.
    // The list is reloaded to pick up the update.
    storeLine(QString(), false);
    fixture::sql("UPDATE Cuts SET Name = NULL");
    order_->GetOrderAllCuts(1);
    QTRY_VERIFY(testkit::named<DataSource>(order_, "DataAllCuts")->currentRow() >= 0);
    viewStoredLine([](FormView* v) {
      QCOMPARE(testkit::named<QLabel>(v, "LabelName")->text(), QString());
      for (int i = 0; i < 4; ++i) {
        QCOMPARE(testkit::named<QLabel>(v, QStringLiteral("LabelKind_%1").arg(i))->text(), QString());
        QCOMPARE(testkit::named<QLabel>(v, QStringLiteral("LabelColor_%1").arg(i))->text(), QString());
      }
      // The numbers still show while the texts stay blank.
      QCOMPARE(testkit::named<QLabel>(v, "LabelCount_0")->text(), QStringLiteral("2"));
    });
  }

  // A Cuts table without one of its columns: each value shows in its own place.
  void storedLineOfACutsWithoutAColumn() {
    storeLine(QStringLiteral("סדרה"), true);
    // With Mashkof_W gone, LabelWidth_0 goes blank. The values stored after it (kind 0, colour 3,
    // count 1) must still reach their own labels, which would not happen if the row were read by
    // position.
    fixture::sql("ALTER TABLE Cuts DROP COLUMN Mashkof_W");
    order_->GetOrderAllCuts(1);
    QTRY_VERIFY(testkit::named<DataSource>(order_, "DataAllCuts")->currentRow() >= 0);
    viewStoredLine([](FormView* v) {
      QCOMPARE(testkit::named<QLabel>(v, "LabelWidth_0")->text(), QString());
      QVERIFY(!testkit::named<QLabel>(v, "LabelHeight_0")->text().isEmpty());
      QCOMPARE(testkit::named<QLabel>(v, "LabelKind_0")->text(), QStringLiteral("סוג 0"));
      QCOMPARE(testkit::named<QLabel>(v, "LabelColor_3")->text(), QStringLiteral("צבע 3"));
      QCOMPARE(testkit::named<QLabel>(v, "LabelCount_1")->text(), QStringLiteral("3"));
    });
  }

  void storedLineOnAnOrderWithoutLinesDoesNothing() {
    // The order is loaded with no Cuts rows, so DataAllCuts has no current row. Viewing then opens
    // nothing and shows no message.
    order_->GetOrderAllCuts(1);
    fixture::MessageCatcher boxes;
    FormView::CmdView_Click(*order_);
    QVERIFY(!loadedWindow<FormView>());
    QVERIFY(boxes.texts.isEmpty());
  }

  void twoPreCalculationsLeaveOneWindowWithTheSecond() {
    const std::int16_t serial = addSeries("חלון 3", 3, 0, nullptr);
    chooseSeries(serial, QStringLiteral("חלון 3"), false);
    setOpening("100", "120");
    FormView::CmdOK_Click(*order_);
    FormView* first = loadedWindow<FormView>();
    QVERIFY(first);
    setOpening("150", "90");
    // The second CmdOK_Click reuses the first window: it is the same pointer and the only FormView
    // among the top-level widgets. Its labels are rewritten from the new opening, so the sash
    // width becomes 150 / 3 = 50.
    FormView::CmdOK_Click(*order_);
    QCOMPARE(loadedWindow<FormView>(), first);
    const QWidgetList tops = QApplication::topLevelWidgets();
    QCOMPARE(int(std::count_if(tops.begin(), tops.end(), [](QWidget* w) { return qobject_cast<FormView*>(w); })), 1);
    QCOMPARE(testkit::named<QLabel>(first, "LabelOpenWidth")->text(), QStringLiteral("150"));
    QCOMPARE(testkit::named<QLabel>(first, "LabelWidth_1")->text(), QStringLiteral("50"));

    // "הצג שורה" now takes over the open window and waits.
    storeLine(QStringLiteral("שמורה"), true);
    // The stored-line feeder takes over that same window, now waiting modally, and shows the
    // stored 100 opening in place of 150.
    viewStoredLine([first](FormView* v) {
      QCOMPARE(v, first);
      QCOMPARE(testkit::named<QLabel>(v, "LabelName")->text(), QStringLiteral("שמורה"));
      QCOMPARE(testkit::named<QLabel>(v, "LabelOpenWidth")->text(), QStringLiteral("100"));
    });
  }

  void aDeletedSeriesGivesAMessageAndNoWindow() {
    const std::int16_t serial = addSeries("נמחקה", 2, 0, nullptr);
    chooseSeries(serial, QStringLiteral("נמחקה"), false);
    setOpening("100", "120");
    // Deleting every series after the pick leaves CurSerialNum naming no row. The feeder reports
    // this with one critical box and loads no window.
    fixture::sql("DELETE FROM Serials");
    fixture::MessageCatcher boxes;
    FormView::CmdOK_Click(*order_);
    QCOMPARE(boxes.texts.size(), 1);
    QCOMPARE(boxes.icons[0], QMessageBox::Critical);
    QVERIFY(!loadedWindow<FormView>());
  }

  void looksAsDesigned() {
    // Made without a feeder, so only the window's layout and look are checked.
    FormView* view = tarvex::window<FormView>();
    view->show();
    QVERIFY(QTest::qWaitForWindowActive(view));
    QCOMPARE(view->objectName(), QStringLiteral("FormView"));
    QCOMPARE(view->windowTitle(), QStringLiteral("הזמנה"));
    QCOMPARE(view->layoutDirection(), Qt::RightToLeft);
    // Equal minimum and maximum sizes fix the window's size, and no minimise or maximise button is
    // offered.
    QCOMPARE(view->minimumSize(), view->maximumSize());
    QVERIFY(!(view->windowFlags() & Qt::WindowMinMaxButtonsHint));
    QCOMPARE(view->palette().color(QPalette::Window), QColor(Qt::white));
    // Focus starts on CmdPrint and Tab moves next to CmdClose. In this right-to-left window,
    // CmdClose lies left of CmdPrint.
    QCOMPARE(QApplication::focusWidget(), testkit::named<QPushButton>(view, "CmdPrint"));
    QCOMPARE(testkit::named<QPushButton>(view, "CmdPrint")->nextInFocusChain(),
             testkit::named<QPushButton>(view, "CmdClose"));
    QCOMPARE(testkit::named<QPushButton>(view, "CmdPrint")->text(), QStringLiteral("הדפס"));
    QCOMPARE(testkit::named<QPushButton>(view, "CmdClose")->text(), QStringLiteral("סגור"));
    QVERIFY(testkit::named<QPushButton>(view, "CmdClose")->geometry().center().x() <
            testkit::named<QPushButton>(view, "CmdPrint")->geometry().center().x());

    QCOMPARE(testkit::named<QLabel>(view, "Label1")->text(), QStringLiteral("הזמנה"));
    QCOMPARE(testkit::named<QLabel>(view, "Label1")->font().pointSizeF(), 20.25);
    QVERIFY(testkit::named<QLabel>(view, "Label1")->font().bold());
    QCOMPARE(testkit::named<QLabel>(view, "LabelDate")->text(), kToday);
    QCOMPARE(testkit::named<QLabel>(view, "LabelWidth_0")->font().pointSizeF(), 12.0);
    QCOMPARE(testkit::named<QLabel>(view, "Label2")->font().pointSizeF(), 14.25);
    QVERIFY(testkit::named<QLabel>(view, "Label2")->font().underline());
    QVERIFY(testkit::named<QLabel>(view, "Label6")->font().family().startsWith(QStringLiteral("David")));
    // Counts are laid out left to right, while kinds keep the window's right-to-left direction.
    QCOMPARE(testkit::named<QLabel>(view, "LabelCount_0")->layoutDirection(), Qt::LeftToRight);
    QCOMPARE(testkit::named<QLabel>(view, "LabelKind_0")->layoutDirection(), Qt::RightToLeft);

    // Headings right to left; each row under them; rows at equal spacing.
    const QList<QLabel*> headings{testkit::named<QLabel>(view, "Label15"), testkit::named<QLabel>(view, "Label11"),
                                  testkit::named<QLabel>(view, "Label10"), testkit::named<QLabel>(view, "Label4"),
                                  testkit::named<QLabel>(view, "Label5"),  testkit::named<QLabel>(view, "Label14")};
    const QStringList captions{"פריט", "רוחב", "גובה", "כמות", "סוג", "צבע"};
    // Each heading must lie wholly left of the one before it, so the list runs from the rightmost
    // column to the leftmost.
    for (int c = 0; c < headings.size(); ++c) {
      QCOMPARE(headings[c]->text(), captions[c]);
      if (c > 0) QVERIFY(headings[c]->geometry().right() < headings[c - 1]->geometry().left());
    }
    const QList<QLabel*> rows{testkit::named<QLabel>(view, "Label6"), testkit::named<QLabel>(view, "Label7"),
                              testkit::named<QLabel>(view, "Label8"), testkit::named<QLabel>(view, "Label9")};
    const QStringList rowNames{"משקוף :", "כנף :", "זכוכית :", "רשת :"};
    // Each row's width label is centred on its row caption, and each colour label starts at the
    // colour heading's left edge. From the third row on, the gap to the row above must equal the
    // first gap, so all rows are evenly spaced.
    for (int i = 0; i < 4; ++i) {
      QCOMPARE(rows[i]->text(), rowNames[i]);
      QCOMPARE(testkit::named<QLabel>(view, QStringLiteral("LabelWidth_%1").arg(i))->geometry().center().y(),
               rows[i]->geometry().center().y());
      QCOMPARE(testkit::named<QLabel>(view, QStringLiteral("LabelColor_%1").arg(i))->geometry().left(),
               testkit::named<QLabel>(view, "Label14")->geometry().left());
      if (i > 1) QCOMPARE(rows[i]->y() - rows[i - 1]->y(), rows[1]->y() - rows[0]->y());
    }
    // The buttons lie below the last row. The remaining checks keep pairs of labels in
    // right-to-left order.
    QVERIFY(testkit::named<QPushButton>(view, "CmdPrint")->y() >
            testkit::named<QLabel>(view, "Label9")->geometry().bottom());
    QVERIFY(testkit::named<QLabel>(view, "Label3")->geometry().right() <
            testkit::named<QLabel>(view, "Label2")->geometry().left());
    QVERIFY(testkit::named<QLabel>(view, "LabelDate")->geometry().right() <
            testkit::named<QLabel>(view, "Label17")->geometry().left());
    QVERIFY(testkit::named<QLabel>(view, "Label17")->x() < view->width() / 3);
    QVERIFY(testkit::named<QLabel>(view, "LabelName")->geometry().right() <
            testkit::named<QLabel>(view, "Label13")->geometry().left());

    // Enter presses the button that has the focus.
    testkit::named<QPushButton>(view, "CmdClose")->setFocus();
    // Enter on the focused CmdClose closes the window and unloads it.
    QTest::keyClick(testkit::named<QPushButton>(view, "CmdClose"), Qt::Key_Return);
    QTRY_VERIFY(!loadedWindow<FormView>());
  }

  // A kind or series that begins with a Latin word reads right to left as a
  // paragraph, like the rest of the window: it shows exactly as the same text
  // marked right-to-left would ("AL 4500" stands rightmost, first read).
  void textBeginningWithLatinReadsRightToLeft() {
    // Both the series name and the sash kind get text that starts with Latin letters.
    storeLine(QStringLiteral("AL 4500 הזזה"), true);
    fixture::sql("UPDATE Cuts SET Kanaf_Kind = 'AL 4500 הזזה'");
    viewStoredLine([](FormView* view) {
      for (QLabel* label : {testkit::named<QLabel>(view, "LabelName"), testkit::named<QLabel>(view, "LabelKind_1")}) {
        QCOMPARE(label->text(), QStringLiteral("AL 4500 הזזה"));
        const QImage shown = label->grab().toImage();
        // U+200F is a right-to-left mark. If the label took its direction from the first strong
        // letter, the Latin start would lay it out left to right and the two images would differ.
        label->setText(QChar(0x200F) + label->text());  // a right-to-left mark in front
        QCOMPARE(label->grab().toImage(), shown);
      }
    });
  }

  // A size wider than its label shows as its value rounded at the last digit
  // shown, never short of its hundredths: exactly as the label shows that
  // rounding put into it.
  void wideSizeShowsItsValue() {
    storeLine(QStringLiteral("חלון"), true);
    // The new values need more digits than the labels can hold. For example, 45.8 / 3 = 15.2666…
    // and 43.25 / 3 = 14.41666…, 98765.4321 / 7 has a long tail, and -1234.5678 keeps its sign.
    fixture::sql(
        "UPDATE Cuts SET Kanaf_W = 45.8 / 3, Kanaf_H = 43.25 / 3, Glass_W = 98765.4321 / 7, Glass_H = -1234.5678");
    viewStoredLine([](FormView* view) {
      int rounded = 0;
      for (const char* name : {"LabelWidth_1", "LabelHeight_1", "LabelWidth_2", "LabelHeight_2"}) {
        auto* label = testkit::named<QLabel>(view, name);
        const QString value = label->text();
        const QFontMetricsF metrics(label->font(), label);
        // As narrow as the window's labels are on a screen with wider digits.
        label->resize(int(metrics.horizontalAdvance(value) * 0.7), label->height());
        // fitText picks the text for that width using the same metrics. isRoundingOf then checks
        // that the result is a rounding of the full value.
        const QString shown = report::fitText(value, label->contentsRect().width(), [&metrics](const QString& s) {
                                return metrics.horizontalAdvance(s);
                              }).text;
        QVERIFY2(tarvex::testing::isRoundingOf(shown, value), qPrintable(shown + QStringLiteral(" for ") + value));
        if (shown != value) ++rounded;
        // The label's own drawing must equal that of a label holding the fitted text, so the label
        // does the fitting itself when it paints.
        const QImage image = label->grab().toImage();
        label->setText(shown);
        QCOMPARE(label->grab().toImage(), image);
      }
      // At least one value must actually be shortened, or the checks above would prove nothing.
      QVERIFY(rounded > 0);
    });
  }

  void closingDestroysAndTheNextFeedStartsBlank() {
    const std::int16_t serial = addSeries("חלון", 2, 0, nullptr);
    chooseSeries(serial, QStringLiteral("חלון"), false);
    setOpening("100", "120");
    FormView::CmdOK_Click(*order_);
    QVERIFY(loadedWindow<FormView>());
    // Closing through the close box must unload the window, not just hide it.
    loadedWindow<FormView>()->close();  // the close box
    QTRY_VERIFY(!loadedWindow<FormView>());
    storeLine(QString(), false);
    // The next feed is a stored line with no texts. A blank name and kind show that nothing from
    // the earlier window carried over.
    viewStoredLine([](FormView* v) {
      QCOMPARE(testkit::named<QLabel>(v, "LabelKind_0")->text(), QString());
      QCOMPARE(testkit::named<QLabel>(v, "LabelName")->text(), QStringLiteral(""));
    });
  }

  void printsThePictureWithoutItsButtons() {
    const std::int16_t serial = addSeries("חלון הדפסה", 2, 0, nullptr);
    chooseSeries(serial, QStringLiteral("חלון הדפסה"), false);
    setOpening("100", "120");
    FormView::CmdOK_Click(*order_);
    FormView* view = loadedWindow<FormView>();
    QVERIFY(QTest::qWaitForWindowExposed(view));
    const QRect countAt = testkit::named<QLabel>(view, "LabelCount_0")->geometry();

    // The picture: the labels are on it, the buttons are not.
    const QImage picture = view->printPicture(2.0);
    QCOMPARE(picture.size(), view->size() * 2);
    // Counts the pixels darker than mid-grey inside a widget's rectangle, scaled by 2 to match the
    // picture.
    auto darkPixels = [&picture](const QRect& r) {
      int dark = 0;
      const QRect area(r.topLeft() * 2, r.size() * 2);
      for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
          if (qGray(picture.pixel(x, y)) < 128) ++dark;
      return dark;
    };
    // There are no dark pixels where the buttons stand, while the labels below do leave ink.
    QCOMPARE(darkPixels(testkit::named<QPushButton>(view, "CmdPrint")->geometry()), 0);
    QCOMPARE(darkPixels(testkit::named<QPushButton>(view, "CmdClose")->geometry()), 0);
    QVERIFY(darkPixels(testkit::named<QLabel>(view, "LabelWidth_0")->geometry()) > 0);
    QVERIFY(darkPixels(testkit::named<QLabel>(view, "Label1")->geometry()) > 0);
    // After the capture, the buttons are visible again and the layout is unchanged.
    QVERIFY(testkit::named<QPushButton>(view, "CmdPrint")->isVisible() &&
            testkit::named<QPushButton>(view, "CmdClose")->isVisible());
    QCOMPARE(testkit::named<QLabel>(view, "LabelCount_0")->geometry(), countAt);

    // On a printer (here a PDF file) the same picture makes one page.
    const QString pdf = dir_->filePath(QStringLiteral("preview.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    // printOn writes to the PDF-format printer, and a non-empty file shows the page was written.
    view->printOn(printer);
    QVERIFY(QFileInfo(pdf).size() > 0);
    QVERIFY(testkit::named<QPushButton>(view, "CmdPrint")->isVisible() &&
            testkit::named<QPushButton>(view, "CmdClose")->isVisible());

    // The default printer, when there is none: nothing happens and the buttons are back.
    if (!QPrinterInfo::defaultPrinter().isNull()) QSKIP("a printer is installed; not printing on it");
    // With no default printer, clicking CmdPrint shows no message, keeps the window open and
    // restores the buttons.
    fixture::MessageCatcher boxes;
    testkit::named<QPushButton>(view, "CmdPrint")->click();
    QVERIFY(boxes.texts.isEmpty());
    QCOMPARE(loadedWindow<FormView>(), view);
    QVERIFY(testkit::named<QPushButton>(view, "CmdPrint")->isVisible() &&
            testkit::named<QPushButton>(view, "CmdClose")->isVisible());
  }
};

// QTEST_MAIN builds the application and runs each private slot between init and cleanup.
QTEST_MAIN(TestLinePreview)
#include "test_line_preview.moc"
