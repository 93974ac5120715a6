// Where a widget's painting puts its dark pixels (text, the lines of a
// picture), read from its grab: so a test sees where a text stands without
// knowing the font's exact widths.
#pragma once

#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QRect>
#include <QVector>
#include <QWidget>
#include <algorithm>

namespace testkit {

struct Ink {
  int left = -1, right = -1, top = -1, bottom = -1;  // -1 when nothing is dark
  bool found() const { return right >= 0; }
  int width() const { return right - left + 1; }
  int height() const { return bottom - top + 1; }
};

// The dark pixels of w inside area (the whole widget when area is empty), in w's coordinates.
inline Ink inkOf(QWidget* w, QRect area = QRect()) {
  const QImage image = w->grab().toImage();
  const qreal ratio = image.devicePixelRatio();
  if (area.isEmpty()) area = w->rect();
  Ink ink;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) {
      if (QColor(image.pixel(int(x * ratio), int(y * ratio))).lightness() >= 100) continue;
      if (!ink.found()) {
        ink = {x, x, y, y};
        continue;
      }
      ink.left = std::min(ink.left, x);
      ink.right = std::max(ink.right, x);
      ink.bottom = y;  // rows are read top down
    }
  }
  return ink;
}

// Which pixels of an image are dark, row by row: the shape of what is written,
// whatever light background it stands on.
inline QVector<bool> darkMask(const QImage& image) {
  QVector<bool> mask;
  mask.reserve(image.width() * image.height());
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) mask << (QColor(image.pixel(x, y)).lightness() < 100);
  return mask;
}

// The pixels where two grabs of one widget differ (what one painted and the other did not).
inline Ink changedBetween(const QImage& a, const QImage& b) {
  Ink ink;
  const qreal ratio = a.devicePixelRatio();
  for (int y = 0; y < int(a.height() / ratio); ++y) {
    for (int x = 0; x < int(a.width() / ratio); ++x) {
      if (a.pixel(int(x * ratio), int(y * ratio)) == b.pixel(int(x * ratio), int(y * ratio))) continue;
      if (!ink.found()) {
        ink = {x, x, y, y};
        continue;
      }
      ink.left = std::min(ink.left, x);
      ink.right = std::max(ink.right, x);
      ink.bottom = y;
    }
  }
  return ink;
}

}  // namespace testkit
