// What the user's own hands and eyes meet, in every window that has the
// control: a click into a number box, Enter on a command button, the keyboard
// road of the order window, the kinds-and-colours editor's tab order, and room
// for every window on a 1024 by 768 screen.
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QStyleOptionComboBox>
#include <QTableView>
#include <QToolButton>

#include "PreviewFixture.h"
#include "catalogue/FrColorKind.h"
#include "catalogue/FrSerials.h"
#include "orders/FormFindOrder.h"
#include "orders/FormSelectSerial.h"
#include "orders/FormView.h"
#include "shell/DBGrid.h"
#include "shell/Fixture.h"
#include "shell/MDITarv.h"
#include "shell/MessageBox.h"
#include "shell/Program.h"
#include "support/Ink.h"

using namespace tarvex;

namespace {

// Opens a window as the program does, active, and returns it.
QWidget* open(const QString& name) {
  QWidget* w = nullptr;
  if (name == QLatin1String("FrOrder")) {
    w = fixture::openOrderWindow();
  } else if (name == QLatin1String("FrSerials")) {
    w = tarvex::window<FrSerials>();
    showChild(w);
  } else if (name == QLatin1String("FrColorKind")) {
    w = tarvex::window<FrColorKind>();
    showChild(w);
  } else if (name == QLatin1String("FormSelectSerial")) {
    FormSelectSerial::Open();
    w = loadedWindow<FormSelectSerial>();
  } else if (name == QLatin1String("FormView")) {
    w = tarvex::window<FormView>();
    w->show();
  } else if (name == QLatin1String("FormFindOrder")) {
    w = tarvex::window<FormFindOrder>();
    w->show();
  }
  if (!w) return nullptr;
  QApplication::setActiveWindow(w->window());
  return QTest::qWaitForWindowActive(w->window()) ? w : nullptr;
}

template <class T>
T* child(QWidget* w, const QString& name) {
  T* c = w->findChild<T*>(name);
  if (!c) qWarning("no control %s", qPrintable(name));
  return c;
}

QString q(const char* sql) { return fixture::query(QString::fromStdString(globals().DbPath), QString::fromUtf8(sql)); }

// Types text into the focused box key by key; a Hebrew letter is sent as the
// key event that a Hebrew keyboard gives.
void typeText(QWidget* box, const QString& text) {
  for (const QChar ch : text) {
    if (ch.unicode() < 128)
      QTest::keyClick(box, ch.toLatin1());
    else
      QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(ch), Qt::NoModifier);
  }
}

// Where the caret is drawn: the box scrolls its text into place as it paints.
int caretX(QLineEdit* box) {
  box->repaint();
  return box->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x();
}

// A plain label laid out as a paragraph read right to left (its text behind a
// right-to-left mark), in every other respect like `label`.
std::unique_ptr<QLabel> rightToLeftReference(const QLabel* label) {
  auto ref = std::make_unique<QLabel>(QChar(0x200F) + label->text());
  ref->setLayoutDirection(Qt::RightToLeft);
  ref->setFont(label->font());
  ref->setPalette(label->palette());
  ref->setFrameStyle(label->frameStyle());
  ref->setLineWidth(label->lineWidth());
  ref->setContentsMargins(label->contentsMargins());
  ref->setMargin(label->margin());
  ref->setIndent(label->indent());
  ref->setAlignment(label->alignment());
  ref->resize(label->size());
  return ref;
}

// The flags of a fixed dialog: a title bar with its close box, nothing more.
constexpr Qt::WindowFlags kDialogFlags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                         Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                                         Qt::MSWindowsFixedSizeDialogHint;

}  // namespace

class TestKeysInWindows : public QObject {
  Q_OBJECT
  std::unique_ptr<QTemporaryDir> dir_;

