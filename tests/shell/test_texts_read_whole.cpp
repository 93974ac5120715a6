// Texts as the workshop reads them in the whole program on a 1024 by 768
// screen: boxes and cell editors read right to left whatever a text's first
// letter, cut texts show whole on hover, and dialogs belong to the main window.
#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPointer>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>
#include <QWindow>
#include <QtTest>
#include <functional>

#include "Fixture.h"
#include "shell/DBGrid.h"
#include "shell/Program.h"
#include "shell/WholeText.h"
#include "shell/Windows.h"
#include "support/FindControl.h"
#include "support/Ink.h"

using namespace tarvex;

namespace {

const QString kAddress = QStringLiteral("AL 4500 רחוב הרצל 5");

// Types text into the control that has the focus, one character a key, as a keyboard does.
void typeText(const QString& text) {
  for (const QChar ch : text) {
    QWidget* w = QApplication::focusWidget();
    QVERIFY(w);
    QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(ch), Qt::NoModifier);
  }
}

// Where the box puts the caret at a position of its text, across the box.
int caretX(QLineEdit* box, int position) {
  const int kept = box->cursorPosition();
  box->setCursorPosition(position);
  const int x = box->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x();
  box->setCursorPosition(kept);
  return x;
}

// A text that opens with "AL 4500" and goes on in Hebrew reads right to left
// as a paragraph: the Latin part stands right of the Hebrew one.
bool readsRightToLeft(QLineEdit* box) {
  const QString text = box->text();
  int hebrew = 0;
  while (hebrew < text.size() && text[hebrew].direction() != QChar::DirR) ++hebrew;
  if (!text.startsWith(QLatin1Char('A')) && !text.startsWith(QLatin1Char('R'))) return false;
  if (hebrew + 1 >= text.size()) return false;
  return caretX(box, 1) > caretX(box, hebrew + 1);
}

// What a hover over a spot of w shows: the tip's text, empty when no tip shows.
QString hover(QWidget* w, const QPoint& at) {
  QToolTip::hideText();  // a tip goes a moment after it is told to
  if (!QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 2000)) qWarning("a tip stays");
  QHelpEvent help(QEvent::ToolTip, at, w->mapToGlobal(at));
  QCoreApplication::sendEvent(w, &help);
  QTest::qWait(10);
  return QToolTip::isVisible() ? QToolTip::text() : QString();
}

// The cell of grid's row whose column `field` holds text.
QModelIndex cellHolding(DBGrid* grid, const QString& field, const QString& text) {
  const QAbstractItemModel* m = grid->view()->model();
  for (int c = 0; c < grid->columnCount(); ++c) {
    if (grid->columnField(c) != field || grid->view()->isColumnHidden(c)) continue;
    for (int r = 0; r < m->rowCount(); ++r)
      if (m->index(r, c).data().toString() == text) return m->index(r, c);
  }
  return {};
}

// A cell shows its text whole: the text fits the cell's width with a few pixels
// to spare on either side, and hovering it shows no tip.
bool shownWhole(DBGrid* grid, const QModelIndex& cell) {
  QTableView* view = grid->view();
  const int room = view->visualRect(cell).width();
  return cell.isValid() && view->fontMetrics().horizontalAdvance(cell.data().toString()) + 8 <= room &&
         hover(view->viewport(), view->visualRect(cell).center()).isEmpty();
}

QString hoverCell(DBGrid* grid, const QModelIndex& cell) {
  return hover(grid->view()->viewport(), grid->view()->visualRect(cell).center());
}

// Fifty characters, wider than any column gives a name.
const QString kTooLong = QStringLiteral("AL 4500 חלון ") + QString(37, QLatin1Char('W'));
// The longest name a workshop gives a series, and one that differs at its end only.
const QString kLongName = QStringLiteral("AL 4500 חלון הזזה כפול עם רשת וזכוכית בידודית");
const QString kLongName2 = QStringLiteral("AL 4500 חלון הזזה כפול עם רשת וזכוכית בידודיר");

}  // namespace

class TestTextsReadWhole : public QObject {
  Q_OBJECT

  std::unique_ptr<QTemporaryDir> dir_;
  QPointer<QWidget> main_;

