// The bound data source, grid and list over a real database file.
#include <sqlite3.h>

#include <QAbstractButton>
#include <QAbstractItemModelTester>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>
#include <memory>

#include "shell/DBCombo.h"
#include "shell/DBGrid.h"
#include "shell/DataSource.h"
#include "shell/MessageBox.h"
#include "store/Engine.h"
#include "store/RowsRead.h"
#include "store/TestDb.h"

using namespace tarvex;

namespace {

// Answers every message box that opens while it lives, keeping their texts.
class BoxAnswerer {
 public:
  BoxAnswerer() {
    timer_.setInterval(10);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        texts << box->text();
        icons << box->icon();
        box->button(QMessageBox::Ok) ? box->button(QMessageBox::Ok)->click() : box->reject();
      }
    });
    timer_.start();
  }
  QStringList texts;
  QList<QMessageBox::Icon> icons;

 private:
  QTimer timer_;
};

// A right-to-left window holding one data source and one grid over a fresh database.
struct Bench {
  test::TestDb db;
  QWidget window;
  DataSource* ds = nullptr;
  DBGrid* grid = nullptr;

  Bench() {
    window.setLayoutDirection(Qt::RightToLeft);
    window.resize(500, 400);
    auto* lay = new QVBoxLayout(&window);
    ds = new DataSource(&window);
    grid = new DBGrid(&window);
    grid->setObjectName(QStringLiteral("DBGrid1"));
    grid->setDataSource(ds);
    lay->addWidget(grid);
    new QAbstractItemModelTester(grid->view()->model(), QAbstractItemModelTester::FailureReportingMode::QtTest,
                                 &window);
  }
  std::shared_ptr<store::Database> open() const { return store::Database::open(db.path()); }
  void bindTable(const std::string& table) { ds->setRecordset(open()->openTable(table)); }
  void show() {
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
  }
  QTableView* view() const { return grid->view(); }
  QString cell(int row, int column) const { return view()->model()->index(row, column).data().toString(); }
  QRect cellRect(int row, int column) const { return view()->visualRect(view()->model()->index(row, column)); }
  void clickCell(int row, int column) const {
    QTest::mouseClick(view()->viewport(), Qt::LeftButton, {}, cellRect(row, column).center());
  }
  // The names of a lookup table as stored, read on a handle of their own.
  QString names(const std::string& table, const std::string& key = "Code") const {
    return QString::fromStdString(
        open()
            ->scalar("SELECT group_concat(Name, '|') FROM (SELECT Name FROM " + table + " ORDER BY " + key + ")")
            .toText());
  }
  // The names as the grid shows them, top to bottom.
  QString shownNames(int column = 1) const {
    QStringList texts;
    for (int r = 0; r < view()->model()->rowCount(); ++r)
      if (r < grid->dataSource()->rowCount()) texts << cell(r, column);
    return texts.join('|');
  }
  // A lookup grid as the kinds-and-colours editor has it.
  void lookupGrid(const std::string& table) {
    grid->addColumn(QStringLiteral("Code"), QStringLiteral("Code"), false);
    grid->addColumn(QStringLiteral("שם"), QStringLiteral("Name"));
    grid->setAllowAddNew(true);
    grid->setAllowUpdate(true);
    grid->setAllowDelete(true);
    bindTable(table);
    show();
  }
  // Opens the editor on a cell and types text into it (Hebrew is set, not keyed).
  QLineEdit* typeInto(int row, int column, const QString& text) {
    const QModelIndex idx = view()->model()->index(row, column);
    view()->setCurrentIndex(idx);
    view()->edit(idx);
    auto* editor = qobject_cast<QLineEdit*>(view()->indexWidget(idx));
    if (editor) editor->setText(text);
    return editor;
  }
};

const QString kRed = QStringLiteral("אדום");
const QString kWhite = QStringLiteral("לבן");
const QString kBlack = QStringLiteral("שחור");

}  // namespace

