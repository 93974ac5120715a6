// The series editor in its window: amounts stored and shown again, the three
// states and which commands take input, adding, changing, deleting, the
// refusals, rows it did not write, and the key moves along its tab order.
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include "CatalogueTestKit.h"
#include "catalogue/FrSerials.h"
#include "catalogue/SerialAmount.h"
#include "shell/DBGrid.h"
#include "shell/DataSource.h"
#include "shell/Windows.h"

using namespace tarvex;
using store::Value;

namespace {

// The editor's controls, found by their objectNames.
struct Editor {
  // Amount k uses TextSign[k] for its sign, TextNum[2k] for its whole part and TextNum[2k + 1] for
  // its hundredths. The arrays are filled here, after the member initialisers below have run.
  explicit Editor(FrSerials* w) : window(w) {
    for (int k = 0; k < 8; ++k) TextSign[k] = box(QStringLiteral("TextSign_%1").arg(k));
    for (int i = 0; i < 16; ++i) TextNum[i] = box(QStringLiteral("TextNum_%1").arg(i));
  }
  QLineEdit* box(const QString& name) const { return testkit::named<QLineEdit>(window, name); }
  QPushButton* button(const char* name) const { return testkit::named<QPushButton>(window, name); }

  // window must stay the first declared member: the initialisers of the members after it look up
  // their controls in it, and members are initialised in declaration order.
  FrSerials* window;
  QPushButton* CmdNew = button("CmdNew");
  QPushButton* CmdUpdate = button("CmdUpdate");
  QPushButton* CmdDelete = button("CmdDelete");
  QPushButton* CmdAdd = button("CmdAdd");
  QPushButton* CmdEnd = button("CmdEnd");
  QGroupBox* FrameOrder = testkit::named<QGroupBox>(window, "FrameOrder");
  QLineEdit* TextName = box("TextName");
  QLineEdit* TextRem = box("TextRem");
  QComboBox* ComboLane = testkit::named<QComboBox>(window, "ComboLane");
  QComboBox* ComboWing = testkit::named<QComboBox>(window, "ComboWing");
  std::array<QLineEdit*, 8> TextSign{};
  std::array<QLineEdit*, 16> TextNum{};
  DBGrid* DBGrid1 = testkit::named<DBGrid>(window, "DBGrid1");
  DataSource* DataGrid = testkit::named<DataSource>(window, "DataGrid");
};

struct Amount {
  QString sign, whole, hundredths;
};

// For example, k = 3 writes TextSign_3, TextNum_6 and TextNum_7; setText changes the text without
// typing, so key filters are not involved.
void setAmount(const Editor& w, int k, const Amount& a) {
  w.TextSign[k]->setText(a.sign);
  w.TextNum[2 * k]->setText(a.whole);
  w.TextNum[2 * k + 1]->setText(a.hundredths);
}

Amount shownAmount(const Editor& w, int k) {
  return {w.TextSign[k]->text(), w.TextNum[2 * k]->text(), w.TextNum[2 * k + 1]->text()};
}

void click(QWidget* button) { QTest::mouseClick(button, Qt::LeftButton); }

// Clicks and answers every box that the click raises.
testkit::Boxes clickAnswering(QWidget* button, QMessageBox::StandardButton answer) {
  testkit::BoxAnswerer answerer(answer);
  click(button);
  return answerer.seen;
}

// Only the row matters: the current index moves the grid's current row, which CmdUpdate and
// CmdDelete then act on in the tests.
void selectRow(const Editor& w, int row) {
  QTableView* view = w.DBGrid1->view();
  view->setCurrentIndex(view->model()->index(row, 2));
}

std::shared_ptr<store::Database> db() { return OpenMyDataBase(); }

int serialCount() { return static_cast<int>(db()->scalar("SELECT COUNT(*) FROM Serials").toInt()); }

// The field name is pasted into the SQL text because column names cannot be bound; only the key is
// a bound parameter.
Value column(std::int64_t autoNum, const char* field) {
  return db()->scalar(std::string("SELECT ") + field + " FROM Serials WHERE AutoNum = ?", {Value(autoNum)});
}

// Inserts a series; amounts k = 0..7 as given, the rest as named.
std::int64_t insertSerial(const Value& name, const std::array<Value, 8>& amounts, const Value& nativ,
                          const Value& kanaf, const Value& rem) {
  std::vector<Value> params{name};
  params.insert(params.end(), amounts.begin(), amounts.end());
  params.push_back(nativ);
  params.push_back(kanaf);
  params.push_back(rem);
  auto d = db();
  d->execute(
      "INSERT INTO Serials (Name, Mashkof_W, Mashkof_H, Kanaf_W, Kanaf_H, Glass_W, Glass_H, Reshet_W, Reshet_H, "
      "Nativ_Num, Kanaf_Num, Rem) VALUES (?,?,?,?,?,?,?,?,?,?,?,?)",
      params);
  return d->scalar("SELECT MAX(AutoNum) FROM Serials").toInt();
}

// The set mixes signs, a zero, a hundredths part below ten (12.05, -0.07) and the largest amount
// the boxes show (999.99); Kanaf_H gets 12.05.
std::array<Value, 8> sampleAmounts() {
  return {Value(-2.8), Value(1.5), Value(0.0), Value(12.05), Value(-0.07), Value(999.99), Value(-30.0), Value(4.1)};
}

}  // namespace

