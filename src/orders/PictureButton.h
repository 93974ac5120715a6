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

  // Enter presses the button while it has the focus, like Space; off by default.
  void setPressedByEnter(bool on) { pressedByEnter_ = on; }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent*) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  bool pressedByEnter_ = false;
};

// The dialogs' picture button: a 24-pixel picture, 9.75-point caption, at
// least 76 by 52, pressed by Enter while it has the focus.
PictureButton* createPictureButton(const QString& name, const QString& caption, const QIcon& picture,
                                   QWidget* parent);

}  // namespace tarvex
