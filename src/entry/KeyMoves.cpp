/*
 * Turns Qt key events into the classic numeric key codes and shift bits that the entry handlers
 * compare against, and uses those codes to move the focus along a window's tab order and to filter
 * the keys of sign boxes. classicKeyCode tries the keypad table only for events that carry the
 * keypad modifier, falling back to the main-keyboard table. MoveFocusByKey drives Qt's own Tab
 * step from the box, then selects the text of the line edit or editable combo box that ends up
 * with the focus.
 */
#include "entry/KeyMoves.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWidget>

namespace tarvex {

namespace {

// The letter key that carries each Hebrew letter on the standard Israeli layout,
// from alef (U+05D0) to tav (U+05EA).
constexpr int kHebrewLetterKeys[] = {
    'T', 'C', 'D', 'S', 'V', 'U', 'Z', 'J', 'Y', 'H', 'L', 'F', 'K', 'O',
    'N', 'I', 'B', 'X', 'G', 186, 'P', 190, 'M', 'E', 'R', 'A', 188,
};

int keypadCode(int key) {
  // Keypad digits become 96-105: keypad 7 gives 96 + 7 = 103.
  if (key >= Qt::Key_0 && key <= Qt::Key_9) return 96 + (key - Qt::Key_0);
  switch (key) {
    case Qt::Key_Asterisk: return 106;
    case Qt::Key_Plus: return 107;
    case Qt::Key_Minus: return 109;
    case Qt::Key_Period:
    case Qt::Key_Comma: return 110;
    case Qt::Key_Slash: return 111;
    default: return -1;  // keys that the keypad shares with the main keyboard
  }
}

int mainKeyboardCode(int key) {
  // Qt's values for digits and Latin letters are their ASCII upper-case codes, which are already
  // the classic codes.
  if (key >= Qt::Key_0 && key <= Qt::Key_9) return key;
  if (key >= Qt::Key_A && key <= Qt::Key_Z) return key;
  // F1 is 112, so F12 gives 112 + 11 = 123.
  if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return 112 + (key - Qt::Key_F1);
  // A Hebrew letter is mapped to the key that carries it; the 27 entries cover U+05D0 to U+05EA,
  // final forms included.
  if (key >= 0x05D0 && key <= 0x05EA) return kHebrewLetterKeys[key - 0x05D0];
  switch (key) {
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return 9;
    case Qt::Key_Clear: return 12;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    case Qt::Key_Alt: return 18;
    case Qt::Key_Pause: return 19;
    case Qt::Key_CapsLock: return 20;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Space: return 32;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return 46;
    case Qt::Key_Meta: return 91;
    case Qt::Key_Menu: return 93;
    case Qt::Key_NumLock: return 144;
    case Qt::Key_ScrollLock: return 145;
    // Shifted digits keep their digit key's code.
    case Qt::Key_ParenRight: return '0';
    case Qt::Key_Exclam: return '1';
    case Qt::Key_At: return '2';
    case Qt::Key_NumberSign: return '3';
    case Qt::Key_Dollar: return '4';
    case Qt::Key_Percent: return '5';
    case Qt::Key_AsciiCircum: return '6';
    case Qt::Key_Ampersand: return '7';
    case Qt::Key_Asterisk: return '8';
    case Qt::Key_ParenLeft: return '9';
    // Punctuation keys of the main keyboard, plain or shifted.
    case Qt::Key_Semicolon:
    case Qt::Key_Colon: return 186;
    case Qt::Key_Equal:
    case Qt::Key_Plus: return 187;
    case Qt::Key_Comma:
    case Qt::Key_Less: return 188;
    case Qt::Key_Minus:
    case Qt::Key_Underscore: return 189;
    case Qt::Key_Period:
    case Qt::Key_Greater: return 190;
    case Qt::Key_Slash:
    case Qt::Key_Question: return 191;
    case Qt::Key_QuoteLeft:
    case Qt::Key_AsciiTilde: return 192;
    case Qt::Key_BracketLeft:
    case Qt::Key_BraceLeft: return 219;
    case Qt::Key_Backslash:
    case Qt::Key_Bar: return 220;
    case Qt::Key_BracketRight:
    case Qt::Key_BraceRight: return 221;
    case Qt::Key_Apostrophe:
    case Qt::Key_QuoteDbl: return 222;
    // Any key not listed, such as Print, gets 0, which no handler here acts on.
    default: return 0;
  }
}

// The window or MDI child whose tab order the box belongs to.
QWidget* tabChainOwner(QWidget* w) {
  while (w->parentWidget() && !w->isWindow() && w->windowType() != Qt::SubWindow) w = w->parentWidget();
  // The walk ends at the first top-level window, at an MDI subwindow, or at a widget that has no
  // parent.
  return w;
}

// Gives focusNextPrevChild, Qt's own Tab step, to code outside the widget.
struct FocusStep : QWidget {
  using QWidget::focusNextPrevChild;
};

void selectWholeText(QWidget* w) {
  if (auto* edit = qobject_cast<QLineEdit*>(w)) {
    SelectAllText(edit);
  } else if (auto* combo = qobject_cast<QComboBox*>(w); combo && combo->lineEdit()) {
    SelectAllText(combo->lineEdit());
  }
}

}  // namespace

int classicKeyCode(const QKeyEvent* event) {
  const int key = event->key();
  if (event->modifiers() & Qt::KeypadModifier) {
    // A keypad key without a keypad code, such as keypad Enter, falls through to the main table
    // and gets 13 there.
    if (const int code = keypadCode(key); code >= 0) return code;
  }
  return mainKeyboardCode(key);
}

int classicShift(const QKeyEvent* event) {
  const Qt::KeyboardModifiers m = event->modifiers();
  // Shift and Ctrl together give 1 | 2 = 3.
  return (m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) | (m & Qt::AltModifier ? 4 : 0);
}

bool MoveFocusByKey(QWidget* box, int keyCode) {
  bool next;
  switch (keyCode) {
    case 13:
    case 40: next = true; break;
    case 38: next = false; break;
    default: return false;
  }
  // Qt's Tab step starts from the focus widget of the box's window.
  QWidget* owner = tabChainOwner(box);
  // Without this the step would start from whatever widget the window last had focused instead of
  // from the box.
  if (owner->focusWidget() != box) box->setFocus(Qt::OtherFocusReason);

  // The pointer is taken through FocusStep because focusNextPrevChild is protected in QWidget;
  // calling it on box still runs the box's own override.
  bool (QWidget::*step)(bool) = &FocusStep::focusNextPrevChild;
  if ((box->*step)(next)) {
    // Text is selected only when the step reached a widget; the key counts as handled in either
    // case.
    if (QWidget* reached = owner->focusWidget()) selectWholeText(reached);
  }
  return true;
}

bool SignKeyFilter(QLineEdit* ctl, int keyCode, int shift) {
  switch (keyCode) {
    case 8:
    case 46:
    case 107:
    case 109:
    case 189: return (shift & 1) == 0;
    case 13:
    case 38:
    // The focus is moved here, yet false is returned, so the caller swallows Enter, Up and Down as
    // well.
    case 40: MoveFocusByKey(ctl, keyCode); return false;
    default: return false;
  }
}

// Selecting from 0 to the text's length leaves the cursor at the end; an empty box selects
// nothing.
void SelectAllText(QLineEdit* ctl) { ctl->setSelection(0, ctl->text().length()); }

}  // namespace tarvex
