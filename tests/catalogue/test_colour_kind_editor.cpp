// The kinds-and-colours editor: eight grids in their places, names added in
// the foot row, changed in place and deleted, over-long names refused, a name
// still being typed kept when the window closes, and the order window's lists
// offering what was added.
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableView>

#include "CatalogueTestKit.h"
#include "catalogue/FrColorKind.h"
#include "orders/FrOrder.h"
#include "orders/LineCalc.h"
#include "shell/DBCombo.h"
#include "shell/DBGrid.h"
#include "shell/DataSource.h"
#include "shell/Program.h"
#include "shell/Windows.h"
#include "support/FindControl.h"

using namespace tarvex;
using store::Value;

namespace {

QString names(const char* table) {
  return QString::fromStdString(
      OpenMyDataBase()
          ->scalar(std::string("SELECT group_concat(Name, ',') FROM (SELECT Name FROM ") + table + " ORDER BY Code)")
          .toText());
}

// The name cell of a grid's row (the foot row is rowCount - 1).
QModelIndex nameCell(DBGrid* grid, int row) { return grid->view()->model()->index(row, 1); }

// Opens the cell's editor in place and types the text into it; Enter writes the row.
QLineEdit* typeInto(DBGrid* grid, int row, const QString& text, bool enter) {
  QTableView* view = grid->view();
  const QModelIndex cell = nameCell(grid, row);
  QApplication::setActiveWindow(grid->window());  // a message box closing leaves no window active
  view->setFocus();
  view->setCurrentIndex(cell);
  view->edit(cell);
  auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
  if (!editor) return nullptr;
  editor->selectAll();
  editor->insert(text);
  if (enter) {
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();  // the view commits the editor's text on a queued call
  }
  return editor;
}

// Grid i of the editor: 0-3 the kinds of frame, sash, glass, screen; 4-7 their colours.
DBGrid* kindGrid(const QWidget* w, int i) { return testkit::named<DBGrid>(w, QStringLiteral("DBGridKind_%1").arg(i)); }

QPushButton* finishButton(const QWidget* w) { return testkit::named<QPushButton>(w, "CmdEnd"); }

int footRow(DBGrid* grid) { return grid->view()->model()->rowCount() - 1; }

// Marks the row by its record selector and presses Delete.
void deleteByRecordSelector(DBGrid* grid, int row) {
  QHeaderView* selectors = grid->view()->verticalHeader();
  const QPoint middle(selectors->width() / 2,
                      selectors->sectionViewportPosition(row) + selectors->sectionSize(row) / 2);
  QTest::mouseClick(selectors->viewport(), Qt::LeftButton, {}, middle);
  QTest::keyClick(grid->view(), Qt::Key_Delete);
}

// The names a bound list offers when opened, joined by commas.
QString offered(const QComboBox* list) {
  const auto* rows = qobject_cast<const QListView*>(list->view());
  QStringList shown;
  for (int i = 0; i < list->count(); ++i)
    if (!rows || !rows->isRowHidden(i)) shown << list->itemText(i);
  return shown.join(',');
}

}  // namespace

class TestColourKindEditor : public QObject {
  Q_OBJECT
  std::unique_ptr<testkit::FreshDatabase> fresh_;

 private slots:
  void init() { fresh_ = std::make_unique<testkit::FreshDatabase>(); }
  void cleanup() { testkit::closeAll(fresh_); }

