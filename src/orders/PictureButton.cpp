#include "orders/PictureButton.h"

#include <QKeyEvent>
#include <QToolButton>

#include "entry/Fonts.h"

namespace tarvex {

namespace {

// Like a command button, Enter presses it while it has the focus.
class PictureButton : public QToolButton {
 public:
  using QToolButton::QToolButton;

 protected:
  void keyPressEvent(QKeyEvent* e) override {
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && e->modifiers() == Qt::NoModifier) {
      click();
      return;
    }
    QToolButton::keyPressEvent(e);
  }
};

}  // namespace

QToolButton* createPictureButton(const QString& name, const QString& caption, const QIcon& picture,
                                 QWidget* parent) {
  auto* b = new PictureButton(parent);
  b->setObjectName(name);
  b->setText(caption);
  b->setIcon(picture);
  b->setIconSize(QSize(24, 24));
  b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  b->setFocusPolicy(Qt::StrongFocus);
  b->setFont(programFont(QStringLiteral("Arial"), 9.75, true));
  b->setMinimumSize(76, 52);
  return b;
}

}  // namespace tarvex