class TestBoundControls : public QObject {
  Q_OBJECT
 private slots:
  void gridListsRowsWithFormattedNumbers() {
    Bench b;
    b.db.exec(
        "INSERT INTO Cuts (Num, Name, MyWidth, MYHeight, Kind, Order_Num, Order_Date) VALUES "
        "(1, 'סדרה 1', 120.5, 80, 'אור', 1, '2024-03-01'),"
        "(2, 'סדרה 2', 99.999, 100.25, 'אור', 1, '2024-03-02'),"
        "(3, 'סדרה 3', NULL, 7, 'מונו', 2, '2024-03-03');");
    b.grid->setCaption(QStringLiteral("שורות בהזמנה"));
    b.grid->addColumn(QStringLiteral("גובה פתח"), QStringLiteral("MYHeight"), true, QStringLiteral("0.00"));
    b.grid->addColumn(QStringLiteral("רוחב פתח"), QStringLiteral("MyWidth"), true, QStringLiteral("0.00"));
    b.grid->addColumn(QStringLiteral("שם סדרה"), QStringLiteral("Name"));
    b.grid->addColumn(QStringLiteral("סוג חלון"), QStringLiteral("Kind"));
    b.grid->addColumn(QStringLiteral("מס' "), QStringLiteral("Num"));
    b.grid->addColumn(QStringLiteral("Mashkof_H"), QStringLiteral("Mashkof_H"), false);
    b.grid->addColumn(QStringLiteral("Order_Date"), QStringLiteral("Order_Date"));
    b.ds->setRecordset(b.open()->openDynaset("SELECT * FROM CUTS WHERE ORDER_NUM = 1 ORDER BY ORDER_DATE ASC"));
    b.show();

    QCOMPARE(b.grid->property("caption").toString(), QStringLiteral("שורות בהזמנה"));
    auto* title = b.grid->findChild<QLabel*>();
    QVERIFY(title && title->isVisible());
    QCOMPARE(title->text(), QStringLiteral("שורות בהזמנה"));

    QCOMPARE(b.view()->model()->rowCount(), 2);  // read-only: no foot row
    QCOMPARE(b.cell(0, 0), QStringLiteral("80.00"));
    QCOMPARE(b.cell(0, 1), QStringLiteral("120.50"));
    QCOMPARE(b.cell(1, 0), QStringLiteral("100.25"));
    QCOMPARE(b.cell(1, 1), QStringLiteral("100.00"));
    QCOMPARE(b.cell(0, 2), QStringLiteral("סדרה 1"));
    QCOMPARE(b.cell(1, 4), QStringLiteral("2"));
    QCOMPARE(b.cell(0, 6), QStringLiteral("01/03/2024"));
    QCOMPARE(b.view()->model()->headerData(4, Qt::Horizontal).toString(), QStringLiteral("מס' "));
    QVERIFY(b.view()->isColumnHidden(5));
    QCOMPARE(b.grid->columnCount(), 7);
    QCOMPARE(b.grid->columnField(1), QStringLiteral("MyWidth"));

    // Numbers stand at the right of their cells, texts at the reading edge.
    const int numberAlign = b.view()->model()->index(0, 0).data(Qt::TextAlignmentRole).toInt();
    QVERIFY(numberAlign & Qt::AlignRight);
    QVERIFY(numberAlign & Qt::AlignAbsolute);
    QVERIFY(b.view()->model()->index(0, 2).data(Qt::TextAlignmentRole).toInt() & Qt::AlignLeading);

    // Column 0 at the left edge, so read from the right a row opens with the line number.
    QVERIFY(b.cellRect(0, 0).x() < b.cellRect(0, 1).x());
    QVERIFY(b.cellRect(0, 1).x() < b.cellRect(0, 4).x());

    // An empty caption hides the title.
    b.grid->setCaption(QString());
    QVERIFY(!title->isVisible());

    // A new recordset shows its rows at once.
    b.ds->setRecordset(b.open()->openDynaset("SELECT * FROM CUTS WHERE ORDER_NUM = 2 ORDER BY ORDER_DATE ASC"));
    QCOMPARE(b.view()->model()->rowCount(), 1);
    QCOMPARE(b.cell(0, 1), QString());  // Null
    QCOMPARE(b.cell(0, 0), QStringLiteral("7.00"));
  }

  void currentRowIsOneBothWays() {
    Bench b;
    b.db.exec("INSERT INTO Orders (Number) VALUES (1),(2),(3),(4),(5);");
    b.grid->addColumn(QStringLiteral("מס' הזמנה"), QStringLiteral("Number"));
    b.bindTable("Orders");
    b.show();
    QCOMPARE(b.view()->currentIndex().row(), 0);

    // By code: the grid highlights the new row.
    b.ds->moveTo(3);
    QCOMPARE(b.view()->currentIndex().row(), 3);
    QVERIFY(b.view()->selectionModel()->isRowSelected(3, QModelIndex()));
    b.ds->moveLast();
    QCOMPARE(b.view()->currentIndex().row(), 4);

    // By the user: a click and the arrow keys move the data source.
    b.clickCell(1, 0);
    QCOMPARE(b.ds->currentRow(), 1);
    QCOMPARE(b.ds->recordset()->value("Number").toInt(), 2);
    QTest::keyClick(b.view(), Qt::Key_Down);
    QCOMPARE(b.ds->currentRow(), 2);
    QTest::keyClick(b.view(), Qt::Key_Up);
    QTest::keyClick(b.view(), Qt::Key_Up);
    QCOMPARE(b.ds->currentRow(), 0);
    QCOMPARE(b.ds->recordset()->value("Number").toInt(), 1);

    // Refreshed rows: the grid follows the data source's row.
    b.db.exec("INSERT INTO Orders (Number) VALUES (6);");
    b.ds->refresh();
    QCOMPARE(b.view()->model()->rowCount(), 6);
    QCOMPARE(b.view()->currentIndex().row(), b.ds->currentRow());
  }