  void eightGridsReadFromTheRight() {
    FrColorKind* w = testkit::openWindow<FrColorKind>();
    QCOMPARE(w->windowTitle(), QStringLiteral("סוגים וצבעים"));
    const QString captions[8] = {"סוג משקוף", "סוג כנף", "סוג זכוכית", "סוג רשת",
                                 "צבע משקוף", "צבע כנף", "צבע זכוכית", "צבע רשת"};
    for (int i = 0; i < 8; ++i) {
      DBGrid* grid = kindGrid(w, i);
      QCOMPARE(grid->objectName(), QStringLiteral("DBGridKind_%1").arg(i));
      QCOMPARE(grid->caption(), captions[i]);
      QCOMPARE(grid->columnField(0), QStringLiteral("Code"));
      QVERIFY(grid->view()->isColumnHidden(0));
      QCOMPARE(grid->view()->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("שם"));
      QVERIFY(grid->allowAddNew() && grid->allowUpdate() && grid->allowDelete());
      QCOMPARE(footRow(grid), 0);  // an empty table offers its row for adding
    }
    // Kinds above colours; from the right: frame, sash, screen, glass.
    auto x = [w](int i) { return kindGrid(w, i)->mapTo(w, QPoint(0, 0)).x(); };
    auto y = [w](int i) { return kindGrid(w, i)->mapTo(w, QPoint(0, 0)).y(); };
    QVERIFY(x(0) > x(1) && x(1) > x(3) && x(3) > x(2));
    for (int p = 0; p < 4; ++p) {
      QCOMPARE(x(p + 4), x(p));
      QVERIFY(y(p + 4) > y(p));
    }
    QVERIFY(finishButton(w)->mapTo(w, QPoint(0, 0)).y() > y(4));
    QCOMPARE(QApplication::focusWidget(), kindGrid(w, 0)->view());
  }

  void addRenameDeleteInOneGrid() {
    FrColorKind* w = testkit::openWindow<FrColorKind>();
    DBGrid* grid = kindGrid(w, 4);  // frame colours
    QVERIFY(typeInto(grid, footRow(grid), QStringLiteral("לבן"), true));
    QVERIFY(typeInto(grid, footRow(grid), QStringLiteral("שחור"), true));
    QVERIFY(typeInto(grid, footRow(grid), QStringLiteral("ברונזה"), true));
    QCOMPARE(names("MashkofColor"), QStringLiteral("לבן,שחור,ברונזה"));
    QCOMPARE(OpenMyDataBase()->scalar("SELECT COUNT(DISTINCT Code) FROM MashkofColor").toInt(), 3);
    QCOMPARE(names("MashkofKind"), QString());  // the other tables are untouched

    QVERIFY(typeInto(grid, 0, QStringLiteral("כסף"), true));
    QCOMPARE(names("MashkofColor"), QStringLiteral("כסף,שחור,ברונזה"));

    deleteByRecordSelector(grid, 1);  // the middle row
    QCOMPARE(names("MashkofColor"), QStringLiteral("כסף,ברונזה"));
    QCOMPARE(grid->view()->model()->rowCount(), 3);  // two names and the foot row
  }

  // A name another station deleted, renamed or deleted here: the grid says the row is
  // gone, stores nothing in its place and lists the table as stored.
  void rowDeletedByAnotherStation_data() {
    QTest::addColumn<bool>("rename");
    QTest::newRow("rename") << true;
    QTest::newRow("delete") << false;
  }
  void rowDeletedByAnotherStation() {
    QFETCH(bool, rename);
    OpenMyDataBase()->execute("INSERT INTO KanafColor (Name) VALUES ('לבן'), ('שחור'), ('אפור')");
    FrColorKind* w = testkit::openWindow<FrColorKind>();
    DBGrid* grid = kindGrid(w, 5);
    QCOMPARE(footRow(grid), 3);
    // Another station: a connection of another program, which this one does not hear.
    test::execSql(globals().DbPath, "DELETE FROM KanafColor WHERE Name = 'שחור'");
    testkit::BoxAnswerer answerer(QMessageBox::Ok);
    if (rename) {
      QVERIFY(typeInto(grid, 1, QStringLiteral("ירוק"), true));
    } else {
      deleteByRecordSelector(grid, 1);
    }
    QTRY_COMPARE(answerer.seen.texts, QStringList{QStringLiteral("השורה אינה קיימת עוד: היא נמחקה בעמדה אחרת.")});
    QVERIFY(!programEnded());
    QCOMPARE(names("KanafColor"), QStringLiteral("לבן,אפור"));
    QTRY_COMPARE(footRow(grid), 2);
  }

