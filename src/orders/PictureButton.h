// A graphical button: a small picture above its caption, bold Arial, taking
// the focus by Tab and by click like any button.
#pragma once

#include <QIcon>
#include <QString>

class QToolButton;
class QWidget;

namespace tarvex {

QToolButton* createPictureButton(const QString& name, const QString& caption, const QIcon& picture,
                                 QWidget* parent);

}  // namespace tarvex