class TestSeriesEditor : public QObject {
  Q_OBJECT
  std::unique_ptr<testkit::FreshDatabase> fresh_;

 private slots:
  // Each test gets a new database file; cleanup unloads the windows before it deletes the file.
  void init() { fresh_ = std::make_unique<testkit::FreshDatabase>(); }
  void cleanup() { testkit::closeAll(fresh_); }

  void amountStoredAndShownAgain_data() {
    // clang-format off
    QTest::addColumn<QString>("sign");
    QTest::addColumn<QString>("whole");
    QTest::addColumn<QString>("hundredths");
    QTest::addColumn<double>("stored");
    QTest::addColumn<QString>("shownSign");
    QTest::addColumn<QString>("shownWhole");
    QTest::addColumn<QString>("shownHundredths");
    QTest::newRow("-3.50") << "-" << "3" << "50" << -3.5 << "-" << "3" << "50";
    // A single hundredths digit counts as tenths: "5" is stored as .5 and shown again as "50".
    QTest::newRow("+12.5 as tenths") << "+" << "12" << "5" << 12.5 << "+" << "12" << "50";
    // A zero entered with "+" is stored as 0 and loaded back with the "-" sign, the same way
    // ShowAmount shows zero.
    QTest::newRow("+0.00 shows minus") << "+" << "0" << "00" << 0.0 << "-" << "0" << "00";
    // clang-format on
  }

  void amountStoredAndShownAgain() {
    QFETCH(QString, sign);
    QFETCH(QString, whole);
    QFETCH(QString, hundredths);
    QFETCH(double, stored);
    const Editor w(testkit::openWindow<FrSerials>());
    click(w.CmdNew);
    w.TextName->setText(QStringLiteral("קליל 7000"));
    for (int k = 0; k < 8; ++k) setAmount(w, k, {sign, whole, hundredths});
    const auto boxes = clickAnswering(w.CmdAdd, QMessageBox::Yes);
    QCOMPARE(boxes.texts, QStringList{QStringLiteral("האם אתה בטוח שברצונך להוסיף את הסדרה הזו??")});
    QCOMPARE(boxes.titles, QStringList{QStringLiteral("הוספת סדרה")});
    QCOMPARE(serialCount(), 1);
    const std::int64_t id = db()->scalar("SELECT AutoNum FROM Serials").toInt();
    // All eight columns take the same typed amount, so each must hold the same stored value.
    for (const char* field : catalogue::kAmountFields) QCOMPARE(column(id, field).toDouble(), stored);
    QCOMPARE(QString::fromStdString(column(id, "Name").toText()), QStringLiteral("קליל 7000"));

    // The add left the boxes as typed: clear them so the load has to fill them.
    for (int k = 0; k < 8; ++k) setAmount(w, k, {"", "", ""});
    // CmdUpdate from browsing loads the selected row into the boxes and opens the edit.
    selectRow(w, 0);
    click(w.CmdUpdate);
    for (int k = 0; k < 8; ++k) {
      const Amount a = shownAmount(w, k);
      QTEST(a.sign, "shownSign");
      QTEST(a.whole, "shownWhole");
      QTEST(a.hundredths, "shownHundredths");
    }
  }

