// The two-box number inputs and sign boxes in a small window: moves between
// boxes, refilling on leaving, the sign box's key filter, label and grid fonts.
#include <QApplication>
#include <QDialog>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QVBoxLayout>
#include <QtTest>
#include <memory>

#include "entry/Fonts.h"
#include "entry/KeyMoves.h"
#include "entry/NumberInput.h"

using namespace tarvex;

// Drives the number inputs and the sign box with real key clicks and focus changes in a shown,
// active window, then checks focus, text and selection. Each test builds a fresh EntryWindow and
// fetches its boxes TextNum_0 to TextNum_5 by name, so the window must be shown and activated
// before any focus check. Data-driven tests pair a _data slot with a body slot that runs once per
// row, and some rows run for more than one EntryKind. The font tests call the free font helpers
// directly on small widget trees. The metatype declaration lets EntryKind be a QTest data column
// that QFETCH can read back.
Q_DECLARE_METATYPE(tarvex::EntryKind)

namespace {

// A right-to-left window like the order window's opening box: width, height
// and door-frame thickness inputs, a sign box before the width, then a button.
struct EntryWindow {
  // Owns the top-level widget; every box, input and button below is parented to it, so all of them
  // are deleted when the EntryWindow goes.
  std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
  QLineEdit* sign = nullptr;
  // Width, height and door-frame thickness, in that order; the tests expect input i to own box 2i
  // as its whole part and box 2i+1 as its hundredths.
  NumberInput* inputs[3] = {};
  QPushButton* button = nullptr;

  explicit EntryWindow(EntryKind kind) {
    // The window is right to left, so the first test can show that the digit group still reads
    // left to right.
    window->setLayoutDirection(Qt::RightToLeft);
    auto* layout = new QVBoxLayout(window.get());
    sign = createSignBox(0, window.get());
    layout->addWidget(sign);
    inputs[0] = new NumberInput(QStringLiteral("Picture1_0"), 0, kind, "0", "00", window.get());
    inputs[1] = new NumberInput(QStringLiteral("Picture1_1"), 2, kind, "0", "00", window.get());
    inputs[2] = new NumberInput(QStringLiteral("Picture1_2"), 4, kind, "4", "00", window.get());
    for (NumberInput* in : inputs) layout->addWidget(in);
    button = new QPushButton(QStringLiteral("הוסף"), window.get());
    layout->addWidget(button);
    // Tab order runs from the sign box through box 0 to box 5, then to the button; the key tests
    // expect Up, Down and Enter to follow this chain.
    QWidget::setTabOrder(sign, box(0));
    // Links box i to box i+1 for i from 0 to 4, so box 5 is the last box before the button.
    for (int i = 0; i < 5; ++i) QWidget::setTabOrder(box(i), box(i + 1));
    QWidget::setTabOrder(box(5), button);
  }

  // Looks the box up by object name on every call; an index with no such box, such as -1 or -2
  // from the key data, gives nullptr.
  QLineEdit* box(int index) const { return window->findChild<QLineEdit*>(QStringLiteral("TextNum_%1").arg(index)); }

  // Focus and key events only behave as in real use once the window is active; returns false if
  // activation times out, so callers wrap it in QVERIFY.
  bool showActive() {
    window->show();
    QApplication::setActiveWindow(window.get());
    return QTest::qWaitForWindowActive(window.get());
  }

  // The child that has focus, or last had it, inside the window; used to see where a key moved the
  // focus.
  QWidget* focused() const { return window->focusWidget(); }
};

}  // namespace

class TestNumberInput : public QObject {
  Q_OBJECT
 private slots:
  void groupReadsLeftToRightInRightToLeftWindow() {
    EntryWindow w(EntryKind::OrderWindow);
    QVERIFY(w.showActive());
    NumberInput* in = w.inputs[2];
    QCOMPARE(in->objectName(), QStringLiteral("Picture1_2"));
    QCOMPARE(in->wholeBox(), w.box(4));
    QCOMPARE(in->hundredthsBox(), w.box(5));
    QCOMPARE(w.box(4)->text(), QStringLiteral("4"));
    QCOMPARE(w.box(4)->maxLength(), 3);
    QCOMPARE(w.box(5)->maxLength(), 2);
    // Checks geometry, not tab order: the whole box, the point label and the hundredths box run
    // left to right even though the window is right to left.
    QVERIFY(in->wholeBox()->geometry().right() < in->pointLabel()->geometry().left());
    QVERIFY(in->pointLabel()->geometry().right() < in->hundredthsBox()->geometry().left());
  }