  void validateComesBeforeEachMoveAndClosing() {
    Bench b;
    b.db.exec("INSERT INTO Orders (Number) VALUES (1),(2),(3);");
    b.grid->addColumn(QStringLiteral("מס' הזמנה"), QStringLiteral("Number"));
    QWidget* bar = b.ds->createNavigator(&b.window);
    b.window.layout()->addWidget(bar);
    b.bindTable("Orders");
    b.show();

    QList<int> rowsAtValidate;  // the current row as each Validate saw it
    connect(b.ds, &DataSource::Validate, &b.window, [&] { rowsAtValidate << b.ds->currentRow(); });

    b.ds->moveLast();   // by code
    b.clickCell(0, 0);  // in the grid
    QTest::keyClick(b.view(), Qt::Key_Down);
    QVERIFY(bar->isVisible());
    bar->findChild<QToolButton*>(QStringLiteral("MoveLast"))->click();
    bar->findChild<QToolButton*>(QStringLiteral("MovePrevious"))->click();
    bar->findChild<QToolButton*>(QStringLiteral("MoveFirst"))->click();
    bar->findChild<QToolButton*>(QStringLiteral("MoveNext"))->click();
    QCOMPARE(rowsAtValidate, (QList<int>{0, 2, 0, 1, 2, 1, 0}));
    QCOMPARE(b.ds->currentRow(), 1);

    // Rebinding raises nothing; closing does, then the grid is empty.
    rowsAtValidate.clear();
    b.bindTable("Orders");
    QVERIFY(rowsAtValidate.isEmpty());
    b.ds->moveTo(2);
    b.ds->close();
    QCOMPARE(rowsAtValidate, (QList<int>{0, 2}));
    QVERIFY(!b.ds->recordset());
    QCOMPARE(b.view()->model()->rowCount(), 0);

    // Unloading the window raises it too, while the window is whole.
    b.bindTable("Orders");
    rowsAtValidate.clear();
    b.window.close();
    QCOMPARE(rowsAtValidate, (QList<int>{0}));

    // Destroying the data source raises nothing; the grid lets go of it.
    delete b.ds;
    QCOMPARE(rowsAtValidate.size(), 1);
    QCOMPARE(b.view()->model()->rowCount(), 0);
    QVERIFY(!b.grid->dataSource());
  }

  void rowTypedIntoTheFootIsAdded() {
    Bench b;
    b.db.exec("INSERT INTO MashkofColor (Name) VALUES ('אדום'), ('לבן');");
    b.lookupGrid("MashkofColor");
    QCOMPARE(b.view()->model()->rowCount(), 3);  // two rows and the empty foot row
    QCOMPARE(b.view()->model()->headerData(2, Qt::Vertical).toString(), QStringLiteral("*"));

    // Entering the foot row leaves no stored row current; Enter commits the row, after Validate.
    QSignalSpy validate(b.ds, &DataSource::Validate);
    QLineEdit* editor = b.typeInto(2, 1, kBlack);
    QVERIFY(editor);
    QCOMPARE(validate.size(), 1);
    QCOMPARE(b.ds->currentRow(), -1);
    validate.clear();
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_COMPARE(b.names("MashkofColor"), kRed + "|" + kWhite + "|" + kBlack);
    QCOMPARE(validate.size(), 1);
    QCOMPARE(b.view()->model()->rowCount(), 4);
    QCOMPARE(b.cell(2, 1), kBlack);
    QCOMPARE(b.cell(3, 1), QString());  // a new empty foot row

    // Leaving the row writes it too; typing alone does not.
    const QString green = QStringLiteral("ירוק");
    QVERIFY(b.typeInto(3, 1, green));
    QCOMPARE(b.names("MashkofColor"), kRed + "|" + kWhite + "|" + kBlack);
    b.clickCell(0, 1);
    QCOMPARE(b.names("MashkofColor"), kRed + "|" + kWhite + "|" + kBlack + "|" + green);

    // Entering the foot row and leaving it without typing adds nothing.
    QVERIFY(b.typeInto(4, 1, QString()));
    b.clickCell(1, 1);
    QCOMPARE(b.open()->scalar("SELECT COUNT(*) FROM MashkofColor").toInt(), 4);

    // A row added by the grid gets its Code from the database.
    QCOMPARE(b.open()->scalar("SELECT COUNT(*) FROM MashkofColor WHERE Code IS NULL").toInt(), 0);
  }