  // The editor moves among browsing, new entry and editing through CmdNew and CmdUpdate; in all
  // three states CmdUpdate and CmdEnd stay enabled.
  void statesDecideWhatTakesInput() {
    insertSerial("א", sampleAmounts(), 2, 2, Value());
    const Editor w(testkit::openWindow<FrSerials>());
    struct Expect {
      const char* state;
      bool frame, newAddDelete, grid;
    };
    auto check = [&w](const Expect& e) {
      QVERIFY2(w.FrameOrder->isEnabled() == e.frame, e.state);
      QVERIFY2(w.TextName->isEnabled() == e.frame, e.state);
      QVERIFY2(w.TextNum[15]->isEnabled() == e.frame, e.state);
      QVERIFY2(w.CmdNew->isEnabled() == e.newAddDelete, e.state);
      QVERIFY2(w.CmdAdd->isEnabled() == e.newAddDelete, e.state);
      QVERIFY2(w.CmdDelete->isEnabled() == e.newAddDelete, e.state);
      QVERIFY2(w.DBGrid1->isEnabled() == e.grid, e.state);
      QVERIFY2(w.CmdUpdate->isEnabled(), e.state);
      QVERIFY2(w.CmdEnd->isEnabled(), e.state);
    };
    // After opening, the boxes show the defaults "-", "0" and "00" and the first entry of each
    // list, not the stored row's -2.8 and two tracks.
    check({"browsing after load", false, true, true});
    QCOMPARE(w.TextSign[0]->text(), QStringLiteral("-"));
    QCOMPARE(w.TextNum[0]->text(), QStringLiteral("0"));
    QCOMPARE(w.TextNum[1]->text(), QStringLiteral("00"));
    QCOMPARE(w.ComboLane->currentText(), QStringLiteral("1 נתיב"));
    QCOMPARE(w.ComboWing->currentText(), QStringLiteral("1 כנף"));
    click(w.CmdNew);
    check({"new entry", true, true, true});
    // Entering the edit turns off New, Add, Delete and the grid, so the row being edited cannot
    // change under it; a second CmdUpdate saves and goes back to browsing.
    click(w.CmdUpdate);
    check({"editing", true, false, false});
    QCOMPARE(w.TextName->text(), QStringLiteral("א"));
    // A disabled command takes no click.
    const auto boxes = clickAnswering(w.CmdDelete, QMessageBox::Yes);
    QCOMPARE(boxes.count(), 0);
    QCOMPARE(serialCount(), 1);
    click(w.CmdUpdate);
    check({"browsing after the edit", false, true, true});
  }

  void addRightAfterOpening() {
    const Editor w(testkit::openWindow<FrSerials>());
    // Answering No to the confirmation writes nothing; the second click, answered Yes, stores a
    // row built from the empty form.
    QCOMPARE(clickAnswering(w.CmdAdd, QMessageBox::No).count(), 1);
    QCOMPARE(serialCount(), 0);
    QCOMPARE(clickAnswering(w.CmdAdd, QMessageBox::Yes).count(), 1);
    QCOMPARE(serialCount(), 1);
    const std::int64_t id = db()->scalar("SELECT AutoNum FROM Serials").toInt();
    // The empty name and notes are stored as empty texts, not Null, since Value("") and Null
    // compare unequal.
    QCOMPARE(column(id, "Name"), Value(""));
    for (const char* field : catalogue::kAmountFields) QCOMPARE(column(id, field).toDouble(), 0.0);
    QCOMPARE(column(id, "Nativ_Num").toInt(), 1);
    QCOMPARE(column(id, "Kanaf_Num").toInt(), 1);
    QCOMPARE(column(id, "Rem"), Value(""));
    QVERIFY(!w.FrameOrder->isEnabled());
    QCOMPARE(w.DataGrid->rowCount(), 1);
    QCOMPARE(w.DataGrid->currentRow(), 0);
  }