  // from and to are box indices; a to of -1 means the sign box and -2 the button, since box()
  // finds nothing at those indices.
  void keysMoveAlongTabOrderAndSelect_data() {
    // clang-format off
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("to");
    QTest::newRow("enter: width hundredths to height whole") << 1 << int(Qt::Key_Return) << 0 << 2;
    // The keypad Enter carries KeypadModifier, as a real keypad press would, and it must move the
    // focus just like Return.
    QTest::newRow("keypad enter") << 1 << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << 2;
    QTest::newRow("down") << 2 << int(Qt::Key_Down) << 0 << 3;
    QTest::newRow("up: height whole back to width hundredths") << 2 << int(Qt::Key_Up) << 0 << 1;
    QTest::newRow("up from width whole to the sign box") << 0 << int(Qt::Key_Up) << 0 << -1;
    QTest::newRow("enter from the last box to the button") << 5 << int(Qt::Key_Return) << 0 << -2;
    // clang-format on
  }

  void keysMoveAlongTabOrderAndSelect() {
    QFETCH(int, from);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, to);
    // Both kinds must make the same moves, so each row runs once per kind in a fresh window.
    for (EntryKind kind : {EntryKind::OrderWindow, EntryKind::SeriesPicker}) {
      EntryWindow w(kind);
      // Each box gets a different text so the selection and unchanged-text checks mean something;
      // an empty box would pass both trivially.
      const QStringList texts = {"120", "50", "230", "75", "4", "00"};
      for (int i = 0; i < 6; ++i) w.box(i)->setText(texts[i]);
      w.sign->setText("+");
      QVERIFY(w.showActive());
      w.box(from)->setFocus();
      QTest::keyClick(w.box(from), Qt::Key(key), Qt::KeyboardModifiers(modifiers));

      QWidget* expected = w.box(to);
      if (to == -1) expected = w.sign;
      if (to == -2) expected = w.button;
      QCOMPARE(w.focused(), expected);
      // On arrival the whole text must be selected; qobject_cast gives nullptr for the button, so
      // the check is skipped there.
      if (auto* edit = qobject_cast<QLineEdit*>(expected)) QCOMPARE(edit->selectedText(), edit->text());
      QCOMPARE(w.box(from)->text(), texts[from]);  // the key typed nothing
    }
  }

  // In a dialog an Enter that reached the box would also press the default button.
  void moveKeysAreSwallowedInDialog() {
    QDialog dialog;
    auto* layout = new QVBoxLayout(&dialog);
    auto* input = new NumberInput(QStringLiteral("Picture1_0"), 0, EntryKind::SeriesPicker, "0", "00", &dialog);
    auto* pick = new QPushButton(QStringLiteral("בחר"), &dialog);
    pick->setDefault(true);
    layout->addWidget(input);
    layout->addWidget(pick);
    // Counts clicks on the default button; the test expects none, and the dialog staying visible
    // shows the Return did not close it.
    QSignalSpy clicks(pick, &QPushButton::clicked);
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    input->wholeBox()->setFocus();
    QTest::keyClick(input->wholeBox(), Qt::Key_Return);
    // Return in the whole box moves to that input's own hundredths box, as it does in the window.
    QCOMPARE(dialog.focusWidget(), static_cast<QWidget*>(input->hundredthsBox()));
    QCOMPARE(clicks.count(), 0);
    QVERIFY(dialog.isVisible());
  }

  void orderWindowSelectsTextOnEntry() {
    EntryWindow w(EntryKind::OrderWindow);
    w.box(2)->setText("230");
    QVERIFY(w.showActive());
    // A mouse focus reason shows that selecting on entry does not depend on arriving by key.
    w.box(2)->setFocus(Qt::MouseFocusReason);
    QCOMPARE(w.box(2)->selectedText(), QStringLiteral("230"));
  }

  // Even indices are whole boxes and odd ones hundredths boxes; typed is entered after the box is
  // cleared, and left is the text expected once focus leaves.
  void leavingRefillsTheBox_data() {
    // clang-format off
    QTest::addColumn<EntryKind>("kind");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("left");
    QTest::newRow("order: empty whole") << EntryKind::OrderWindow << 2 << "" << "0";
    QTest::newRow("order: empty hundredths") << EntryKind::OrderWindow << 3 << "" << "00";
    // Only the order window treats a lone hundredths digit as tenths and pads it, so 7 becomes 70;
    // the picker and editor rows below keep 7.
    QTest::newRow("order: single hundredth is tenths") << EntryKind::OrderWindow << 1 << "7" << "70";
    // Whole boxes are not padded, so a single digit there is left as typed.
    QTest::newRow("order: single whole digit stays") << EntryKind::OrderWindow << 0 << "7" << "7";
    QTest::newRow("order: two hundredths stay") << EntryKind::OrderWindow << 5 << "07" << "07";
    // The padding does not check for digits, so a letter gets the same trailing zero.
    QTest::newRow("order: letter is padded too") << EntryKind::OrderWindow << 1 << "a" << "a0";
    QTest::newRow("picker: empty whole") << EntryKind::SeriesPicker << 4 << "" << "0";
    QTest::newRow("picker: empty hundredths") << EntryKind::SeriesPicker << 1 << "" << "00";
    QTest::newRow("picker: single hundredth stays") << EntryKind::SeriesPicker << 1 << "7" << "7";
    QTest::newRow("editor: empty hundredths") << EntryKind::SeriesEditor << 3 << "" << "00";
    QTest::newRow("editor: single hundredth stays") << EntryKind::SeriesEditor << 3 << "7" << "7";
    // clang-format on
  }

  void leavingRefillsTheBox() {
    QFETCH(EntryKind, kind);
    QFETCH(int, index);
    QFETCH(QString, typed);
    QFETCH(QString, left);
    EntryWindow w(kind);
    QVERIFY(w.showActive());
    QLineEdit* box = w.box(index);
    box->setFocus();
    // Select all and then Backspace empties the box through key events, so typed starts from an
    // empty box; an empty typed leaves it empty.
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClicks(box, typed);
    QCOMPARE(box->text(), typed);  // nothing happens while the box has the focus
    // Focus moves away by mouse to the button; the refill is expected to happen here, not while
    // typing.
    w.button->setFocus(Qt::MouseFocusReason);
    QCOMPARE(box->text(), left);
  }

  void pickerReadsSingleHundredthAsHundredths() {
    EntryWindow w(EntryKind::SeriesPicker);
    QVERIFY(w.showActive());
    w.box(0)->setText("2");
    w.box(1)->setFocus();
    w.box(1)->setText("7");
    w.button->setFocus();
    // In the picker a lone 7 stays as hundredths, so a whole part of 2 plus 0.07 gives 2.07;
    // QCOMPARE compares doubles fuzzily, so rounding in the sum does not fail the test.
    QCOMPARE(w.inputs[0]->value().value(), 2.07);
    w.box(0)->setText("x");
    // A whole part that is not a number makes the value empty rather than a partial number.
    QVERIFY(!w.inputs[0]->value().has_value());
  }

  // before is the text set first, and selected says whether all of it is selected before the key,
  // so a typed sign replaces the old one instead of joining it.
  void signBoxFiltersKeys_data() {
    // clang-format off
    QTest::addColumn<QString>("before");
    QTest::addColumn<bool>("selected");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("after");
    const int keypad = int(Qt::KeypadModifier);
    // Only minus from either key row and plus from the keypad are typed; the main-row plus needs
    // Shift and is refused, like every Shift row in this table.
    QTest::newRow("main minus") << "+" << true << int(Qt::Key_Minus) << 0 << "-";
    QTest::newRow("keypad minus") << "+" << true << int(Qt::Key_Minus) << keypad << "-";
    QTest::newRow("keypad plus") << "-" << true << int(Qt::Key_Plus) << keypad << "+";
    QTest::newRow("main plus needs shift: refused") << "-" << true << int(Qt::Key_Plus) << int(Qt::ShiftModifier)
                                                    << "-";
    QTest::newRow("digit refused") << "-" << true << int(Qt::Key_5) << 0 << "-";
    QTest::newRow("keypad digit refused") << "-" << true << int(Qt::Key_5) << keypad << "-";
    QTest::newRow("letter refused") << "+" << true << int(Qt::Key_A) << 0 << "+";
    // Space starts from an empty, unselected box, so nothing is added even when there is nothing
    // to replace.
    QTest::newRow("space refused") << "" << false << int(Qt::Key_Space) << 0 << "";
    // setText leaves the cursor after the sign, so Backspace deletes it without a selection;
    // Delete acts on the selected sign.
    QTest::newRow("backspace removes") << "-" << false << int(Qt::Key_Backspace) << 0 << "";
    QTest::newRow("delete removes") << "-" << true << int(Qt::Key_Delete) << 0 << "";
    const int shift = int(Qt::ShiftModifier);
    QTest::newRow("shift+minus types no underscore") << "+" << true << int(Qt::Key_Underscore) << shift << "+";
    QTest::newRow("shift+keypad minus refused") << "+" << true << int(Qt::Key_Minus) << (shift | keypad) << "+";
    QTest::newRow("shift+keypad plus refused") << "-" << true << int(Qt::Key_Plus) << (shift | keypad) << "-";
    QTest::newRow("shift+backspace refused") << "-" << false << int(Qt::Key_Backspace) << shift << "-";
    QTest::newRow("shift+delete refused") << "-" << true << int(Qt::Key_Delete) << shift << "-";
    // clang-format on
  }

  void signBoxFiltersKeys() {
    QFETCH(QString, before);
    QFETCH(bool, selected);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, after);
    EntryWindow w(EntryKind::SeriesEditor);
    QVERIFY(w.showActive());
    w.sign->setFocus();
    w.sign->setText(before);
    if (selected) w.sign->selectAll();
    QTest::keyClick(w.sign, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(w.sign->text(), after);
    // No key in the table, refused or typed, may move the focus out of the sign box.
    QCOMPARE(w.focused(), static_cast<QWidget*>(w.sign));
  }

  void signBoxRefusesHebrewLetterAndMovesOnEnter() {
    EntryWindow w(EntryKind::SeriesEditor);
    QVERIFY(w.showActive());
    w.sign->setFocus();
    w.sign->selectAll();
    // sendKeyEvent passes both a key code and its text, so the filter sees a real Hebrew letter
    // and must refuse it.
    QTest::sendKeyEvent(QTest::Click, w.sign, Qt::Key(0x05E9), QString(QChar(0x05E9)), Qt::NoModifier);
    // The new sign box holds "-", and the refused letter leaves it in place even though it was
    // selected.
    QCOMPARE(w.sign->text(), QStringLiteral("-"));
    QTest::keyClick(w.sign, Qt::Key_Return);
    // Return leaves the sign box for the next widget in tab order, box 0, with its "0" selected.
    QCOMPARE(w.focused(), static_cast<QWidget*>(w.box(0)));
    QCOMPARE(w.box(0)->selectedText(), QStringLiteral("0"));
  }

  void signBoxLeftEmptyGetsPlusAndTabStillMoves() {
    EntryWindow w(EntryKind::SeriesEditor);
    QVERIFY(w.showActive());
    w.sign->setFocus();
    // Moves the cursor to the end without selecting, so one Backspace deletes the only character
    // and leaves the box empty.
    w.sign->end(false);
    QTest::keyClick(w.sign, Qt::Key_Backspace);
    QCOMPARE(w.sign->text(), QString());
    // Tab is not filtered out; leaving the empty sign box fills it with "+".
    QTest::keyClick(w.sign, Qt::Key_Tab);
    QCOMPARE(w.focused(), static_cast<QWidget*>(w.box(0)));
    QCOMPARE(w.sign->text(), QStringLiteral("+"));
  }

  void classicCodesOfKeys() {
    struct Case {
      int key;
      Qt::KeyboardModifiers mods;
      int code;
    };
    // The table shows that the Qt key alone does not decide the code: keypad and main-row keys
    // differ, a digit and its shifted symbol share one code, a Hebrew letter can share a Latin
    // letter's code, and an unknown key gives 0.
    const Case cases[] = {
        {Qt::Key_Return, {}, 13},
        {Qt::Key_Enter, Qt::KeypadModifier, 13},
        {Qt::Key_Up, {}, 38},
        {Qt::Key_Down, {}, 40},
        {Qt::Key_Backspace, {}, 8},
        {Qt::Key_Delete, {}, 46},
        {Qt::Key_Plus, Qt::KeypadModifier, 107},
        {Qt::Key_Minus, Qt::KeypadModifier, 109},
        {Qt::Key_Minus, {}, 189},
        {Qt::Key_Plus, Qt::ShiftModifier, 187},
        {Qt::Key_Shift, Qt::ShiftModifier, 16},
        {Qt::Key_7, {}, 55},
        {Qt::Key_Ampersand, Qt::ShiftModifier, 55},
        {Qt::Key_7, Qt::KeypadModifier, 103},
        {Qt::Key_A, {}, 65},
        {Qt::Key_Z, Qt::ShiftModifier, 90},
        {0x05E9, {}, 65},
        {0x05EA, {}, 188},
        {Qt::Key_F1, {}, 112},
        {Qt::Key_unknown, {}, 0},
    };
    for (const Case& c : cases) {
      QKeyEvent e(QEvent::KeyPress, c.key, c.mods);
      QCOMPARE(classicKeyCode(&e), c.code);
    }
    QKeyEvent shifted(QEvent::KeyPress, Qt::Key_A, Qt::ShiftModifier | Qt::AltModifier);
    // Shift together with Alt is expected to give 5 from classicShift.
    QCOMPARE(classicShift(&shifted), 5);
  }

  void labelsGetThirteenPointsAtAnyDepth() {
    EntryWindow w(EntryKind::OrderWindow);
    // A label nested in a frame inside a group box shows the font change reaches labels below the
    // direct children.
    auto* group = new QGroupBox(w.window.get());
    auto* inner = new QFrame(group);
    auto* small = new QLabel(QStringLiteral("רוחב"), inner);
    QFont f = small->font();
    f.setPointSize(8);
    f.setBold(true);
    // It starts at 8 points and bold, so the test can see the size change while the weight stays.
    small->setFont(f);
    auto* big = new QLabel(QStringLiteral("גובה"), w.window.get());
    f.setPointSize(20);
    f.setBold(false);
    big->setFont(f);
    SetLabelsFontSize(w.window.get());
    for (QLabel* label : {small, big, w.inputs[0]->pointLabel(), w.inputs[2]->pointLabel()})
      QCOMPARE(label->font().pointSize(), 13);
    QVERIFY(small->font().bold());
    // The box is compared with the button because neither is a label, so both should keep the
    // default size.
    QCOMPARE(w.box(0)->font().pointSize(), w.button->font().pointSize());  // boxes untouched
  }

  void gridGetsElevenPointsBlackText() {
    QWidget grid;
    auto* view = new QTableView(&grid);
    QFont f = view->font();
    f.setPointSize(7);
    view->setFont(f);
    QPalette p = view->palette();
    p.setColor(QPalette::Text, Qt::red);
    view->setPalette(p);
    // Called on the parent, it must also reach the child view: both end at 11 points with black
    // text, replacing the 7 points and red set above.
    SetGridFont(&grid);
    for (QWidget* w : {&grid, static_cast<QWidget*>(view)}) {
      QCOMPARE(w->font().pointSize(), 11);
      QCOMPARE(w->palette().color(QPalette::Text), QColor(Qt::black));
    }
  }

  // A Windows font name gets the font of that name where the machine has one
  // (a real Arial or David); otherwise the first of its stand-ins it has.
  void windowsFontNamesFindHebrewFonts() {
    installFontSubstitutions();
    const QStringList sans{"Liberation Sans", "Nachlieli CLM", "DejaVu Sans"};
    const QStringList serif{"David CLM", "Frank Ruehl CLM", "Liberation Serif"};
    const struct {
      const char* family;
      QStringList standIns;
    } rules[] = {{"David", serif}, {"Arial", sans}, {"MS Sans Serif", sans}};
    const QStringList installed = QFontDatabase::families();
    for (const auto& r : rules) {
      const QString family = QString::fromLatin1(r.family);
      // Both sides are lowercased, so only the names and their order count, not their case.
      QCOMPARE(QFont::substitutes(family).join(u',').toLower(), r.standIns.join(u',').toLower());
      QString expected = installed.contains(family) ? family : QString();
      for (const QString& s : r.standIns)
        if (expected.isEmpty() && installed.contains(s)) expected = s;
      QVERIFY2(!expected.isEmpty(), r.family);
      // programFont must also keep the bold weight and the exact 10-point size it was asked for.
      const QFont font = programFont(family, 10, true);
      QCOMPARE(QFontInfo(font).family(), expected);
      QVERIFY(font.bold());
      QCOMPARE(font.pointSizeF(), 10.0);
    }
  }
};

// Creates the application object and runs every private slot; the moc include is needed because
// the Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(TestNumberInput)
#include "test_number_input.moc"
