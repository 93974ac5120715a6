/*
 * Turns a database error number into at most one message box. The box starts with
 * engineErrorText's line for that error; the no-access group adds a question whose Yes opens the
 * program folder, and the locked group adds advice. For the locked group it then calls endProgram
 * and throws ProgramEndedByReporter, so the caller stops at once.
 */
#include "shell/DbErrorHandler.h"

#include <QProcess>
#include <QStringList>

#include "shell/MessageBox.h"
#include "shell/Program.h"

namespace tarvex {

namespace {

const QString kCr = QStringLiteral("\r");

QString noAccessText() {
  return QStringLiteral("אין גישה לקובץ ! סיבות :") + kCr +
         QStringLiteral("(1) המחשב הראשי שעליו קיימים הנתונים לתוכנה כבוי.") +
         QStringLiteral(" (2) הגישה דרך הרשת למחשב הראשי לא עובדת כראוי.") +
         QStringLiteral(" (3) הנתיב של הקובץ השתנה,אז עליכם להכניס נתיב חדש לקובץ.") + kCr + kCr +
         QStringLiteral(
             "האם ברצונך לנסות שוב לגשת לקובץ מחדש ? (קודם עליכם לבדוק שהמחשב הראשי עובד כראוי / או לסדר את "
             "חיבורי הרשת מחדש).") +
         kCr + QStringLiteral("או לקבוע מיקום חדש לקובץ (לא/NO).");
}

QString lockedText() {
  return QStringLiteral("עצות:") + kCr +
         QStringLiteral(
             "בסיס הנתונים נעול על ידי משתמש אחר,נא תצא מכל העמדות של התוכנה או תנסה להפעיל מחדש את כל המחשבים !");
}

}  // namespace

void DbErrorHandler(int ErrNum, const QString& description, const QString& programFolder) {
  const QString title = QStringLiteral("שגיאה");
  // This line is built before the switch, so it is computed even for 0 and 32755, which show
  // nothing.
  const QString first = engineErrorText(ErrNum, description);
  switch (ErrNum) {
    case 0:
    case 32755: return;
    case 53:
    case 3024:
    case 3043:
    case 3044:
      if (MsgBox(first + kCr + noAccessText(), kErrorChoiceFlags, title) == vbYes) {
        // Yes: let the user look at the folder where the file should be.
        QProcess::startDetached(QStringLiteral("xdg-open"), QStringList{programFolder});
      }
      return;
    case 91:
    case 3260:
    case 3261:
    case 3262:
      MsgBox(first + kCr + lockedText(), kRefusalFlags, title);
      endProgram();
      // endProgram alone does not stop the caller; MDIForm_Load catches this and returns false,
      // ending the start-up.
      throw ProgramEndedByReporter{};
    default: MsgBox(first, kRefusalFlags, title); return;
  }
}

}  // namespace tarvex