  // An edit saved without changes writes back exactly what it loaded, amounts included, and does
  // not add a second row.
  void updateTwiceWritesTheSameBack() {
    const auto amounts = sampleAmounts();
    const std::int64_t id = insertSerial("גלגלים", amounts, 3, 2, Value());
    const Editor w(testkit::openWindow<FrSerials>());
    selectRow(w, 0);
    click(w.CmdUpdate);
    QCOMPARE(w.TextRem->text(), QString());
    QCOMPARE(shownAmount(w, 0).sign, QStringLiteral("-"));
    QCOMPARE(shownAmount(w, 0).whole, QStringLiteral("2"));
    QCOMPARE(shownAmount(w, 0).hundredths, QStringLiteral("80"));
    // -0.07 shows its hundredths with a leading zero, "07".
    QCOMPARE(shownAmount(w, 4).hundredths, QStringLiteral("07"));
    click(w.CmdUpdate);
    for (int k = 0; k < 8; ++k) QCOMPARE(column(id, catalogue::kAmountFields[k]).toDouble(), amounts[k].toDouble());
    QCOMPARE(column(id, "Name"), Value("גלגלים"));
    QCOMPARE(column(id, "Nativ_Num").toInt(), 3);
    QCOMPARE(column(id, "Kanaf_Num").toInt(), 2);
    QCOMPARE(column(id, "Rem"), Value(""));  // Null notes come back as an empty text
    QCOMPARE(serialCount(), 1);
  }

  void fourTracksAndSixSashes() {
    const std::int64_t id = insertSerial("הזזה", sampleAmounts(), 4, 6, "הערה");
    const Editor w(testkit::openWindow<FrSerials>());
    selectRow(w, 0);
    click(w.CmdUpdate);
    QCOMPARE(w.ComboLane->currentText(), QStringLiteral("4 נתיבים"));
    QCOMPARE(w.ComboWing->currentText(), QStringLiteral("6 כנפיים"));
    QCOMPARE(w.TextRem->text(), QStringLiteral("הערה"));
    // Each amount goes back to its own column.
    for (int k = 0; k < 8; ++k) setAmount(w, k, {"+", QString::number(k + 1), QStringLiteral("0%1").arg(k)});
    click(w.CmdUpdate);
    QCOMPARE(column(id, "Nativ_Num").toInt(), 4);
    QCOMPARE(column(id, "Kanaf_Num").toInt(), 6);
    for (int k = 0; k < 8; ++k) QCOMPARE(column(id, catalogue::kAmountFields[k]).toDouble(), k + 1 + k / 100.0);
    // A new series keeps the signs the last load left.
    selectRow(w, 0);
    // Loading and saving the row once more, then CmdNew: the new form keeps the "+" signs from
    // that load, while each whole box goes back to "0".
    click(w.CmdUpdate);
    click(w.CmdUpdate);
    click(w.CmdNew);
    for (int k = 0; k < 8; ++k) {
      QCOMPARE(w.TextSign[k]->text(), QStringLiteral("+"));
      QCOMPARE(w.TextNum[2 * k]->text(), QStringLiteral("0"));
    }
  }

  void writingRefused_data() {
    // clang-format off
    QTest::addColumn<bool>("editing");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    // All three number refusals fall on amount 3 (TextSign_3, TextNum_6, TextNum_7), the Kanaf_H
    // column whose stored 12.05 the test checks is kept.
    const QString notNumber = QStringLiteral("ההורדה של הכנף מהגובה אינה מספר.\nיש להקליד בה סימן (+ או -) וספרות בלבד.");
    const QString tooLong = QStringLiteral("שם הסדרה ארוך מדי.\nשם סדרה יכול להכיל עד 50 תווים.");
    // Fifty-one letters, one past the fifty a series name may hold.
    const QString longName = QString(51, QChar(0x05D0));
    for (bool editing : {false, true}) {
      const char* mode = editing ? "save" : "add";
      QTest::addRow("%s: letters in a whole box", mode) << editing << "TextNum_6" << "3a" << notNumber;
      QTest::addRow("%s: empty hundredths", mode) << editing << "TextNum_7" << "" << notNumber;
      QTest::addRow("%s: a sign that is no sign", mode) << editing << "TextSign_3" << "*" << notNumber;
      QTest::addRow("%s: name of 51 letters", mode) << editing << "TextName" << longName << tooLong;
    }
    // clang-format on
  }

