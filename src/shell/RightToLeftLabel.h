// A label of a right-to-left window whose text reads right to left as a
// paragraph of that window, also when the text starts with a Latin letter
// ("Tarvex  - ..."). A plain label takes its direction from its first letter,
// which would put a Latin name at the left end and the closing "." at the far
// right. A text longer than the label's room is cut at its end with "…" and
// shows whole while the label is hovered. The text itself stays as set; only
// its painting differs.
#pragma once

#include <QLabel>

namespace tarvex {

class RightToLeftLabel : public QLabel {
 public:
  explicit RightToLeftLabel(const QString& text = QString(), QWidget* parent = nullptr) : QLabel(text, parent) {}

  // Whether the text is wider than the label's room, so it shows cut.
  bool textIsCut() const;

 protected:
  bool event(QEvent* e) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  bool plainText() const;
  QRect textRect() const;
};

}  // namespace tarvex
