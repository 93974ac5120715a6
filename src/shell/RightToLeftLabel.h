// A label of a right-to-left window whose text reads right to left as a
// paragraph of that window, also when the text starts with a Latin letter
// ("Tarvex  - ..."). A plain label takes its direction from its first letter,
// which would put a Latin name at the left end and the closing "." at the far
// right. The text itself stays as set; only its painting differs.
#pragma once

#include <QLabel>

namespace tarvex {

class RightToLeftLabel : public QLabel {
 public:
  explicit RightToLeftLabel(const QString& text = QString(), QWidget* parent = nullptr) : QLabel(text, parent) {}

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace tarvex
