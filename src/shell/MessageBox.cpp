#include "shell/MessageBox.h"

#include <QApplication>
#include <QGridLayout>
#include <QMessageBox>

#include "shell/MainFrame.h"
#include "shell/Windows.h"

namespace tarvex {

namespace {

// A box is as wide as its text and buttons ask; a short text would cut the
// title ("Tarvex - גרסה: 2.1.60"). Room for the title and the title bar's own
// icon and buttons; the title bar's font is the window manager's, so allow for
// one a fifth larger than the box's.
void fitTitle(QMessageBox& box) {
  auto* grid = qobject_cast<QGridLayout*>(box.layout());
  if (!grid) return;
  const int width = box.fontMetrics().horizontalAdvance(box.windowTitle()) * 6 / 5 + 140;
  grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                grid->columnCount());
}

}  // namespace

QString programTitle() {
  return QStringLiteral("Tarvex - גרסה: %1.%2.%3")
      .arg(TARVEX_VERSION_MAJOR)
      .arg(TARVEX_VERSION_MINOR)
      .arg(TARVEX_VERSION_PATCH);
}

int MsgBox(const QString& text, int flags, const QString& title) {
  // Owned by the program's windows, so it stays with them; before the main
  // window shows, by whatever window is active.
  QWidget* owner = dialogOwner();
  QMessageBox box(owner ? owner : QApplication::activeWindow());
  box.setWindowFlags(kFixedDialogFlags);
  box.setWindowTitle(title.isEmpty() ? programTitle() : title);
  // Classic boxes separate lines with a carriage return.
  QString shown = text;
  shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QChar('\r'), QChar('\n'));
  box.setText(shown);
  box.setTextFormat(Qt::PlainText);

  const bool rtl = (flags & vbMsgBoxRtlReading) != 0;
  const bool right = (flags & vbMsgBoxRight) != 0;
  box.setLayoutDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
  // Absolute: a right alignment alone is mirrored for a Hebrew text, which would stand at the left.
  if (rtl || right)
    box.setStyleSheet(QStringLiteral("QLabel{qproperty-alignment: 'AlignRight|AlignAbsolute|AlignVCenter';}"));

  switch (flags & 0x70) {
    case vbCritical: box.setIcon(QMessageBox::Critical); break;
    case vbQuestion: box.setIcon(QMessageBox::Question); break;
    case vbExclamation: box.setIcon(QMessageBox::Warning); break;
    case vbInformation: box.setIcon(QMessageBox::Information); break;
    default: box.setIcon(QMessageBox::NoIcon); break;
  }

  switch (flags & 0x7) {
    case vbOKCancel: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
    case vbYesNoCancel: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel); break;
    case vbYesNo: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
    default: box.setStandardButtons(QMessageBox::Ok); break;
  }

  fitTitle(box);

  switch (box.exec()) {
    case QMessageBox::Yes: return vbYes;
    case QMessageBox::No: return vbNo;
    case QMessageBox::Cancel: return vbCancel;
    case QMessageBox::Ok: return vbOK;
    default:
      // Escape or the close box: Cancel where offered, otherwise the only button.
      if ((flags & 0x7) == vbYesNo) return vbNo;
      return (flags & 0x7) == vbOKOnly ? vbOK : vbCancel;
  }
}

}  // namespace tarvex
