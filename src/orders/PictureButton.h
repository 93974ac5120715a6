// A graphical button: a small picture above its caption, bold Arial, taking
// the focus by Tab and by click like any button. Every window's picture
// buttons are of this one class.
#pragma once

#include <QIcon>
#include <QPushButton>
#include <QString>

class QWidget;

namespace tarvex {

class PictureButton : public QPushButton {
 public:
  PictureButton(const QString& name, const QString& caption, const QIcon& picture, QWidget* parent);

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent*) override;
};

// The dialogs' picture button: a 24-pixel picture, 9.75-point caption, at
// least 76 by 52, pressed by Enter while it has the focus.
PictureButton* createPictureButton(const QString& name, const QString& caption, const QIcon& picture, QWidget* parent);

}  // namespace tarvex
