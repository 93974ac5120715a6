#include "shell/report/TextFit.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>

namespace tarvex::report {

bool readsRightToLeft(const QString& text) {
  for (const QChar c : text) {
    const QChar::Direction d = c.direction();
    if (d == QChar::DirR || d == QChar::DirAL) return true;
  }
  return false;
}

QString beginningThatFits(const QString& text, double width, const QFontMetricsF& metrics) {
  qsizetype n = text.size();
  while (n > 0 && metrics.horizontalAdvance(text.left(n)) > width) {
    --n;
    if (n > 0 && text.at(n - 1).isHighSurrogate()) --n;  // never half a character
  }
  return text.left(n);
}

void drawFittedText(QPainter& p, const QRectF& frame, Qt::Alignment horizontal, const QString& text) {
  const QFontMetricsF metrics(p.font(), p.device());
  const bool rtl = readsRightToLeft(text);
  const int flags = Qt::AlignVCenter | Qt::AlignAbsolute | Qt::TextDontClip | Qt::TextSingleLine |
                    (rtl ? Qt::TextForceRightToLeft : Qt::TextForceLeftToRight);
  const double room = frame.width();
  if (room <= 0 || metrics.horizontalAdvance(text) <= room) {
    p.drawText(frame, flags | int(horizontal), text);
    return;
  }
  const QString kept = beginningThatFits(text, room / kNarrowest, metrics);
  const double advance = metrics.horizontalAdvance(kept);
  const double k = std::min(1.0, room / advance);
  p.save();
  if (rtl) {
    p.translate(frame.right(), 0);
    p.scale(k, 1);
    p.drawText(QRectF(-advance, frame.top(), advance, frame.height()), flags | Qt::AlignRight, kept);
  } else {
    p.translate(frame.left(), 0);
    p.scale(k, 1);
    p.drawText(QRectF(0, frame.top(), advance, frame.height()), flags | Qt::AlignLeft, kept);
  }
  p.restore();
}

}  // namespace tarvex::report