  void cellEditIsWrittenWhenTheRowIsLeft() {
    Bench b;
    b.db.exec("INSERT INTO Serials (Name, Rem) VALUES ('אדום', 'א'), ('לבן', 'ב');");
    // Column 0 at the left: the name, at the right, is typed first.
    b.grid->addColumn(QStringLiteral("הערות"), QStringLiteral("Rem"));
    b.grid->addColumn(QStringLiteral("שם סדרה"), QStringLiteral("Name"));
    b.grid->setAllowUpdate(true);
    auto* after = new QLineEdit(&b.window);
    b.window.layout()->addWidget(after);
    b.bindTable("Serials");
    b.show();
    const auto names = [&] { return b.names("Serials", "AutoNum"); };

    // Tab leaves the grid for the next control; the typed text waits in its row.
    QLineEdit* editor = b.typeInto(0, 1, kBlack);
    QVERIFY(editor);
    QTest::keyClick(editor, Qt::Key_Tab);
    QTRY_VERIFY(after->hasFocus());
    QCOMPARE(b.view()->currentIndex(), b.view()->model()->index(0, 1));
    QCOMPARE(names(), kRed + "|" + kWhite);
    QCOMPARE(b.cell(0, 1), kBlack);

    b.clickCell(1, 1);
    QCOMPARE(names(), kBlack + "|" + kWhite);
    QCOMPARE(b.open()->scalar("SELECT Rem FROM Serials WHERE Name = '" + kBlack.toStdString() + "'").toText(), "א");

    // commitPendingEdit writes an edit still open in the grid.
    QVERIFY(b.typeInto(1, 1, kRed));
    QVERIFY(b.grid->commitPendingEdit());
    QCOMPARE(names(), kBlack + "|" + kRed);

    // Escape drops the row's edit.
    editor = b.typeInto(0, 1, kWhite);
    QTest::keyClick(editor, Qt::Key_Escape);
    QCoreApplication::processEvents();
    b.clickCell(1, 1);
    QCOMPARE(names(), kBlack + "|" + kRed);
    QCOMPARE(b.cell(0, 1), kBlack);

    // No foot row without AllowAddNew.
    QCOMPARE(b.view()->model()->rowCount(), 2);
  }

  void deleteRemovesRowsMarkedOnTheirSelectors() {
    Bench b;
    b.db.exec("INSERT INTO GlassKind (Name) VALUES ('א'), ('ב'), ('ג'), ('ד');");
    b.lookupGrid("GlassKind");
    int validates = 0;
    connect(b.ds, &DataSource::Validate, &b.window, [&] { ++validates; });

    // A row merely clicked is not marked: Delete leaves it.
    b.clickCell(1, 1);
    validates = 0;
    QTest::keyClick(b.view(), Qt::Key_Delete);
    QCOMPARE(b.names("GlassKind"), QStringLiteral("א|ב|ג|ד"));
    QCOMPARE(validates, 0);

    QHeaderView* selectors = b.view()->verticalHeader();
    auto selectorPoint = [&](int row) {
      return QPoint(selectors->width() / 2, selectors->sectionViewportPosition(row) + selectors->sectionSize(row) / 2);
    };
    QTest::mouseClick(selectors->viewport(), Qt::LeftButton, {}, selectorPoint(0));
    QTest::mouseClick(selectors->viewport(), Qt::LeftButton, Qt::ControlModifier, selectorPoint(2));
    validates = 0;
    QTest::keyClick(b.view(), Qt::Key_Delete);
    QCOMPARE(b.names("GlassKind"), QStringLiteral("ב|ד"));
    QVERIFY(validates >= 1);
    QCOMPARE(b.view()->model()->rowCount(), 3);
    QCOMPARE(b.cell(0, 1), QStringLiteral("ב"));
    QCOMPARE(b.cell(1, 1), QStringLiteral("ד"));
    QCOMPARE(b.view()->currentIndex().row(), b.ds->currentRow());

    // Without AllowDelete the key deletes nothing.
    b.grid->setAllowDelete(false);
    QTest::mouseClick(selectors->viewport(), Qt::LeftButton, {}, selectorPoint(0));
    QTest::keyClick(b.view(), Qt::Key_Delete);
    QCOMPARE(b.names("GlassKind"), QStringLiteral("ב|ד"));
  }

  void refusedWriteShowsTheEnginesMessage_data() {
    // clang-format off
    QTest::addColumn<int>("row");         // -1: the foot row
    QTest::addColumn<bool>("byLeaving");  // the row is left for another, not committed with Enter
    QTest::newRow("added in the foot row") << -1 << false;
    QTest::newRow("added, row left") << -1 << true;
    QTest::newRow("changed in place") << 0 << false;
    QTest::newRow("changed, row left") << 0 << true;
    // clang-format on
  }

