/*
 * Gives the catalogue editors a common look: setUpEditor sets a window's objectName, caption,
 * right-to-left direction and font, while titleLabel and commandButton create widgets owned by the
 * parent passed in, each carrying the objectName it is found by.
 */
#include "catalogue/EditorParts.h"

#include <QLabel>
#include <QPushButton>

#include "entry/Fonts.h"
#include "orders/PictureButton.h"
#include "shell/CommandButton.h"

namespace tarvex::catalogue {

void setUpEditor(QWidget* editor, const char* objectName, const QString& caption) {
  editor->setObjectName(QString::fromLatin1(objectName));
  editor->setWindowTitle(caption);
  editor->setLayoutDirection(Qt::RightToLeft);
  editor->setFont(programFont(QStringLiteral("Arial"), 11));
}

QLabel* titleLabel(const char* objectName, const QString& caption, QWidget* parent) {
  auto* label = new QLabel(caption, parent);
  label->setObjectName(QString::fromLatin1(objectName));
  label->setFont(programFont(QStringLiteral("David"), 24, true));
  label->setAlignment(Qt::AlignCenter);
  return label;
}

QPushButton* commandButton(const char* objectName, const QString& caption, QStyle::StandardPixmap picture,
                           QWidget* parent) {
  // Laid out as every picture button of the program: the picture above its caption.
  auto* button =
      new PictureButton(QString::fromLatin1(objectName), caption, parent->style()->standardIcon(picture), parent);
  button->setFont(programFont(QStringLiteral("Arial"), 11.25, true));
  button->setIconSize(QSize(24, 24));
  // Every command button made here gets the same 24-pixel picture and at least 130 pixels of
  // width, whatever its caption's length.
  button->setMinimumWidth(130);
  pressOnEnter(button);
  return button;
}

}  // namespace tarvex::catalogue
