// Modal message boxes from the classic flag numbers.
#pragma once

#include <QString>

namespace tarvex {

// Answers, numbered as the classic message box numbers them.
enum MsgAnswer { vbOK = 1, vbCancel = 2, vbAbort = 3, vbRetry = 4, vbIgnore = 5, vbYes = 6, vbNo = 7 };

// Flag parts: buttons, icon and reading order, added together.
enum MsgFlag {
  vbOKOnly = 0,
  vbOKCancel = 1,
  vbYesNoCancel = 3,
  vbYesNo = 4,
  vbCritical = 16,
  vbQuestion = 32,
  vbExclamation = 48,
  vbInformation = 64,
  vbMsgBoxRight = 524288,
  vbMsgBoxRtlReading = 1048576,
};

// The program's usual boxes; every one reads right to left, aligned right.
inline constexpr int kRightToLeft = vbMsgBoxRight | vbMsgBoxRtlReading;
// A refusal or an error: OK only, critical icon.
inline constexpr int kRefusalFlags = vbOKOnly | vbCritical | kRightToLeft;
// "Are you sure?": Yes/No, question icon.
inline constexpr int kQuestionFlags = vbYesNo | vbQuestion | kRightToLeft;
// An error that offers a way out (Yes), a refusal (No) or leaving it (Cancel).
inline constexpr int kErrorChoiceFlags = vbYesNoCancel | vbCritical | kRightToLeft;

// The program's title, "Tarvex - גרסה: " and the version.
QString programTitle();

// Shows a real modal QMessageBox and returns the answer (vbOK, vbYes, ...).
// Without a title the box shows the program's title. Lines are split on "\r" or "\n".
int MsgBox(const QString& text, int flags = 0, const QString& title = QString());

}  // namespace tarvex
