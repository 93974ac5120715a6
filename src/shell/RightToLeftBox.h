// Text boxes of a right-to-left window whose paragraph reads right to left
// whatever its first letter: "AL 4500 רחוב הרצל 5" shows "AL 4500" at the
// right edge while it is typed, after the box is left and after it is loaded,
// as the lists and the report show it. The text itself stays as typed.
#pragma once

class QLineEdit;

namespace tarvex {

// From now on box lays its text out as a right-to-left paragraph, across
// every later setText, clear and edit.
void readRightToLeft(QLineEdit* box);

}  // namespace tarvex