  // Clicks the toolbar button (or, with an item, opens its menu item) as the user does.
  void toolbar(const QString& caption) {
    auto* bar = main_->findChild<QToolBar*>(QStringLiteral("Toolbar1"));
    for (QAction* a : bar->actions())
      if (a->text() == caption) {
        QTest::mouseClick(bar->widgetForAction(a), Qt::LeftButton);
        QTest::qWait(50);
        return;
      }
    QFAIL(qPrintable(QStringLiteral("no toolbar button ") + caption));
  }
  // Runs checks while the modal window named name (a message box: "QMessageBox")
  // that click opens is on screen, then closes it.
  void whileModalShows(const QString& name, const std::function<void()>& click,
                       const std::function<void(QWidget*)>& checks) {
    bool ran = false;
    QTimer::singleShot(300, [&] {
      QWidget* dlg = QApplication::activeModalWidget();
      if (dlg &&
          (dlg->objectName() == name || (name == QLatin1String("QMessageBox") && dlg->inherits("QMessageBox")))) {
        checks(dlg);
        ran = true;
      }
      if (dlg) dlg->close();
    });
    click();
    QVERIFY2(ran, qPrintable(name));
  }
  void whileSearchShows(const std::function<void()>& click, const std::function<void(QWidget*)>& checks) {
    whileModalShows(QStringLiteral("FormFindOrder"), click, checks);
  }
  // Orders, lines, series and colours with names longer than their columns show.
  void longNames() {
    fixture::execSql(
        dir_->path() + QStringLiteral("/Aluminium.mdb"),
        QStringLiteral("INSERT INTO Orders (Number, Order_Date, Open_Close, CustomerName) VALUES "
                       "(2, '2024-03-06', 1, '%1');"
                       "INSERT INTO Cuts (Num, Name, MyWidth, MYHeight, Kind, Order_Num, Order_Date) VALUES "
                       "(1, '%1', 120, 80, 'אור', 3, '2024-03-06'),"
                       "(2, '%2', 120, 80, 'מונובלוק : 20 מכסה 1', 3, '2024-03-06');"
                       "INSERT INTO Serials (Name, Nativ_Num, Kanaf_Num) VALUES ('%1', 1, 1), ('%2', 2, 2),"
                       " ('%3', 2, 2);"
                       "INSERT INTO MashkofColor (Name) VALUES ('%4'), ('לבן');"
                       "INSERT INTO Orders (Number, Order_Date, Open_Close, CustomerName) VALUES "
                       "(3, '2024-03-07', 0, 'שדרות ירושלים 123 קומה 4 דירה 12 משפחת כהן');")
            .arg(kTooLong, kLongName, kLongName2, QString(20, QLatin1Char('W'))));
  }
  // The program on the test's database, its main window as on a 1024 by 768 screen.
  void start() {
    main_ = startProgram(dir_->path());
    QVERIFY(main_);
    main_->showNormal();
    main_->setGeometry(0, 30, 1024, 768 - 48 - 30);
    QApplication::setActiveWindow(main_);
  }
  QWidget* child(const char* name) {
    for (QWidget* w : QApplication::allWidgets())
      if (w->objectName() == QLatin1String(name) && w->isVisible()) return w;
    return nullptr;
  }

 private slots:
  void init() {
    dir_ = std::make_unique<QTemporaryDir>();
    fixture::makeProgramFolder(
        *dir_,
        "INSERT INTO Orders (Number, Order_Date, Open_Close, CustomerAddress) VALUES (1, '2024-03-05', 0, "
        "'AL 4500 רחוב הרצל 5');"
        "INSERT INTO Serials (Name, Mashkof_W, Mashkof_H, Kanaf_W, Kanaf_H, Glass_W, Glass_H, Reshet_W, Reshet_H,"
        " Nativ_Num, Kanaf_Num) VALUES ('AL 7000 ציר', 0, 0, 1, 1, 1, 1, 1, 1, 2, 2);");
  }
  void cleanup() {
    unloadAllWindows();
    fixture::deleteMainWindows();
    QTest::qWait(20);
    dir_.reset();
  }