  // Each refusal raises one box under the title of the command used, writes nothing, and leaves
  // the form open; CmdNew is enabled only in the new-entry state, not while editing.
  void writingRefused() {
    QFETCH(bool, editing);
    QFETCH(QString, box);
    QFETCH(QString, text);
    QFETCH(QString, message);
    const std::int64_t id = insertSerial("קיים", sampleAmounts(), 2, 2, "ישן");
    const Editor w(testkit::openWindow<FrSerials>());
    selectRow(w, 0);
    click(editing ? w.CmdUpdate : w.CmdNew);
    auto* edit = w.window->findChild<QLineEdit*>(box);
    QVERIFY(edit);
    edit->setText(text);
    const auto boxes = clickAnswering(editing ? w.CmdUpdate : w.CmdAdd, QMessageBox::Yes);
    QCOMPARE(boxes.texts, QStringList{message});
    QCOMPARE(boxes.titles, QStringList{editing ? QStringLiteral("עדכון סדרה") : QStringLiteral("הוספת סדרה")});
    QCOMPARE(serialCount(), 1);
    QCOMPARE(column(id, "Name"), Value("קיים"));
    QCOMPARE(column(id, "Kanaf_H").toDouble(), 12.05);
    QCOMPARE(column(id, "Rem"), Value("ישן"));
    // The edit stays open for mending.
    QVERIFY(w.FrameOrder->isEnabled());
    QCOMPARE(w.CmdNew->isEnabled(), !editing);
  }

  // Loads a row with Null name, Null amounts, 1500 and -32768 (beyond what the boxes show), nine
  // tracks and Null sashes. The amounts that cannot be shown leave their three boxes empty, and
  // both lists fall back to their first entry.
  void rowsItDidNotWriteStillLoad() {
    insertSerial(Value(), {Value(), Value(1.0), Value(), Value(1500.0), Value(-32768.0), Value(0.5), Value(), Value()},
                 9, Value(), Value());
    const Editor w(testkit::openWindow<FrSerials>());
    selectRow(w, 0);
    click(w.CmdUpdate);
    QCOMPARE(w.TextName->text(), QString());
    for (int k : {0, 2, 3, 4, 6, 7}) {
      const Amount a = shownAmount(w, k);
      QVERIFY(a.sign.isEmpty() && a.whole.isEmpty() && a.hundredths.isEmpty());
    }
    QCOMPARE(shownAmount(w, 1).whole, QStringLiteral("1"));
    QCOMPARE(w.ComboLane->currentIndex(), 0);
    QCOMPARE(w.ComboWing->currentIndex(), 0);
    // Saving as loaded is refused: the empty amounts must be typed first.
    QCOMPARE(clickAnswering(w.CmdUpdate, QMessageBox::Ok).count(), 1);
    QCOMPARE(column(1, "Kanaf_H").toDouble(), 1500.0);
  }

  // The middle of three series is deleted: No keeps all three, Yes removes "שתיים", and both the
  // data source and the grid's model drop to two rows.
  void deleteSelected() {
    insertSerial("אחת", sampleAmounts(), 1, 1, Value());
    insertSerial("שתיים", sampleAmounts(), 1, 1, Value());
    insertSerial("שלוש", sampleAmounts(), 1, 1, Value());
    const Editor w(testkit::openWindow<FrSerials>());
    selectRow(w, 1);
    QCOMPARE(clickAnswering(w.CmdDelete, QMessageBox::No).count(), 1);
    QCOMPARE(serialCount(), 3);
    const auto boxes = clickAnswering(w.CmdDelete, QMessageBox::Yes);
    QCOMPARE(boxes.texts, QStringList{QStringLiteral("האם אתה בטוח שברצונך למחוק את הסדרה הזו??")});
    QCOMPARE(boxes.titles, QStringList{QStringLiteral("מחיקת סדרה")});
    QCOMPARE(db()->scalar("SELECT group_concat(Name, ',') FROM Serials"), Value("אחת,שלוש"));
    QCOMPARE(w.DataGrid->rowCount(), 2);
    QCOMPARE(w.DBGrid1->view()->model()->rowCount(), 2);
    QCOMPARE(w.DataGrid->currentRow(), 1);  // the series that followed
  }