  void overLongNameRefused() {
    OpenMyDataBase()->execute("INSERT INTO GlassKind (Name) VALUES ('שקוף')");
    FrColorKind* w = testkit::openWindow<FrColorKind>();
    DBGrid* grid = kindGrid(w, 2);
    const QString tooLong(21, QChar(0x05D6));
    for (int row : {footRow(grid), 0}) {
      testkit::BoxAnswerer answerer(QMessageBox::Ok);
      QVERIFY(typeInto(grid, row, tooLong, true));
      QCOMPARE(answerer.seen.count(), 1);
      QVERIFY(!answerer.seen.texts[0].isEmpty());
      QCOMPARE(names("GlassKind"), QStringLiteral("שקוף"));
    }
    // Twenty letters fit.
    QVERIFY(typeInto(grid, footRow(grid), QString(20, QChar(0x05D6)), true));
    QCOMPARE(names("GlassKind"), QStringLiteral("שקוף,") + QString(20, QChar(0x05D6)));
  }

  void nameBeingTypedIsKeptOnClosing_data() {
    // clang-format off
    QTest::addColumn<bool>("inMainWindow");
    QTest::addColumn<bool>("byCloseBox");
    QTest::newRow("סיים") << true << false;
    QTest::newRow("close box of the child window") << true << true;
    QTest::newRow("close box, no main window") << false << true;
    // clang-format on
  }

  void nameBeingTypedIsKeptOnClosing() {
    QFETCH(bool, inMainWindow);
    QFETCH(bool, byCloseBox);
    std::unique_ptr<testkit::MainWindow> main;
    if (inMainWindow) {
      main = std::make_unique<testkit::MainWindow>(*fresh_);
      QVERIFY(main->get());
    }
    FrColorKind* w = testkit::openWindow<FrColorKind>();
    QCOMPARE(qobject_cast<QMdiSubWindow*>(w->parentWidget()) != nullptr, inMainWindow);
    DBGrid* grid = kindGrid(w, 7);  // screen colours
    QVERIFY(typeInto(grid, footRow(grid), QStringLiteral("אפור"), false));
    if (!byCloseBox)
      QTest::mouseClick(finishButton(w), Qt::LeftButton);
    else if (auto* frame = qobject_cast<QMdiSubWindow*>(w->parentWidget()))
      frame->close();
    else
      w->close();
    testkit::settle();
    QVERIFY(!loadedWindow<FrColorKind>());
    QCOMPARE(names("ReshetColor"), QStringLiteral("אפור"));
  }

  void endOfProgramSavesNothing() {
    testkit::MainWindow main(*fresh_);
    FrColorKind* w = testkit::openWindow<FrColorKind>();
    DBGrid* grid = kindGrid(w, 7);
    QVERIFY(typeInto(grid, footRow(grid), QStringLiteral("אפור"), false));
    endProgram();
    testkit::settle();
    QVERIFY(!loadedWindow<FrColorKind>());
    QCOMPARE(names("ReshetColor"), QString());
  }