  // Every box and cell editor of a right-to-left window lays out a text that
  // starts with Latin letters as a right-to-left paragraph: loaded, typed and
  // left; the stored text stays as typed.
  void boxesReadRightToLeft_data() {
    QTest::addColumn<QString>("toolbarButton");
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("box");  // empty: the cell editor of a grid
    // clang-format off
    QTest::newRow("customer name") << "הזמנות" << "FrOrder" << "TextCustomerName";
    QTest::newRow("customer address") << "הזמנות" << "FrOrder" << "TextCustomerAddress";
    QTest::newRow("customer telephone") << "הזמנות" << "FrOrder" << "TextCustomerTel";
    QTest::newRow("series name") << "סדרות" << "FrSerials" << "TextName";
    QTest::newRow("series notes") << "סדרות" << "FrSerials" << "TextRem";
    QTest::newRow("colour cell") << "סוג וצבע" << "FrColorKind" << "";
    // clang-format on
  }
  void boxesReadRightToLeft() {
    QFETCH(QString, toolbarButton);
    QFETCH(QString, window);
    QFETCH(QString, box);
    start();
    toolbar(toolbarButton);
    QWidget* w = child(qPrintable(window));
    QVERIFY(w);
    const QString typed = box == QLatin1String("TextCustomerTel") ? QStringLiteral("AL 45 הרצל")
                          : box.isEmpty()                         ? QStringLiteral("RAL 9010 לבן")
                                                                  : kAddress;
    QLineEdit* edit = nullptr;
    if (window == QLatin1String("FrOrder")) {
      // The stored address, as loaded.
      auto* address = testkit::named<QLineEdit>(w, "TextCustomerAddress");
      QCOMPARE(address->text(), kAddress);
      QVERIFY(readsRightToLeft(address));
      edit = testkit::named<QLineEdit>(w, box);
      QTest::mouseClick(edit, Qt::LeftButton);
      QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
      QTest::keyClick(edit, Qt::Key_Delete);
    } else if (window == QLatin1String("FrSerials")) {
      // The stored name, as "עדכן" loads it.
      QTest::mouseClick(testkit::named<QWidget>(w, "CmdUpdate"), Qt::LeftButton);
      auto* name = testkit::named<QLineEdit>(w, "TextName");
      QCOMPARE(name->text(), QStringLiteral("AL 7000 ציר"));
      QVERIFY(readsRightToLeft(name));
      QTest::mouseClick(testkit::named<QWidget>(w, "CmdUpdate"), Qt::LeftButton);
      QTest::mouseClick(testkit::named<QWidget>(w, "CmdNew"), Qt::LeftButton);
      edit = testkit::named<QLineEdit>(w, box);
      QTest::mouseClick(edit, Qt::LeftButton);
    } else {
      // The frame colours' empty row at the foot: typing opens its cell editor.
      auto* grid = testkit::named<DBGrid>(w, "DBGridKind_4");
      QTableView* view = grid->view();
      const QModelIndex foot = view->model()->index(view->model()->rowCount() - 1, 1);
      QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(foot).center());
    }
    typeText(typed);
    if (!edit) edit = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    QVERIFY(edit);
    QCOMPARE(edit->text(), typed);
    QVERIFY2(readsRightToLeft(edit), "while typed");
    if (box.isEmpty()) {
      // Enter closes the editor; the row shows the text as typed.
      QTest::keyClick(edit, Qt::Key_Return);
      const QAbstractItemModel* rows = testkit::named<DBGrid>(child("FrColorKind"), "DBGridKind_4")->view()->model();
      QTRY_COMPARE(rows->index(0, 1).data().toString(), typed);
      return;
    }
    QTest::keyClick(edit, Qt::Key_Tab);
    QVERIFY(!edit->hasFocus());
    QCOMPARE(edit->text(), typed);
    QVERIFY2(readsRightToLeft(edit), "after leaving");
  }

  // Every grid shows the whole of a cell's text on hover when the cell cuts
  // it, and no tip over a cell that shows its text whole.
  void cutCellsShowWholeOnHover_data() {
    QTest::addColumn<QString>("opener");  // a toolbar button, or "order window:" and its button
    QTest::addColumn<QString>("grid");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("whole");
    // clang-format off
    const QString twenty(20, QLatin1Char('W'));
    QTest::newRow("order lines") << "הזמנות" << "FrOrder/DBGrid1" << "Name" << "AL 7000 ציר";
    QTest::newRow("search orders") << "order window:CmdFindOrder" << "FormFindOrder/DBGrid1" << "CustomerName" << "";
    QTest::newRow("search lines") << "order window:CmdFindOrder" << "FormFindOrder/DBGrid2" << "Name" << "AL 7000 ציר";
    QTest::newRow("series picker") << "order window:CmdPicSerial" << "FormSelectSerial/DBGrid1" << "Name" << "AL 7000 ציר";
    QTest::newRow("series editor") << "סדרות" << "FrSerials/DBGrid1" << "Name" << "AL 7000 ציר";
    QTest::newRow("frame colours") << "סוג וצבע" << "FrColorKind/DBGridKind_4" << "Name" << "לבן";
    // clang-format on
  }
  void cutCellsShowWholeOnHover() {
    QFETCH(QString, opener);
    QFETCH(QString, grid);
    QFETCH(QString, field);
    QFETCH(QString, whole);
    longNames();
    fixture::execSql(dir_->path() + QStringLiteral("/Aluminium.mdb"),
                     QStringLiteral("INSERT INTO Cuts (Num, Name, MyWidth, MYHeight, Kind, Order_Num, Order_Date) "
                                    "VALUES (3, 'AL 7000 ציר', 90, 210, 'אור', 3, '2024-03-07');"));
    start();
    const QString tooLong = grid.endsWith(QLatin1String("DBGridKind_4")) ? QString(20, QLatin1Char('W')) : kTooLong;
    const auto checks = [&](QWidget* w) {
      auto* g = testkit::named<DBGrid>(w, grid.section(QLatin1Char('/'), 1));
      if (field == QLatin1String("CustomerName")) {
        // The orders list stands on the newest order; the cut name is order 2's.
        QTest::mouseClick(g->view()->viewport(), Qt::LeftButton, {},
                          g->view()->visualRect(cellHolding(g, field, kTooLong)).center());
      }
      // Every shown column's heading stands whole.
      const QHeaderView* heads = g->view()->horizontalHeader();
      for (int c = 0; c < g->columnCount(); ++c) {
        const QString heading = heads->model()->headerData(c, Qt::Horizontal).toString();
        if (!g->view()->isColumnHidden(c))
          QVERIFY2(heads->fontMetrics().horizontalAdvance(heading) + 4 <= heads->sectionSize(c), qPrintable(heading));
      }
      const QModelIndex cut = cellHolding(g, field, tooLong);
      QVERIFY2(cut.isValid(), "the long text is listed");
      QCOMPARE(hoverCell(g, cut), tooLong);
      if (!whole.isEmpty()) {
        const QModelIndex shown = cellHolding(g, field, whole);
        QVERIFY(shown.isValid());
        QCOMPARE(hoverCell(g, shown), QString());
      }
    };
    if (opener.startsWith(QLatin1String("order window:"))) {
      toolbar(QStringLiteral("הזמנות"));
      auto* button = testkit::named<QWidget>(child("FrOrder"), opener.section(QLatin1Char(':'), 1));
      if (grid.startsWith(QLatin1String("FormFindOrder"))) {
        whileSearchShows([&] { QTest::mouseClick(button, Qt::LeftButton); }, checks);
        return;
      }
      QTest::mouseClick(button, Qt::LeftButton);
      QTest::qWait(50);
    } else {
      toolbar(opener);
    }
    QWidget* w = child(qPrintable(grid.section(QLatin1Char('/'), 0, 0)));
    QVERIFY(w);
    checks(w);
  }

  // Columns are as wide as what they hold: on a 1024 by 768 screen the
  // longest series name shows whole where a series is picked, in the series
  // editor's list, in the order's lines and in the search dialog, and so does
  // a long customer name; the order's series names have more room than its
  // window kinds.
  void longNamesShowWhole() {
    longNames();
    start();
    toolbar(QStringLiteral("סדרות"));
    auto* serials = testkit::named<DBGrid>(child("FrSerials"), "DBGrid1");
    QVERIFY(shownWhole(serials, cellHolding(serials, "Name", kLongName)));
    toolbar(QStringLiteral("הזמנות"));
    QWidget* order = child("FrOrder");
    QVERIFY(order);
    auto* lines = testkit::named<DBGrid>(order, "DBGrid1");
    const QModelIndex name = cellHolding(lines, "Name", kLongName);
    QVERIFY(shownWhole(lines, name));
    QHeaderView* heads = lines->view()->horizontalHeader();
    QVERIFY(heads->sectionSize(name.column()) > heads->sectionSize(cellHolding(lines, "Kind", "אור").column()));

    whileSearchShows([&] { QTest::mouseClick(testkit::named<QWidget>(order, "CmdFindOrder"), Qt::LeftButton); },
                     [&](QWidget* dlg) {
                       auto* orders = testkit::named<DBGrid>(dlg, "DBGrid1");
                       const QModelIndex customer = cellHolding(
                           orders, "CustomerName", QStringLiteral("שדרות ירושלים 123 קומה 4 דירה 12 משפחת כהן"));
                       QVERIFY(shownWhole(orders, customer));
                       auto* found = testkit::named<DBGrid>(dlg, "DBGrid2");
                       QTRY_VERIFY(cellHolding(found, "Name", kLongName).isValid());
                       QVERIFY(shownWhole(found, cellHolding(found, "Name", kLongName)));
                     });

    QTest::mouseClick(testkit::named<QWidget>(order, "CmdPicSerial"), Qt::LeftButton);
    QTest::qWait(50);
    QWidget* picker = child("FormSelectSerial");
    QVERIFY(picker);
    auto* series = testkit::named<DBGrid>(picker, "DBGrid1");
    for (const QString& n : {kLongName, kLongName2}) {
      QVERIFY(shownWhole(series, cellHolding(series, "Name", n)));
    }
  }

  // A series name longer than the order window's series label keeps the
  // label's room: the track, sash and kind captions stay where they stood,
  // and the cut name shows whole on hover.
  void seriesLabelKeepsItsRoom() {
    longNames();
    start();
    toolbar(QStringLiteral("הזמנות"));
    QWidget* order = child("FrOrder");
    QVERIFY(order);
    const auto captionsAt = [order] {
      QList<QRect> at;
      for (const char* n : {"Label3", "Label4", "Label12", "LabelSerial"}) {
        auto* c = testkit::named<QWidget>(order, n);
        at << QRect(c->mapTo(order, QPoint()), c->size());
      }
      return at;
    };
    const QList<QRect> before = captionsAt();
    QTest::mouseClick(testkit::named<QWidget>(order, "CmdPicSerial"), Qt::LeftButton);
    QTest::qWait(50);
    auto* series = testkit::named<DBGrid>(child("FormSelectSerial"), "DBGrid1");
    QTest::mouseClick(series->view()->viewport(), Qt::LeftButton, {},
                      series->view()->visualRect(cellHolding(series, "Name", kTooLong)).center());
    QTest::mouseClick(testkit::named<QWidget>(child("FormSelectSerial"), "CmdPic"), Qt::LeftButton);
    QTest::qWait(50);
    auto* label = testkit::named<QLabel>(order, "LabelSerial");
    QCOMPARE(label->text(), kTooLong);
    QCOMPARE(captionsAt(), before);
    QCOMPARE(hover(label, label->rect().center()), kTooLong);
  }

  // Every dialog and message box belongs to the main window: the window
  // manager sees it as transient for the main window (or for a dialog of it),
  // never for a hidden window of its own.
  void dialogsBelongToTheMainWindow_data() {
    QTest::addColumn<QString>("button");  // on the order window
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<bool>("modal");
    // clang-format off
    QTest::newRow("order search") << "CmdFindOrder" << "FormFindOrder" << true;
    QTest::newRow("series picker") << "CmdPicSerial" << "FormSelectSerial" << false;
    QTest::newRow("line preview") << "CmdView" << "FormView" << true;
    QTest::newRow("message box") << "CmdDelAll" << "QMessageBox" << true;
    QTest::newRow("order report") << "CmdPrint" << "DataReport1" << false;
    // clang-format on
  }
  void dialogsBelongToTheMainWindow() {
    QFETCH(QString, button);
    QFETCH(QString, dialog);
    QFETCH(bool, modal);
    fixture::execSql(dir_->path() + QStringLiteral("/Aluminium.mdb"),
                     QStringLiteral("INSERT INTO Cuts (Num, Name, MyWidth, MYHeight, Kind, Order_Num, Order_Date) "
                                    "VALUES (1, 'AL 7000 ציר', 90, 210, 'אור', 1, '2024-03-05');"));
    start();
    toolbar(QStringLiteral("הזמנות"));
    QWidget* order = child("FrOrder");
    QVERIFY(order);
    QTest::qWait(250);  // the list stands on its last line
    const auto checks = [this](QWidget* dlg) {
      QVERIFY(dlg->isWindow());
      QWidget* owner = dlg->parentWidget();
      while (owner && owner != main_) owner = owner->parentWidget();
      QCOMPARE(owner, main_.data());
      QWindow* w = dlg->windowHandle();
      QVERIFY(w && w->transientParent());
      while (w->transientParent()) w = w->transientParent();
      QCOMPARE(w, main_->windowHandle());
    };
    auto* b = testkit::named<QWidget>(order, button);
    if (modal) {
      whileModalShows(
          dialog, [&] { QTest::mouseClick(b, Qt::LeftButton); }, checks);
      return;
    }
    QTest::mouseClick(b, Qt::LeftButton);
    QTest::qWait(50);
    QWidget* dlg = child(qPrintable(dialog));
    QVERIFY(dlg);
    checks(dlg);
  }

  // The search dialog's buttons are laid out as every picture button: the
  // caption under the picture, centred, and whole inside the button.
  void searchButtonsShowWholeCaptions() {
    start();
    toolbar(QStringLiteral("הזמנות"));
    QWidget* order = child("FrOrder");
    QVERIFY(order);
    whileSearchShows([&] { QTest::mouseClick(testkit::named<QWidget>(order, "CmdFindOrder"), Qt::LeftButton); },
                     [](QWidget* dlg) {
                       for (const char* name : {"CmdPic", "CmdClose"}) {
                         auto* b = testkit::named<QWidget>(dlg, name);
                         const int w = b->width(), h = b->height();
                         const testkit::Ink caption = testkit::inkOf(b, QRect(0, h / 2 + 4, w, h - h / 2 - 4));
                         QVERIFY2(caption.found(), name);
                         QVERIFY2(caption.left >= 3 && caption.right <= w - 4, name);
                         QVERIFY2(std::abs((caption.left + caption.right) / 2 - w / 2) <= 6, name);
                       }
                     });
  }

  // The tip that shows a cut text reads as the control it comes from: in a
  // right-to-left window a text that starts with Latin letters has them at
  // the right, elsewhere at the left.
  void tipReadsAsItsControl() {
    const QString text = QStringLiteral("WWWWW") + QString(30, QChar(0x05D5));  // then thin Hebrew letters
    for (const Qt::LayoutDirection direction : {Qt::RightToLeft, Qt::LeftToRight}) {
      QWidget w;
      w.setLayoutDirection(direction);
      w.resize(200, 100);
      w.show();
      QVERIFY(QTest::qWaitForWindowExposed(&w));
      QToolTip::hideText();
      QTRY_VERIFY(!QToolTip::isVisible());
      showWholeText(w.mapToGlobal(QPoint(10, 10)), text, &w, w.rect());
      QTRY_VERIFY(QToolTip::isVisible());
      QWidget* tip = nullptr;
      for (QWidget* t : QApplication::topLevelWidgets())
        if (t->objectName() == QLatin1String("qtooltip_label") && t->isVisible()) tip = t;
      QVERIFY(tip);
      QCOMPARE(QToolTip::text(), text);
      // The dense Latin letters stand at the end where their side's dark pixels are many.
      const QImage image = tip->grab().toImage();
      const auto dark = [&image](int from, int to) {
        int n = 0;
        for (int x = from; x < to; ++x)
          for (int y = 0; y < image.height(); ++y) n += QColor(image.pixel(x, y)).lightness() < 100;
        return n;
      };
      const int third = image.width() / 3;
      const bool latinAtRight = dark(image.width() - third, image.width()) > dark(0, third);
      QCOMPARE(latinAtRight, direction == Qt::RightToLeft);
    }
  }
};

QTEST_MAIN(TestTextsReadWhole)
#include "test_texts_read_whole.moc"
