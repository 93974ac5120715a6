// Parts the two catalogue editors share: the large title and the command
// buttons with their small picture.
#pragma once

#include <QString>
#include <QStyle>

class QLabel;
class QPushButton;
class QWidget;

namespace tarvex::catalogue {

// The editor window itself: its name, caption, right-to-left reading and Arial 11.
void setUpEditor(QWidget* editor, const char* objectName, const QString& caption);

// A title label in large bold David, centred.
QLabel* titleLabel(const char* objectName, const QString& caption, QWidget* parent);

// A button with a picture and its caption in bold Arial.
QPushButton* commandButton(const char* objectName, const QString& caption, QStyle::StandardPixmap picture,
                           QWidget* parent);

}  // namespace tarvex::catalogue