  void refusedWriteShowsTheEnginesMessage() {
    QFETCH(int, row);
    QFETCH(bool, byLeaving);
    Bench b;
    b.db.exec("INSERT INTO ReshetColor (Name) VALUES ('אדום'), ('לבן');");
    b.lookupGrid("ReshetColor");
    const QString tooLong(21, QChar(0x05D0));  // the column holds 20

    // The engine's own words for this refusal.
    QString expected;
    try {
      auto rs = b.open()->openTable("ReshetColor");
      rs->addNew();
      rs->setValue("Name", store::Value(tooLong.toStdString()));
      rs->update();
    } catch (const store::EngineError& e) {
      expected = QString::fromStdString(e.description());
    }
    QVERIFY(!expected.isEmpty());

    const int target = row < 0 ? 2 : row;
    BoxAnswerer answer;
    QLineEdit* editor = b.typeInto(target, 1, tooLong);
    QVERIFY(editor);
    if (byLeaving)
      b.clickCell(1, 1);
    else
      QTest::keyClick(editor, Qt::Key_Return);
    QTRY_COMPARE(answer.texts.size(), 1);
    QCOMPARE(answer.texts.front(), expected);
    QCOMPARE(answer.icons.front(), QMessageBox::Critical);

    QCOMPARE(b.names("ReshetColor"), kRed + "|" + kWhite);
    QCOMPARE(b.view()->model()->rowCount(), 3);
    QCOMPARE(b.cell(target, 1), row < 0 ? QString() : kRed);  // shows what is stored

    // The grid goes on working after a refusal.
    editor = b.typeInto(target, 1, kBlack);
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_COMPARE(b.names("ReshetColor"), row < 0 ? kRed + "|" + kWhite + "|" + kBlack : kBlack + "|" + kWhite);
    QCOMPARE(answer.texts.size(), 1);
  }

  void keyDownAndDblClickCarryClassicCodes() {
    Bench b;
    b.db.exec("INSERT INTO Serials (Name, Nativ_Num, Kanaf_Num) VALUES ('א', 2, 2), ('ב', 3, 4);");
    b.grid->addColumn(QStringLiteral("שם סדרה"), QStringLiteral("Name"));
    b.bindTable("Serials");
    b.show();
    QSignalSpy keys(b.grid, &DBGrid::KeyDown);
    QSignalSpy clicks(b.grid, &DBGrid::DblClick);

    const struct {
      Qt::Key key;
      Qt::KeyboardModifiers mods;
      int code;
      int shift;
    } cases[] = {
        {Qt::Key_Return, {}, 13, 0},
        {Qt::Key_Enter, Qt::KeypadModifier, 13, 0},
        {Qt::Key_Delete, {}, 46, 0},
        {Qt::Key_Left, {}, 37, 0},
        {Qt::Key_Up, {}, 38, 0},
        {Qt::Key_Right, {}, 39, 0},
        {Qt::Key_Down, Qt::ShiftModifier, 40, 1},
        {Qt::Key_A, Qt::ShiftModifier, 65, 1},
        {Qt::Key_Z, Qt::ControlModifier, 90, 2},
        {Qt::Key_7, {}, 55, 0},
    };
    QTest::keyClick(b.view(), Qt::Key_A, Qt::ShiftModifier);
    QCOMPARE(keys.size(), 2);
    QCOMPARE(keys.front().at(0).toInt(), 16);  // the Shift key itself
    for (const auto& c : cases) {
      keys.clear();
      QTest::keyClick(b.view(), c.key, c.mods);
      QVERIFY(!keys.isEmpty());  // a modifier comes first with its own code
      QCOMPARE(keys.last().at(0).toInt(), c.code);
      QCOMPARE(keys.last().at(1).toInt(), c.shift);
    }

    QTest::mouseDClick(b.view()->viewport(), Qt::LeftButton, {}, b.cellRect(1, 0).center());
    QCOMPARE(clicks.size(), 1);
    QCOMPARE(b.ds->currentRow(), 1);

    // Fonts, colour and taking input, set at run time.
    b.grid->setFontSize(11);
    b.grid->setForeColor(Qt::black);
    QCOMPARE(b.view()->font().pointSize(), 11);
    QCOMPARE(b.view()->palette().color(QPalette::Text), QColor(Qt::black));
    b.grid->setEnabled(false);
    keys.clear();
    QTest::keyClick(b.view(), Qt::Key_Return);
    QCOMPARE(keys.size(), 0);
  }

