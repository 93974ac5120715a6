#include "catalogue/EditorParts.h"

#include <QLabel>
#include <QPushButton>

#include "entry/Fonts.h"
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
  auto* button = new QPushButton(parent->style()->standardIcon(picture), caption, parent);
  button->setObjectName(QString::fromLatin1(objectName));
  button->setFont(programFont(QStringLiteral("Arial"), 11.25, true));
  button->setIconSize(QSize(24, 24));
  button->setMinimumSize(130, 40);
  pressOnEnter(button);
  return button;
}

}  // namespace tarvex::catalogue
