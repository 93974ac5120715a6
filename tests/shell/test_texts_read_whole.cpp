// Texts as the workshop reads them in the whole program on a 1024 by 768
// screen: boxes and cell editors read right to left whatever a text's first
// letter, cut texts show whole on hover, and dialogs belong to the main window.
#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QMdiArea>
#include <QPointer>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>
#include <QtTest>
#include <functional>

#include "Fixture.h"
#include "shell/DBGrid.h"
#include "shell/Program.h"
#include "shell/Windows.h"
#include "support/FindControl.h"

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
    main_ = startProgram(dir_->path());
    QVERIFY(main_);
    main_->showNormal();
    main_->setGeometry(0, 30, 1024, 768 - 48 - 30);
    QApplication::setActiveWindow(main_);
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
};

QTEST_MAIN(TestTextsReadWhole)
#include "test_texts_read_whole.moc"