  void comboShowsCurrentNameAndPickingWritesNothing() {
    test::TestDb db;
    db.exec("INSERT INTO MashkofKind (Name) VALUES ('פשוט'), ('מחוזק'), ('כפול');");
    QWidget window;
    window.setLayoutDirection(Qt::RightToLeft);
    auto* ds = new DataSource(&window);
    auto* combo = new DBCombo(&window);
    combo->setObjectName(QStringLiteral("DBComboKind_0"));
    combo->setRowSource(ds);
    ds->setRecordset(store::Database::open(db.path())->openTable("MashkofKind"));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto stored = [&] {
      return QString::fromStdString(store::Database::open(db.path())
                                        ->scalar("SELECT group_concat(Code || ':' || Name, '|') FROM MashkofKind")
                                        .toText());
    };
    const QString before = stored();

    QCOMPARE(combo->count(), 3);
    QCOMPARE(combo->itemText(2), QStringLiteral("כפול"));
    QCOMPARE(combo->text(), QStringLiteral("פשוט"));
    ds->moveTo(2);
    QCOMPARE(combo->text(), QStringLiteral("כפול"));

    // Picking with the keyboard: the row becomes current, the table stays.
    int validates = 0;
    connect(ds, &DataSource::Validate, &window, [&] { ++validates; });
    combo->setFocus();
    QTest::keyClick(combo, Qt::Key_Up);
    QCOMPARE(combo->text(), QStringLiteral("מחוזק"));
    QCOMPARE(ds->currentRow(), 1);
    QCOMPARE(validates, 1);
    ds->refresh();
    QCOMPARE(stored(), before);

    // A new name elsewhere shows after the source reads its rows again (the
    // list reads its names after the signal, not inside it).
    db.exec("INSERT INTO MashkofKind (Name) VALUES ('חדש');");
    ds->refresh();
    QTRY_COMPARE(combo->count(), 4);
    QCOMPARE(combo->text(), QStringLiteral("פשוט"));
  }

  // Writes made through the recordset by code, or through the data source,
  // show in the grid as stored, with no reading of the rows again.
  void everyWriteReachesTheGrid_data() {
    // clang-format off
    QTest::addColumn<QString>("write");
    QTest::addColumn<QString>("stored");
    QTest::newRow("edit through the recordset") << "edit" << "א|שונה|ג|ד";
    QTest::newRow("add through the recordset") << "add" << "א|ב|ג|ד|חדש";
    QTest::newRow("delete through the recordset") << "delete" << "א|ג|ד";
    QTest::newRow("delete all, row by row") << "delete all" << "";
    QTest::newRow("delete marked rows") << "delete rows" << "א|ד";
    // clang-format on
  }

  void everyWriteReachesTheGrid() {
    QFETCH(QString, write);
    QFETCH(QString, stored);
    Bench b;
    b.db.exec("INSERT INTO GlassKind (Name) VALUES ('א'), ('ב'), ('ג'), ('ד');");
    b.lookupGrid("GlassKind");
    QCOMPARE(b.shownNames(), QStringLiteral("א|ב|ג|ד"));
    store::Recordset* rs = b.ds->recordset();
    b.ds->moveTo(1);

    if (write == "edit") {
      rs->edit();
      rs->setValue("Name", store::Value(std::string("שונה")));
      rs->update();
    } else if (write == "add") {
      rs->addNew();
      rs->setValue("Name", store::Value(std::string("חדש")));
      rs->update();
    } else if (write == "delete") {
      rs->deleteCurrent();
    } else if (write == "delete all") {  // as the order window deletes an order's lines
      rs->moveFirst();
      for (int n = rs->recordCount(); n > 0; --n) {
        rs->deleteCurrent();
        rs->moveNext();
      }
    } else {
      b.ds->deleteRows({1, 2});
    }
    QCOMPARE(b.names("GlassKind"), stored);
    QCOMPARE(b.shownNames(), stored);
    QCOMPARE(b.view()->model()->rowCount(), b.ds->rowCount() + 1);  // and the foot row
  }