  // Another station deletes the selected series: before "מחק", before "עדכן", or
  // between "עדכן" and its save. The editor says so, stores nothing in its place,
  // lists the table as stored and is back to browsing.
  void seriesDeletedByAnotherStation_data() {
    QTest::addColumn<QString>("step");
    QTest::newRow("delete") << "delete";
    QTest::newRow("enter the edit") << "enter";
    QTest::newRow("save the edit") << "save";
  }
  // The deletion goes through a separate connection (test::execSql), so the editor learns of it
  // only when it acts on the row. In "save" it happens after the edit opened and the name changed;
  // in the other steps it happens before the click.
  void seriesDeletedByAnotherStation() {
    QFETCH(QString, step);
    insertSerial("אחת", sampleAmounts(), 1, 1, Value());
    const std::int64_t gone = insertSerial("שתיים", sampleAmounts(), 1, 1, Value());
    insertSerial("שלוש", sampleAmounts(), 1, 1, Value());
    const Editor w(testkit::openWindow<FrSerials>());
    selectRow(w, 1);
    // Another station: a connection of another program, which this one does not hear.
    auto deleteElsewhere = [gone] {
      test::execSql(globals().DbPath, "DELETE FROM Serials WHERE AutoNum = " + std::to_string(gone));
    };
    testkit::Boxes boxes;
    if (step == "save") {
      click(w.CmdUpdate);
      QVERIFY(w.FrameOrder->isEnabled());
      w.TextName->setText(QStringLiteral("שם חדש"));
      deleteElsewhere();
      boxes = clickAnswering(w.CmdUpdate, QMessageBox::Ok);
    } else {
      deleteElsewhere();
      // Yes answers any confirmation box raised before the one saying the row is gone, which is
      // why the texts are searched rather than compared whole.
      boxes = clickAnswering(step == "delete" ? w.CmdDelete : w.CmdUpdate, QMessageBox::Yes);
    }
    QVERIFY(!programEnded());
    QVERIFY2(boxes.texts.contains(QStringLiteral("הסדרה אינה קיימת עוד: היא נמחקה בעמדה אחרת.")),
             qPrintable(boxes.texts.join(" | ")));
    QCOMPARE(db()->scalar("SELECT group_concat(Name, ',') FROM Serials"), Value("אחת,שלוש"));
    QCOMPARE(w.DataGrid->rowCount(), 2);
    QCOMPARE(w.DBGrid1->view()->model()->rowCount(), 2);
    QVERIFY(w.CmdNew->isEnabled() && w.CmdDelete->isEnabled() && w.DBGrid1->isEnabled());
    QVERIFY(!w.FrameOrder->isEnabled());
  }

  // Another handle of this program deletes the series being edited: the edit keeps
  // its row, so leaving it says the series is gone instead of saving into the series
  // after it; then the grid lists the table as stored and the editor is back to browsing.
  void seriesDeletedByTheProgramDuringTheEdit() {
    insertSerial("אחת", sampleAmounts(), 1, 1, Value());
    const std::int64_t gone = insertSerial("שתיים", sampleAmounts(), 1, 1, Value());
    const std::int64_t next = insertSerial("שלוש", sampleAmounts(), 1, 1, Value());
    const Editor w(testkit::openWindow<FrSerials>());
    selectRow(w, 1);
    click(w.CmdUpdate);
    QVERIFY(w.FrameOrder->isEnabled());
    w.TextName->setFocus();
    w.TextName->selectAll();
    QTest::keyClicks(w.TextName, "S2");
    setAmount(w, 0, {"+", "9", "99"});
    db()->execute("DELETE FROM Serials WHERE AutoNum = ?", {Value(gone)});
    testkit::settle();
    // The current row index is still 1 but now lies at "שלוש"; the edit must not save into that
    // row.
    QCOMPARE(w.DataGrid->currentRow(), 1);  // the edited series, still
    const auto boxes = clickAnswering(w.CmdUpdate, QMessageBox::Ok);
    QCOMPARE(boxes.texts, QStringList{QStringLiteral("הסדרה אינה קיימת עוד: היא נמחקה בעמדה אחרת.")});
    QVERIFY(!programEnded());
    QCOMPARE(db()->scalar("SELECT group_concat(Name, ',') FROM Serials"), Value("אחת,שלוש"));
    // "שלוש" keeps its -2.8, so the typed +9.99 reached no row.
    QCOMPARE(column(next, "Mashkof_W").toDouble(), -2.8);
    QTRY_COMPARE(w.DBGrid1->view()->model()->rowCount(), 2);
    QCOMPARE(w.DataGrid->rowCount(), 2);
    QVERIFY(w.CmdNew->isEnabled() && w.CmdDelete->isEnabled() && w.DBGrid1->isEnabled());
    QVERIFY(!w.FrameOrder->isEnabled());
  }