 private slots:
  void init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    fixture::makeDatabase(*dir_);
  }
  void cleanup() { fixture::unloadAll(); }

  // A click into a number box selects what it shows, as entering it by key
  // does, so typing replaces the text: "90" into "0" is 90, not 900, and
  // "180" is 180, not "018" with its last digit lost to the length limit.
  void clickIntoNumberBoxThenTypingReplacesIt_data() {
    // clang-format off
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("from");  // the box that has the focus before the click
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::newRow("order: width 90") << "FrOrder" << "TextNum_2" << "TextNum_0" << "90";
    QTest::newRow("order: width 180") << "FrOrder" << "TextNum_2" << "TextNum_0" << "180";
    // The width box has the focus when the window opens; a click into it still selects.
    QTest::newRow("order: width, focused already") << "FrOrder" << "TextNum_0" << "TextNum_0" << "180";
    QTest::newRow("series editor: focused already") << "FrSerials" << "TextNum_2" << "TextNum_2" << "90";
    QTest::newRow("order: height hundredths") << "FrOrder" << "TextNum_0" << "TextNum_3" << "5";
    QTest::newRow("picker: width deduction") << "FormSelectSerial" << "TextNum_2" << "TextNum_0" << "180";
    QTest::newRow("picker: slat thickness") << "FormSelectSerial" << "TextNum_0" << "TextNum_4" << "90";
    QTest::newRow("series editor: frame height") << "FrSerials" << "TextNum_0" << "TextNum_2" << "180";
    QTest::newRow("series editor: hundredths") << "FrSerials" << "TextNum_0" << "TextNum_15" << "75";
    // clang-format on
  }

  void clickIntoNumberBoxThenTypingReplacesIt() {
    QFETCH(QString, window);
    QFETCH(QString, from);
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QWidget* w = open(window);
    QVERIFY(w);
    // The boxes take input once the series editor starts a series, or the picker's monoblock box is ticked.
    if (auto* start = w->findChild<QPushButton*>(QStringLiteral("CmdNew"))) QTest::mouseClick(start, Qt::LeftButton);
    if (auto* mono = w->findChild<QAbstractButton*>(QStringLiteral("CheckKind"))) mono->click();
    auto* before = child<QLineEdit>(w, from);
    auto* target = child<QLineEdit>(w, box);
    QVERIFY(before && target);
    QTest::mouseClick(before, Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), before);
    const QString shown = target->text();
    QVERIFY(!shown.isEmpty());
    // Into the middle of the box, where the press alone would put the caret.
    QTest::mouseClick(target, Qt::LeftButton, {}, target->rect().center());
    QCOMPARE(QApplication::focusWidget(), target);
    QCOMPARE(target->selectedText(), shown);
    QTest::keyClicks(target, typed);
    QCOMPARE(target->text(), typed);
  }

  // The series editor's sign boxes take "-" from either keyboard and "+" from
  // the keypad only; with Shift held no key types, so Shift+minus gives no "_".
  void seriesEditorSignBoxesTakeOnlyTheirKeys_data() {
    // clang-format off
    QTest::addColumn<QString>("box");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("after");
    const int shift = int(Qt::ShiftModifier), keypad = int(Qt::KeypadModifier);
    QTest::newRow("frame width: minus") << "TextSign_0" << int(Qt::Key_Minus) << 0 << "-";
    QTest::newRow("frame width: shift+minus") << "TextSign_0" << int(Qt::Key_Underscore) << shift << "+";
    QTest::newRow("screen height: keypad plus") << "TextSign_7" << int(Qt::Key_Plus) << keypad << "+";
    QTest::newRow("screen height: main plus") << "TextSign_7" << int(Qt::Key_Plus) << shift << "+";
    QTest::newRow("sash width: shift+keypad minus") << "TextSign_2" << int(Qt::Key_Minus) << (shift | keypad) << "+";
    // clang-format on
  }

  void seriesEditorSignBoxesTakeOnlyTheirKeys() {
    QFETCH(QString, box);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, after);
    QWidget* w = open(QStringLiteral("FrSerials"));
    QVERIFY(w);
    QTest::mouseClick(child<QPushButton>(w, QStringLiteral("CmdNew")), Qt::LeftButton);
    auto* sign = child<QLineEdit>(w, box);
    QTest::mouseClick(sign, Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), sign);
    sign->selectAll();
    QTest::keyClick(sign, Qt::Key_Plus, Qt::KeypadModifier);
    QCOMPARE(sign->text(), QStringLiteral("+"));
    sign->selectAll();
    QTest::keyClick(sign, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(sign->text(), after);
  }

  // Enter on a command button that has the focus presses it, as Space does.
  void enterPressesFocusedButton_data() {
    // clang-format off
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("button");
    QTest::newRow("order window: סיום") << "FrOrder" << "Command2";
    QTest::newRow("series editor: סיים") << "FrSerials" << "CmdEnd";
    QTest::newRow("kinds and colours: סיים") << "FrColorKind" << "CmdEnd";
    QTest::newRow("series picker: סגור") << "FormSelectSerial" << "CmdClose";
    QTest::newRow("line preview: סגור") << "FormView" << "CmdClose";
    QTest::newRow("order search: סגור") << "FormFindOrder" << "CmdClose";
    // clang-format on
  }

  void enterPressesFocusedButton() {
    QFETCH(QString, window);
    QFETCH(QString, button);
    QPointer<QWidget> w = open(window);
    QVERIFY(w);
    auto* b = child<QAbstractButton>(w, button);
    QVERIFY(b);
    b->setFocus(Qt::TabFocusReason);
    QCOMPARE(QApplication::focusWidget(), b);
    QTest::keyClick(b, Qt::Key_Return);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(w.isNull() || !w->isVisible());
  }

  // The kinds-and-colours editor's tab order runs from each part's kinds to its
  // colours: frame, sash, glass, screen, then "סיים". (How Tab leaves a grid is
  // the grid's own affair; this is the order it leaves along.)
  void colourKindTabOrderPairsKindAndColour() {
    QWidget* w = open(QStringLiteral("FrColorKind"));
    QVERIFY(w);
    auto stopOf = [w](QWidget* f) -> QString {
      for (; f && f != w; f = f->parentWidget())
        if (f->objectName().startsWith(QLatin1String("DBGridKind_")) || f->objectName() == QLatin1String("CmdEnd"))
          return f->objectName();
      return QString();
    };
    QWidget* first = QApplication::focusWidget();
    QCOMPARE(stopOf(first), QStringLiteral("DBGridKind_0"));
    QStringList stops{stopOf(first)};
    for (QWidget* c = first->nextInFocusChain(); c != first; c = c->nextInFocusChain()) {
      if (!(c->focusPolicy() & Qt::TabFocus) || !c->isVisibleTo(w) || !c->isEnabled() || c->focusProxy()) continue;
      if (!w->isAncestorOf(c)) continue;
      if (const QString stop = stopOf(c); !stop.isEmpty() && stop != stops.last()) stops << stop;
    }
    QCOMPARE(stops.join(' '), QStringLiteral("DBGridKind_0 DBGridKind_4 DBGridKind_1 DBGridKind_5 DBGridKind_2 "
                                             "DBGridKind_6 DBGridKind_3 DBGridKind_7 CmdEnd"));
  }

  // A 1024 by 768 screen: a maximized main window of 1024 by 720 with its
  // title bar, and the dialogs centred on the screen less a panel. Every
  // window's controls fit without being squeezed below what they need.
  void everyWindowFitsSmallScreen_data() {
    // clang-format off
    QTest::addColumn<QString>("window");
    QTest::addColumn<bool>("child");
    QTest::newRow("order window") << "FrOrder" << true;
    QTest::newRow("series editor") << "FrSerials" << true;
    QTest::newRow("kinds and colours") << "FrColorKind" << true;
    QTest::newRow("series picker") << "FormSelectSerial" << false;
    QTest::newRow("line preview") << "FormView" << false;
    QTest::newRow("order search") << "FormFindOrder" << false;
    // clang-format on
  }

  void everyWindowFitsSmallScreen() {
    QFETCH(QString, window);
    QFETCH(bool, child);
    constexpr int kTitleBar = 30;
    QPointer<QWidget> main = startProgram(dir_->path());
    QVERIFY(main);
    main->showNormal();
    main->setGeometry(0, kTitleBar, 1024, 720 - kTitleBar);
    QWidget* w = open(window);
    QVERIFY(w);
    if (child) {
      auto* area = main->findChild<QMdiArea*>();
      auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget());
      QVERIFY(area && sub);
      QVERIFY(sub->isMaximized());
      const QSize room = area->viewport()->size();
      const QSize needs = sub->minimumSizeHint();
      QVERIFY2(needs.width() <= room.width() && needs.height() <= room.height(),
               qPrintable(QStringLiteral("needs %1x%2, has %3x%4")
                              .arg(needs.width())
                              .arg(needs.height())
                              .arg(room.width())
                              .arg(room.height())));
    } else {
      const QSize size = w->frameGeometry().size();
      QVERIFY2(size.width() <= 1024 && size.height() <= 720 - kTitleBar,
               qPrintable(QStringLiteral("%1x%2").arg(size.width()).arg(size.height())));
    }
    fixture::unloadAll();
    delete main.data();
  }

  // Every grid shows its shown columns whole, on a 1024 by 768 screen and a
  // larger one, and no key the user presses in it scrolls one out of sight.
  void gridColumnsStayInSight_data() {
    // clang-format off
    QTest::addColumn<QString>("window");
    QTest::addColumn<QSize>("screen");
    for (const QSize screen : {QSize(1024, 768), QSize(1600, 1200)}) {
      const QString size = QStringLiteral(" %1x%2").arg(screen.width()).arg(screen.height());
      for (const char* w : {"FrOrder", "FrSerials", "FrColorKind", "FormSelectSerial", "FormFindOrder"})
        QTest::newRow(qPrintable(QString::fromLatin1(w) + size)) << QString::fromLatin1(w) << screen;
    }
    // clang-format on
  }

  void gridColumnsStayInSight() {
    QFETCH(QString, window);
    QFETCH(QSize, screen);
    fixture::sql(
        "INSERT INTO Serials (Name, Mashkof_W, Mashkof_H, Kanaf_W, Kanaf_H, Glass_W, Glass_H, Reshet_W, Reshet_H,"
        " Nativ_Num, Kanaf_Num) VALUES ('קליל 7000 הזזה כפולה עם רשת', -1, -1, 3, -2, -8, -9, 1, -1, 2, 2),"
        " ('AL 4500', 0, 0, 1, 1, 1, 1, 1, 1, 3, 4)");
    fixture::sql("UPDATE Orders SET CustomerName = 'ישראל ישראלי', CustomerAddress = 'רחוב הרצל 12 נתניה'");
    fixture::sql(
        "INSERT INTO Cuts (Num, Name, MyWidth, MYHeight, Kind, Order_Num, Order_Date) VALUES"
        " (1, 'קליל 7000 הזזה כפולה עם רשת', 1236.75, 150.25, 'מונו בלוק : 10', 1, '2024-03-05'),"
        " (2, 'AL 4500', 90, 210, 'אור', 1, '2024-03-05')");
    for (const char* table : {"MashkofKind", "KanafKind", "GlassKind", "ReshetKind", "MashkofColor", "KanafColor",
                              "GlassColor", "ReshetColor"})
      fixture::sql("INSERT INTO " + std::string(table) + " (Name) VALUES ('לבן'), ('AL 4500 ברונזה')");
    constexpr int kTitleBar = 30;
    QPointer<QWidget> main = startProgram(dir_->path());
    QVERIFY(main);
    main->showNormal();
    main->setGeometry(0, kTitleBar, screen.width(), screen.height() - 48 - kTitleBar);
    QWidget* w = open(window);
    QVERIFY(w);
    QTest::qWait(250);  // the order window's timer moves its list to the last line

    // What is wrong with the grid's columns now: one outside its view.
    const auto outOfSight = [](DBGrid* grid) -> QString {
      QTableView* view = grid->view();
      QHeaderView* h = view->horizontalHeader();
      const int room = view->viewport()->width();
      for (int c = 0; c < h->count(); ++c) {
        if (view->isColumnHidden(c)) continue;
        const int left = h->sectionViewportPosition(c);
        if (left < 0 || left + h->sectionSize(c) > room || h->sectionSize(c) < 16)
          return QStringLiteral("%1 at %2 wide %3 in %4")
              .arg(h->model()->headerData(c, Qt::Horizontal).toString())
              .arg(left)
              .arg(h->sectionSize(c))
              .arg(room);
      }
      return {};
    };
    const QList<DBGrid*> grids = w->findChildren<DBGrid*>();
    QVERIFY(!grids.isEmpty());
    for (DBGrid* grid : grids) {
      if (!grid->isVisible()) continue;
      QTableView* view = grid->view();
      const QString name = grid->objectName();
      QString fault = outOfSight(grid);
      QVERIFY2(fault.isEmpty(), qPrintable(name + QStringLiteral(": ") + fault));
      // A click into the first row's first shown column gives the grid the keys.
      int first = 0;
      while (view->isColumnHidden(first)) ++first;
      const QModelIndex cell = view->model()->index(0, first);
      QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(cell).center());
      QCOMPARE(QApplication::focusWidget(), view);
      const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
      } keys[] = {{Qt::Key_End, Qt::ControlModifier},
                  {Qt::Key_End, {}},
                  {Qt::Key_Left, {}},
                  {Qt::Key_Left, {}},
                  {Qt::Key_Right, {}},
                  {Qt::Key_Right, {}},
                  {Qt::Key_Right, {}},
                  {Qt::Key_Home, {}},
                  {Qt::Key_Home, Qt::ControlModifier},
                  {Qt::Key_End, Qt::ControlModifier},
                  {Qt::Key_Up, {}},
                  {Qt::Key_PageDown, {}}};
      for (const auto& k : keys) {
        QTest::keyClick(view, k.key, k.modifiers);
        fault = outOfSight(grid);
        QVERIFY2(fault.isEmpty(),
                 qPrintable(name + QStringLiteral(" after key ") + QKeySequence(k.key | k.modifiers).toString() +
                            QStringLiteral(": ") + fault));
      }
    }
    fixture::unloadAll();
    delete main.data();
  }

  // On a screen smaller still, the main window's area scrolls the order window
  // so that its bottom row can be reached, instead of cutting it off.
  void areaScrollsWindowLargerThanIt() {
    QPointer<QWidget> main = startProgram(dir_->path());
    QVERIFY(main);
    main->showNormal();
    main->setGeometry(0, 30, 800, 460);
    QWidget* order = open(QStringLiteral("FrOrder"));
    QVERIFY(order);
    auto* area = main->findChild<QMdiArea*>();
    QVERIFY(area);
    QCoreApplication::processEvents();
    QScrollBar* down = area->verticalScrollBar();
    QVERIFY(down->isVisible());
    down->setValue(down->maximum());
    auto* finish = child<QPushButton>(order, QStringLiteral("Command2"));
    const QRect shown(finish->mapTo(area->viewport(), QPoint(0, 0)), finish->size());
    QVERIFY2(
        area->viewport()->rect().contains(shown),
        qPrintable(QStringLiteral("%1,%2 %3x%4").arg(shown.x()).arg(shown.y()).arg(shown.width()).arg(shown.height())));
    fixture::unloadAll();
    delete main.data();
  }

  // A box that stands right shows its text at its right edge, whether it is
  // Hebrew, starts with a Latin letter or is a number: a right alignment alone
  // is mirrored for a Hebrew text, which stood at the left.
  void rightAlignedBoxesShowTheirTextAtTheRight_data() {
    // clang-format off
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("text");
    QTest::newRow("order: customer, Hebrew") << "FrOrder" << "TextCustomerName" << "כהן";
    QTest::newRow("order: address, Hebrew") << "FrOrder" << "TextCustomerAddress" << "רחוב הרצל";
    QTest::newRow("order: customer, Latin first") << "FrOrder" << "TextCustomerName" << "AL 4500";
    QTest::newRow("order: telephone") << "FrOrder" << "TextCustomerTel" << "03-5551234";
    QTest::newRow("series editor: name, Hebrew") << "FrSerials" << "TextName" << "קליל 7000";
    QTest::newRow("series editor: name, Latin first") << "FrSerials" << "TextName" << "AL 4500";
    // clang-format on
  }

  void rightAlignedBoxesShowTheirTextAtTheRight() {
    QFETCH(QString, window);
    QFETCH(QString, box);
    QFETCH(QString, text);
    QWidget* w = open(window);
    QVERIFY(w);
    if (auto* start = w->findChild<QPushButton*>(QStringLiteral("CmdNew"))) QTest::mouseClick(start, Qt::LeftButton);
    auto* edit = child<QLineEdit>(w, box);
    QTest::mouseClick(edit, Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), edit);
    typeText(edit, text);
    QCOMPARE(edit->text(), text);
    QTest::keyClick(edit, Qt::Key_Home);
    const int start = caretX(edit);
    QTest::keyClick(edit, Qt::Key_End);
    const int end = caretX(edit);
    const int width = edit->width();
    QVERIFY2(std::min(start, end) > width / 4 && std::max(start, end) > width * 3 / 4,
             qPrintable(QStringLiteral("text from %1 to %2 in %3").arg(start).arg(end).arg(width)));
  }

  // The kind and colour lists show a name at their right edge whatever it starts with.
  void kindAndColourListsShowNamesAtTheRight() {
    fixture::sql("INSERT INTO MashkofKind (Name) VALUES ('AL 4500')");
    fixture::sql("INSERT INTO KanafKind (Name) VALUES ('כנף רגילה')");
    fixture::sql("INSERT INTO MashkofColor (Name) VALUES ('RAL 9016')");
    fixture::sql("INSERT INTO KanafColor (Name) VALUES ('לבן')");
    QWidget* w = open(QStringLiteral("FrOrder"));
    QVERIFY(w);
    for (const char* name : {"DBComboKind_0", "DBComboKind_1", "DBComboColor_0", "DBComboColor_1"}) {
      auto* list = child<QComboBox>(w, QString::fromLatin1(name));
      QTRY_VERIFY(!list->currentText().isEmpty());
      QStyleOptionComboBox option;
      option.initFrom(list);
      const QRect field =
          list->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, list);
      const testkit::Ink ink = testkit::inkOf(list, field);
      QVERIFY2(ink.found() && ink.left > field.left() + field.width() / 4 &&
                   ink.right > field.left() + field.width() * 3 / 4,
               qPrintable(QStringLiteral("%1: %2..%3 in %4..%5")
                              .arg(QString::fromLatin1(name))
                              .arg(ink.left)
                              .arg(ink.right)
                              .arg(field.left())
                              .arg(field.right())));
    }
  }

  // A name that starts with Latin letters and goes on in Hebrew reads right to
  // left in the closed list too: "RAL 9016" stands at its right edge, where a
  // list showing "RAL 9016" alone has it.
  void closedListReadsRightToLeft() {
    fixture::sql("INSERT INTO MashkofColor (Name) VALUES ('RAL 9016')");
    fixture::sql("INSERT INTO KanafColor (Name) VALUES ('RAL 9016 לבן')");
    QWidget* w = open(QStringLiteral("FrOrder"));
    QVERIFY(w);
    auto* latin = child<QComboBox>(w, QStringLiteral("DBComboColor_0"));
    auto* mixed = child<QComboBox>(w, QStringLiteral("DBComboColor_1"));
    QTRY_COMPARE(latin->currentText(), QStringLiteral("RAL 9016"));
    QTRY_COMPARE(mixed->currentText(), QStringLiteral("RAL 9016 לבן"));
    QCOMPARE(mixed->size(), latin->size());
    QStyleOptionComboBox option;
    option.initFrom(latin);
    const QRect field =
        latin->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, latin);
    const testkit::Ink alone = testkit::inkOf(latin, field);
    QVERIFY(alone.found());
    const QImage a = latin->grab().toImage(), b = mixed->grab().toImage();
    const qreal ratio = a.devicePixelRatio();
    const QRect latinPart(QPoint(int(alone.left * ratio), int(alone.top * ratio)),
                          QPoint(int((alone.right + 1) * ratio) - 1, int((alone.bottom + 1) * ratio) - 1));
    QVERIFY2(a.copy(latinPart) == b.copy(latinPart), "the Latin part is not at the right edge");
  }

  // A label of a right-to-left window reads right to left also when it starts
  // with a Latin letter: the status bar's title has "Tarvex" at its right end,
  // and so does a series name in the order window; their text stays as set.
  void labelsStartingWithLatinReadRightToLeft() {
    QPointer<QWidget> main = startProgram(dir_->path());
    QVERIFY(main);
    auto* title = child<QLabel>(main, QStringLiteral("StatusBar1_Panel5"));
    QCOMPARE(title->text(), QStringLiteral("Tarvex  - תוכנה לחישוב חיתוכים לעבודות אלומניום ."));
    auto* order = static_cast<FrOrder*>(open(QStringLiteral("FrOrder")));
    QVERIFY(order);
    auto* series = child<QLabel>(order, QStringLiteral("LabelSerial"));
    series->setText(QStringLiteral("AL 4500 חלון"));
    for (QLabel* label : {title, series}) {
      // The text as painted inside the frame (a status bar draws its panels' frames its own way).
      const auto reference = rightToLeftReference(label);
      const QRect inside = label->contentsRect();
      QVERIFY2(testkit::darkMask(label->grab(inside).toImage()) == testkit::darkMask(reference->grab(inside).toImage()),
               qPrintable(label->objectName()));
    }
    fixture::unloadAll();
    delete main.data();
  }

  // The series picker, the line preview, the search dialog and the message
  // boxes are fixed dialogs: a title bar and its close box, no minimize or
  // maximize box, and a size of their own.
  void fixedDialogsHaveOnlyACloseBox_data() {
    // clang-format off
    QTest::addColumn<QString>("window");
    QTest::newRow("series picker") << "FormSelectSerial";
    QTest::newRow("line preview") << "FormView";
    QTest::newRow("order search") << "FormFindOrder";
    QTest::newRow("message box") << "MsgBox";
    // clang-format on
  }

  void fixedDialogsHaveOnlyACloseBox() {
    QFETCH(QString, window);
    if (window == QLatin1String("MsgBox")) {
      // "הוסף להזמנה" with an opening of 0 by 0 answers with a message box.
      QWidget* order = open(QStringLiteral("FrOrder"));
      QVERIFY(order);
      Qt::WindowFlags flags;
      QSize least, most;
      testkit::Ink ink;
      int labelWidth = 0;
      QTimer poll;
      poll.setInterval(10);
      connect(&poll, &QTimer::timeout, this, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || box->property("seen").toBool()) return;
        box->setProperty("seen", true);
        flags = box->windowFlags();
        least = box->minimumSize();
        most = box->maximumSize();
        if (auto* text = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
          ink = testkit::inkOf(text);
          labelWidth = text->width();
        }
        QTimer::singleShot(0, box->buttons().value(0), &QAbstractButton::click);
      });
      poll.start();
      QTest::mouseClick(child<QPushButton>(order, QStringLiteral("CmdAdd")), Qt::LeftButton);
      QCOMPARE(flags, kDialogFlags);
      QCOMPARE(least, most);
      // Its text is right-aligned: it stands at the right, beside the icon.
      QVERIFY2(ink.found() && labelWidth - 1 - ink.right < ink.left,
               qPrintable(QStringLiteral("%1..%2 of %3").arg(ink.left).arg(ink.right).arg(labelWidth)));
      return;
    }
    QWidget* w = open(window);
    QVERIFY(w);
    QCOMPARE(w->windowFlags(), kDialogFlags);
    QCOMPARE(w->minimumSize(), w->maximumSize());
  }

  // The series editor's picture buttons, as every picture button: the picture
  // above its caption, the two in the middle of the button.
  void pictureButtonsShowThePictureOverTheCaption_data() {
    // clang-format off
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("button");
    QTest::newRow("series editor: סדרה חדשה") << "FrSerials" << "CmdNew";
    QTest::newRow("series editor: עדכן") << "FrSerials" << "CmdUpdate";
    QTest::newRow("series editor: מחק") << "FrSerials" << "CmdDelete";
    QTest::newRow("series editor: הוסף") << "FrSerials" << "CmdAdd";
    QTest::newRow("series editor: סיים") << "FrSerials" << "CmdEnd";
    QTest::newRow("kinds and colours: סיים") << "FrColorKind" << "CmdEnd";
    QTest::newRow("order window: הדפס הזמנה") << "FrOrder" << "CmdPrint";
    // clang-format on
  }

  void pictureButtonsShowThePictureOverTheCaption() {
    QFETCH(QString, window);
    QFETCH(QString, button);
    QWidget* w = open(window);
    QVERIFY(w);
    auto* b = child<QPushButton>(w, button);
    const QImage shown = b->grab().toImage();
    // What the picture and the caption paint: the button against itself bare.
    const QIcon picture = b->icon();
    const QString caption = b->text();
    b->setIcon(QIcon());
    b->setText(QString());
    const QImage bare = b->grab().toImage();
    b->setIcon(picture);
    b->setText(caption);
    const testkit::Ink ink = testkit::changedBetween(shown, bare);
    QVERIFY(ink.found());
    const int leftGap = ink.left, rightGap = b->width() - 1 - ink.right;
    QVERIFY2(std::abs(leftGap - rightGap) <= 4,
             qPrintable(QStringLiteral("gaps %1 and %2").arg(leftGap).arg(rightGap)));
    QVERIFY2(ink.height() > b->iconSize().height() + b->fontMetrics().ascent() / 2,
             qPrintable(QStringLiteral("%1 high").arg(ink.height())));
  }

  // The order window's keyboard road: pick a series with Enter, then width,
  // Enter, height, Enter ... to "הוסף להזמנה", whose Enter adds the line.
  void keyboardRoadEndsWithEnterOnAdd() {
    fixture::sql(
        "INSERT INTO Serials (Name, Mashkof_W, Mashkof_H, Kanaf_W, Kanaf_H, Glass_W, Glass_H, Reshet_W,"
        " Reshet_H, Nativ_Num, Kanaf_Num) VALUES ('חלון 7000', -1, -1, 3, -2, -8, -9, 1, -1, 2, 2)");
    fixture::MessageCatcher boxes;
    auto* order = static_cast<FrOrder*>(open(QStringLiteral("FrOrder")));
    QVERIFY(order);
    auto* picker = open(QStringLiteral("FormSelectSerial"));
    QVERIFY(picker);
    auto* pick = child<QAbstractButton>(picker, QStringLiteral("CmdPic"));
    pick->setFocus(Qt::TabFocusReason);
    QTest::keyClick(pick, Qt::Key_Return);
    QCOMPARE(int(globals().CurSerialNum), 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // the pick unloaded the picker
    QApplication::setActiveWindow(order->window());
    QVERIFY(QTest::qWaitForWindowActive(order->window()));

    auto* width = child<QLineEdit>(order, QStringLiteral("TextNum_0"));
    width->setFocus(Qt::TabFocusReason);
    for (const char* keys : {"120", "50", "150", "00"}) {
      QWidget* box = QApplication::focusWidget();
      QTest::keyClicks(box, QString::fromLatin1(keys));
      QTest::keyClick(box, Qt::Key_Return);
    }
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("CmdAdd"));
    // The repeats of an Enter held down press nothing; one press adds one line.
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), true);
    QApplication::sendEvent(QApplication::focusWidget(), &repeat);
    QCOMPARE(q("SELECT COUNT(*) FROM Cuts"), QStringLiteral("0"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QVERIFY2(boxes.texts.isEmpty(), qPrintable(boxes.texts.join('\n')));
    QCOMPARE(q("SELECT Num, MyWidth, MYHeight FROM Cuts"), QStringLiteral("1|120.5|150.0"));
  }
};

QTEST_MAIN(TestKeysInWindows)
#include "test_keys_in_windows.moc"