  // A write that another handle stores in the table (a statement, or another
  // recordset) reaches every control that shows it, after the writing event:
  // the grid and the list show the rows as stored, and the current row stays
  // the same row although rows before it went. A source that nothing shows
  // reads nothing.
  void writeThroughAnotherHandleReachesTheControls() {
    Bench b;
    b.db.exec("INSERT INTO GlassKind (Name) VALUES ('א'), ('ב'), ('ג'), ('ד');");
    b.lookupGrid("GlassKind");
    auto* listed = new DataSource(&b.window);
    auto* combo = new DBCombo(&b.window);
    combo->setRowSource(listed);
    listed->setRecordset(b.open()->openTable("GlassKind"));
    auto* hidden = new DataSource(&b.window);
    hidden->setRecordset(b.open()->openTable("GlassKind"));
    QCOMPARE(hidden->rowCount(), 4);  // counted by code, as a window's step would
    QTRY_COMPARE(combo->count(), 4);
    b.clickCell(2, 1);
    QCOMPARE(b.ds->currentRow(), 2);
    listed->moveTo(3);
    const long long hiddenRead = hidden->rowsRead();

    auto other = b.open();
    other->execute("UPDATE GlassKind SET Name = 'שונה' WHERE Name = 'ב'");
    other->execute("DELETE FROM GlassKind WHERE Name = 'א'");
    auto rs = other->openTable("GlassKind");
    rs->addNew();
    rs->setValue("Name", store::Value(std::string("חדש")));
    rs->update();
    QTRY_COMPARE(b.shownNames(), QStringLiteral("שונה|ג|ד|חדש"));
    QCOMPARE(b.ds->currentRow(), 1);
    QCOMPARE(b.view()->currentIndex().row(), 1);
    QTRY_COMPARE(combo->itemText(0), QStringLiteral("שונה"));
    QCOMPARE(combo->count(), 4);
    QCOMPARE(combo->text(), QStringLiteral("ד"));
    QCOMPARE(hidden->rowsRead(), hiddenRead);

    // A control bound to the hidden source later shows its rows as stored.
    QVERIFY(hidden->rowsBehind());
    auto* late = new DBCombo(&b.window);
    late->setRowSource(hidden);
    QTRY_COMPARE(late->count(), 4);
    QCOMPARE(late->itemText(0), QStringLiteral("שונה"));
    QCOMPARE(late->itemText(3), QStringLiteral("חדש"));
  }

  // A name typed into a row waits there while another handle of the program deletes
  // a row above it: the rows are read again only once the typed row is written, so
  // the name lands in the row it was typed into.
  void typedRowKeepsItsRowWhileAnotherHandleWrites() {
    Bench b;
    b.db.exec("INSERT INTO KanafColor (Name) VALUES ('א'), ('ב'), ('ג'), ('ד');");
    auto* after = new QLineEdit(&b.window);
    b.window.layout()->addWidget(after);
    b.lookupGrid("KanafColor");
    QLineEdit* editor = b.typeInto(2, 1, kBlack);
    QVERIFY(editor);
    QTest::keyClick(editor, Qt::Key_Tab);
    QTRY_VERIFY(after->hasFocus());

    b.open()->execute("DELETE FROM KanafColor WHERE Name = 'א'");
    QTest::qWait(50);
    QVERIFY(b.ds->rowsBehind());
    QCOMPARE(b.cell(2, 1), kBlack);  // still typed, not yet written
    b.clickCell(3, 1);
    QCOMPARE(b.names("KanafColor"), QStringLiteral("ב|") + kBlack + QStringLiteral("|ד"));
    QTRY_COMPARE(b.shownNames(), QStringLiteral("ב|") + kBlack + QStringLiteral("|ד"));
    QVERIFY(!b.ds->rowsBehind());
  }

  // An edit that code holds open on the current row while another handle of the
  // program deletes a row above it: the rows are read again once the edit is
  // stored, and the edited row stays current.
  void openEditHoldsBackTheReadUntilStored() {
    Bench b;
    b.db.exec("INSERT INTO KanafColor (Name) VALUES ('א'), ('ב'), ('ג'), ('ד');");
    b.lookupGrid("KanafColor");
    b.clickCell(2, 1);
    store::Recordset* rs = b.ds->recordset();
    rs->edit();
    b.open()->execute("DELETE FROM KanafColor WHERE Name = 'א'");
    QTest::qWait(50);
    QVERIFY(b.ds->rowsBehind());
    QCOMPARE(b.ds->currentRow(), 2);
    rs->setValue("Name", store::Value(kBlack.toStdString()));
    rs->update();
    QTRY_VERIFY(!b.ds->rowsBehind());
    QCOMPARE(b.names("KanafColor"), QStringLiteral("ב|") + kBlack + QStringLiteral("|ד"));
    QTRY_COMPARE(b.shownNames(), QStringLiteral("ב|") + kBlack + QStringLiteral("|ד"));
    QCOMPARE(b.ds->currentRow(), 1);
    QCOMPARE(b.view()->currentIndex().row(), 1);
  }

  // Drawing the rows reads them where they are: the current row, and an edit
  // open on it, stay as the program left them.
  void drawingLeavesTheCurrentRowAndItsEdit() {
    Bench b;
    std::string values;
    for (int i = 1; i <= 200; ++i) values += (i > 1 ? "," : "") + std::string("('שם ") + std::to_string(i) + "')";
    b.db.exec("INSERT INTO KanafColor (Name) VALUES " + values + ";");
    b.lookupGrid("KanafColor");
    store::Recordset* rs = b.ds->recordset();
    b.ds->moveTo(2);
    rs->edit();
    rs->setValue("Name", store::Value(std::string("באמצע")));

    b.view()->scrollToBottom();
    QCoreApplication::processEvents();
    QCOMPARE(b.cell(199, 1), QStringLiteral("שם 200"));
    b.view()->scrollToTop();
    QCoreApplication::processEvents();
    QCOMPARE(b.cell(2, 1), QStringLiteral("שם 3"));  // the stored value, not the open edit
    QVERIFY(rs->editing());
    QCOMPARE(rs->absolutePosition(), 2);

    rs->update();
    QCOMPARE(b.cell(2, 1), QStringLiteral("באמצע"));
    QCOMPARE(b.ds->currentRow(), 2);
  }

