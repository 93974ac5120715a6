#include "orders/PictureButton.h"

#include <QToolButton>

#include "entry/Fonts.h"
#include "shell/CommandButton.h"

namespace tarvex {

QToolButton* createPictureButton(const QString& name, const QString& caption, const QIcon& picture,
                                 QWidget* parent) {
  auto* b = new QToolButton(parent);
  b->setObjectName(name);
  b->setText(caption);
  b->setIcon(picture);
  b->setIconSize(QSize(24, 24));
  b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  b->setFocusPolicy(Qt::StrongFocus);
  b->setFont(programFont(QStringLiteral("Arial"), 9.75, true));
  b->setMinimumSize(76, 52);
  pressOnEnter(b);
  return b;
}

}  // namespace tarvex