  // With no rows, Delete and Update raise no box and the editor stays in browsing.
  void emptyTableUpdateAndDeleteDoNothing() {
    const Editor w(testkit::openWindow<FrSerials>());
    QCOMPARE(clickAnswering(w.CmdDelete, QMessageBox::Yes).count(), 0);
    QCOMPARE(clickAnswering(w.CmdUpdate, QMessageBox::Yes).count(), 0);
    QVERIFY(w.CmdNew->isEnabled());
    QVERIFY(!w.FrameOrder->isEnabled());
  }

  // CmdEnd during an edit closes the window and saves nothing: the name and the first amount keep
  // their stored values.
  void finishDuringEditKeepsTheRow() {
    const std::int64_t id = insertSerial("נשאר", sampleAmounts(), 2, 3, "ללא שינוי");
    const Editor w(testkit::openWindow<FrSerials>());
    selectRow(w, 0);
    click(w.CmdUpdate);
    w.TextName->setText(QStringLiteral("שונה"));
    setAmount(w, 0, {"+", "9", "99"});
    click(w.CmdEnd);
    testkit::settle();
    QVERIFY(!loadedWindow<FrSerials>());
    QCOMPARE(column(id, "Name"), Value("נשאר"));
    QCOMPARE(column(id, "Mashkof_W").toDouble(), -2.8);
  }

  // A click into a sign box lets the next allowed sign replace what it shows,
  // wherever the click lands and whether or not the box had the focus: the
  // keypad's "+" at once, or after Backspace. What "הוסף" stores is what the
  // boxes then show.
  void clickedSignBoxTakesTheNextSign_data() {
    // clang-format off
    QTest::addColumn<double>("at");  // where across the box the click lands, 0 left .. 1 right
    QTest::addColumn<bool>("focused");
    QTest::addColumn<bool>("backspace");
    QTest::newRow("centre: plus") << 0.5 << false << false;
    QTest::newRow("left: plus") << 0.2 << false << false;
    QTest::newRow("left: backspace, plus") << 0.2 << false << true;
    QTest::newRow("right: backspace, plus") << 0.8 << false << true;
    QTest::newRow("focused, centre: plus") << 0.5 << true << false;
    QTest::newRow("focused, left: backspace, plus") << 0.2 << true << true;
    // clang-format on
  }