  // The bound list and grid do not read inside the signal that tells them of
  // new rows: rows locked by another station at that moment show once the
  // lock is gone, and nothing fails.
  void boundControlsReadAfterTheSignal() {
    test::TestDb db;
    db.exec("INSERT INTO MashkofKind (Name) VALUES ('פשוט'), ('מחוזק'), ('כפול');");
    const int timeout = store::Database::busyTimeout();
    store::Database::setBusyTimeout(50);
    QWidget window;
    auto* lay = new QVBoxLayout(&window);
    auto* ds = new DataSource(&window);
    auto* combo = new DBCombo(&window);
    auto* grid = new DBGrid(&window);
    lay->addWidget(combo);
    lay->addWidget(grid);
    grid->addColumn(QStringLiteral("שם"), QStringLiteral("Name"));
    combo->setRowSource(ds);
    grid->setDataSource(ds);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    auto rs = store::Database::open(db.path())->openTable("MashkofKind");
    QCOMPARE(rs->recordCount(), 3);
    sqlite3* other = nullptr;
    sqlite3_open(db.path().c_str(), &other);
    QCOMPARE(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    ds->setRecordset(std::move(rs));
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    store::Database::setBusyTimeout(timeout);

    QTRY_COMPARE(combo->count(), 3);
    QCOMPARE(combo->itemText(2), QStringLiteral("כפול"));
    QCOMPARE(combo->text(), QStringLiteral("פשוט"));
    QCOMPARE(grid->view()->model()->rowCount(), 3);
    QCOMPARE(grid->view()->model()->index(1, 0).data().toString(), QStringLiteral("מחוזק"));
  }

  // A data source that no control shows reads nothing when it gets its
  // recordset; one that a grid shows counts the rows and reads those shown.
  void onlyAShownSourceReadsAtBinding() {
    Bench b;
    std::string values;
    for (int i = 1; i <= 500; ++i) values += (i > 1 ? "," : "") + std::string("('שם ") + std::to_string(i) + "')";
    b.db.exec("INSERT INTO GlassColor (Name) VALUES " + values + ";");
    auto db = b.open();
    DataSource hidden(&b.window);
    QCOMPARE(test::rowsRead(*db, [&] { hidden.setRecordset(db->openTable("GlassColor")); }), 0);

    b.grid->addColumn(QStringLiteral("שם"), QStringLiteral("Name"));
    b.show();
    const int read = test::rowsRead(*db, [&] {
      b.ds->setRecordset(db->openTable("GlassColor"));
      QCoreApplication::processEvents();
      QCOMPARE(b.cell(0, 0), QStringLiteral("שם 1"));
    });
    QVERIFY2(read > 0 && read < 500, qPrintable(QString::number(read)));
    QCOMPARE(b.view()->model()->rowCount(), 500);
  }

  void largeTableBindsReadingOnlyTheRowsShown() {
    Bench b;
    b.db.exec(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 32767) "
        "INSERT INTO Orders (Number, Order_Date, Open_Close, CustomerName) "
        "SELECT i, '2024-01-01', 1, 'לקוח ' || i FROM n;");
    b.grid->addColumn(QStringLiteral("שם לקוח"), QStringLiteral("CustomerName"));
    b.grid->addColumn(QStringLiteral("מס' הזמנה"), QStringLiteral("Number"));
    b.ds->setRecordset(b.open()->openDynaset("SELECT * FROM Orders Order by Number"));
    b.show();
    QCoreApplication::processEvents();

    QCOMPARE(b.view()->model()->rowCount(), 32767);
    QVERIFY2(b.ds->rowsRead() < 200, qPrintable(QString::number(b.ds->rowsRead())));
    QCOMPARE(b.cell(0, 1), QStringLiteral("1"));

    const long long shown = b.ds->rowsRead();
    b.ds->moveLast();
    QCoreApplication::processEvents();
    QCOMPARE(b.view()->currentIndex().row(), 32766);
    QCOMPARE(b.cell(32766, 0), QStringLiteral("לקוח 32767"));
    QVERIFY2(b.ds->rowsRead() - shown < 200, qPrintable(QString::number(b.ds->rowsRead())));
    QCOMPARE(b.ds->recordset()->value("Number").toInt(), 32767);  // reading left the row current
  }
};

QTEST_MAIN(TestBoundControls)
#include "test_bound_controls.moc"