  // The frame colour picked in the order window, deleted or renamed in the editor: the
  // box goes on showing the row the user picked (by its new name after a rename), the
  // list no longer offers a deleted name, and the next line stores what the box shows.
  // A new pick replaces the kept name.
  void pickedColourKeptWhenTheEditorChangesIt_data() {
    QTest::addColumn<bool>("rename");
    QTest::newRow("delete") << false;
    QTest::newRow("rename") << true;
  }
  void pickedColourKeptWhenTheEditorChangesIt() {
    QFETCH(bool, rename);
    auto db = OpenMyDataBase();
    db->execute("INSERT INTO MashkofColor (Name) VALUES ('שחור'), ('חום'), ('לבן')");
    db->execute("INSERT INTO Orders (Number, Order_Date, Open_Close) VALUES (1, '2024-05-01', 0)");
    db->execute(
        "INSERT INTO Serials (Name, Mashkof_W, Mashkof_H, Kanaf_W, Kanaf_H, Glass_W, Glass_H, Reshet_W, Reshet_H, "
        "Nativ_Num, Kanaf_Num) VALUES ('חלון', 0, 0, 3, -5, -10, -15, 1, -6, 2, 2)");
    globals().CurOrderNum = 1;
    orders::lineCalc() = orders::LineCalc{};
    FrOrder* order = testkit::openWindow<FrOrder>();
    auto* colour = testkit::named<DBCombo>(order, "DBComboColor_0");
    QTRY_COMPARE(colour->count(), 3);
    colour->setFocus();
    QTest::keyClick(colour, Qt::Key_Down);
    QCOMPARE(colour->text(), QStringLiteral("חום"));

    FrColorKind* editor = testkit::openWindow<FrColorKind>();
    DBGrid* grid = kindGrid(editor, 4);
    if (rename)
      QVERIFY(typeInto(grid, 1, QStringLiteral("חום כהה"), true));
    else
      deleteByRecordSelector(grid, 1);
    QCOMPARE(names("MashkofColor"), rename ? QStringLiteral("שחור,חום כהה,לבן") : QStringLiteral("שחור,לבן"));
    QTest::mouseClick(finishButton(editor), Qt::LeftButton);
    testkit::settle();

    const QString kept = rename ? QStringLiteral("חום כהה") : QStringLiteral("חום");
    QTRY_COMPARE(offered(colour), rename ? QStringLiteral("שחור,חום כהה,לבן") : QStringLiteral("שחור,לבן"));
    QCOMPARE(colour->text(), kept);
    QCOMPARE(colour->currentText(), kept);

    globals().CurSerialNum =
        static_cast<std::int16_t>(db->scalar("SELECT AutoNum FROM Serials WHERE Name = 'חלון'").toInt());
    testkit::named<QLabel>(order, "LabelSerial")->setText(QStringLiteral("חלון"));
    for (const char* box : {"TextNum_0", "TextNum_2"}) {
      auto* whole = testkit::named<QLineEdit>(order, box);
      whole->setFocus();
      whole->selectAll();
      QTest::keyClicks(whole, "120");
    }
    QTest::mouseClick(testkit::named<QPushButton>(order, "CmdAdd"), Qt::LeftButton);
    QCOMPARE(QString::fromStdString(db->scalar("SELECT Mahkof_Color FROM Cuts WHERE Order_Num = 1").toText()), kept);

    if (!rename) {
      colour->setFocus();
      QTest::keyClick(colour, Qt::Key_Up);
      QCOMPARE(colour->text(), QStringLiteral("לבן"));
      QCOMPARE(colour->count(), 2);
    }
    QCOMPARE(names("MashkofColor"), rename ? QStringLiteral("שחור,חום כהה,לבן") : QStringLiteral("שחור,לבן"));
  }

  void orderWindowOffersTheNewName() {
    FrColorKind* w = testkit::openWindow<FrColorKind>();
    DBGrid* grid = kindGrid(w, 4);
    QVERIFY(typeInto(grid, footRow(grid), QStringLiteral("שמפניה"), true));
    QTest::mouseClick(finishButton(w), Qt::LeftButton);
    testkit::settle();
    FrOrder* order = window<FrOrder>();
    showChild(order);
    QTRY_VERIFY(testkit::named<DBCombo>(order, "DBComboColor_0")->findText(QStringLiteral("שמפניה")) >= 0);
    QCOMPARE(names("MashkofColor"), QStringLiteral("שמפניה"));
  }
};

QTEST_MAIN(TestColourKindEditor)
#include "test_colour_kind_editor.moc"
