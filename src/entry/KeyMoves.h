// Keyboard moves of the number boxes and the key filter of the sign boxes.
// Handlers speak the classic key codes (13 Enter, 38 Up, 40 Down, ...), so a
// Qt key event is first turned into its classic code with classicKeyCode().
#pragma once

class QKeyEvent;
class QLineEdit;
class QWidget;

namespace tarvex {

// The classic key code of a key event: 8 Backspace, 9 Tab, 13 Enter (either),
// 16 Shift, 17 Ctrl, 18 Alt, 27 Escape, 32 Space, 33-36 PageUp/PageDown/End/Home,
// 37-40 Left/Up/Right/Down, 45 Insert, 46 Delete, 48-57 digits of the main
// keyboard (also when shifted), 65-90 letters (Latin or Hebrew layout),
// 96-105 keypad digits, 106 keypad *, 107 keypad +, 109 keypad -, 110 keypad .,
// 111 keypad /, 112-135 F1-F24, 186-192 and 219-222 the punctuation keys of the
// main keyboard (187 =/+, 189 -, ...). 0 for a key without a code.
int classicKeyCode(const QKeyEvent* event);

// The classic shift state of a key event: 1 Shift, 2 Ctrl, 4 Alt, added together.
int classicShift(const QKeyEvent* event);

// Enter (13) or Down (40): the focus goes to the next control of the window's
// tab order; Up (38): to the previous one. The text of the control that then
// has the focus is selected. Any other code does nothing.
// Returns true when the code was one of the three moves (the caller should
// then swallow the key).
bool MoveFocusByKey(QWidget* box, int keyCode);

// The key filter of a sign box. Backspace (8), Delete (46), keypad + (107),
// keypad - (109) and the main keyboard's minus (189) pass: returns true and the
// box handles the key as usual. Enter, Down and Up move the focus as
// MoveFocusByKey and return false. Every other key is refused: returns false,
// and the caller swallows the key so the text stays unchanged. With Shift held
// (shift, as classicShift gives it, holds 1) no key passes: Shift's own key
// down locks the box, so Shift+minus types no "_" and the main + stays out.
bool SignKeyFilter(QLineEdit* ctl, int keyCode, int shift = 0);

// Selects the whole text of the box, the cursor at its end.
void SelectAllText(QLineEdit* ctl);

}  // namespace tarvex