  // For each of the eight sign boxes, focus is first either in that box (clicked once, then
  // deselected) or in its whole box, and then the box is clicked at the row's point. The "+" must
  // replace the default "-" whatever the cursor position.
  void clickedSignBoxTakesTheNextSign() {
    QFETCH(double, at);
    QFETCH(bool, focused);
    QFETCH(bool, backspace);
    const Editor w(testkit::openWindow<FrSerials>());
    click(w.CmdNew);
    QTest::keyClicks(w.TextName, QStringLiteral("AL 4500"));
    for (int k = 0; k < 8; ++k) {
      QLineEdit* sign = w.TextSign[k];
      QCOMPARE(sign->text(), QStringLiteral("-"));
      // at is a fraction of the width: on a box 50 pixels wide, 0.2 clicks at x = 10, halfway
      // down.
      const QPoint point(int(sign->width() * at), sign->height() / 2);
      if (focused) {
        QTest::mouseClick(sign, Qt::LeftButton, {}, point);
        // Deselecting makes the second click decide on its own whether the next sign replaces the
        // text, rather than a selection left by the first click.
        sign->deselect();
      } else {
        // Moving focus to the whole box first means the click below is what gives the sign box
        // focus.
        QTest::mouseClick(w.TextNum[2 * k], Qt::LeftButton);
      }
      QTest::mouseClick(sign, Qt::LeftButton, {}, point);
      QCOMPARE(QApplication::focusWidget(), sign);
      if (backspace) QTest::keyClick(sign, Qt::Key_Backspace);
      QTest::keyClick(sign, Qt::Key_Plus, Qt::KeypadModifier);
      QCOMPARE(sign->text(), QStringLiteral("+"));
      QTest::mouseClick(w.TextNum[2 * k], Qt::LeftButton);
      QTest::keyClicks(w.TextNum[2 * k], QStringLiteral("4"));
    }
    // 4.0 in every column shows that each box's "+" and "4" reached the stored row, with the
    // hundredths left at their default.
    QCOMPARE(clickAnswering(w.CmdAdd, QMessageBox::Yes).count(), 1);
    for (const char* field : catalogue::kAmountFields)
      QCOMPARE(db()->scalar(std::string("SELECT ") + field + " FROM Serials").toDouble(), 4.0);
  }

  // Return and Down move forward along the tab order and Up moves back: Return from the frame
  // width's hundredths goes to the frame height's sign, and from the last hundredths box
  // (TextNum_15) to the notes. Each line edit reached has all of its text selected.
  void keysMoveAlongTheTabOrder() {
    const Editor w(testkit::openWindow<FrSerials>());
    click(w.CmdNew);
    struct Move {
      QLineEdit* from;
      Qt::Key key;
      QWidget* to;
    } moves[] = {
        {w.TextNum[1], Qt::Key_Return, w.TextSign[1]},  // frame width hundredths -> frame height sign
        {w.TextSign[1], Qt::Key_Down, w.TextNum[2]},
        {w.TextNum[2], Qt::Key_Up, w.TextSign[1]},
        {w.TextNum[15], Qt::Key_Return, w.TextRem},
    };
    for (const Move& m : moves) {
      m.from->setFocus();
      QTest::keyClick(m.from, m.key);
      QCOMPARE(QApplication::focusWidget(), m.to);
      if (auto* edit = qobject_cast<QLineEdit*>(m.to)) QCOMPARE(edit->selectedText(), edit->text());
    }
    // The sign box: a letter types nothing, "-" and the keypad's "+" type.
    QLineEdit* sign = w.TextSign[2];
    sign->setFocus();
    sign->setText(QString());
    // The sign box accepts only "-" and the keypad's "+": the letter leaves it empty.
    QTest::keyClick(sign, Qt::Key_A);
    QCOMPARE(sign->text(), QString());
    QTest::keyClick(sign, Qt::Key_Plus, Qt::KeypadModifier);
    QCOMPARE(sign->text(), QStringLiteral("+"));
    QTest::keyClick(sign, Qt::Key_Backspace);
    QTest::keyClick(sign, Qt::Key_Minus);
    QCOMPARE(sign->text(), QStringLiteral("-"));
    // Left empty: "+" in a sign box, "0" and "00" in the number boxes.
    sign->setText(QString());
    // The empty boxes are filled when focus leaves them, so each check moves focus to another box
    // first.
    w.TextNum[4]->setFocus();
    QCOMPARE(sign->text(), QStringLiteral("+"));
    w.TextNum[4]->setText(QString());
    w.TextNum[5]->setFocus();
    QCOMPARE(w.TextNum[4]->text(), QStringLiteral("0"));
    w.TextNum[5]->setText(QString());
    w.TextRem->setFocus();
    QCOMPARE(w.TextNum[5]->text(), QStringLiteral("00"));
  }
};

// QTEST_MAIN creates the application and runs each private slot as a test, with init before it and
// cleanup after it.
QTEST_MAIN(TestSeriesEditor)
#include "test_series_editor.moc"
