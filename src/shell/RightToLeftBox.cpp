#include "shell/RightToLeftBox.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace tarvex {

namespace {

// A line edit's paragraph direction has no public setter; its own key handler
// takes Key_Direction_R (the key Windows sends for Ctrl+Right Shift) as "this
// paragraph reads right to left" and keeps it. The handler is reached directly:
// an event sent to a box inside a disabled frame would be dropped.
struct KeyHandler : QLineEdit {
  using QLineEdit::keyPressEvent;
};

}  // namespace

void readRightToLeft(QLineEdit* box) {
  QKeyEvent direction(QEvent::KeyPress, Qt::Key_Direction_R, Qt::NoModifier);
  (box->*&KeyHandler::keyPressEvent)(&direction);
}

}  // namespace tarvex
