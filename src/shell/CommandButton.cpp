#include "shell/CommandButton.h"

#include <QAbstractButton>
#include <QKeyEvent>

namespace tarvex {

namespace {

bool isPlainEnter(const QKeyEvent* e) {
  if (e->key() != Qt::Key_Return && e->key() != Qt::Key_Enter) return false;
  return (e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

class EnterPresses : public QObject {
 public:
  explicit EnterPresses(QAbstractButton* button) : QObject(button) {}

  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() != QEvent::KeyPress || !isPlainEnter(static_cast<QKeyEvent*>(e))) return false;
    auto* button = static_cast<QAbstractButton*>(watched);
    // Swallowed either way, so a dialog does not press its default button too.
    // A held Enter presses once: its repeats would add the same line again.
    if (button->isEnabled() && !static_cast<QKeyEvent*>(e)->isAutoRepeat()) button->click();
    return true;
  }
};

}  // namespace

void pressOnEnter(QAbstractButton* button) { button->installEventFilter(new EnterPresses(button)); }

}  // namespace tarvex
