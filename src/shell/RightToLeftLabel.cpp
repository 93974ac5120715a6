#include "shell/RightToLeftLabel.h"

#include <QPainter>
#include <QStyle>

namespace tarvex {

namespace {

// The first letter with a direction of its own is a left-to-right one (Latin).
bool startsLeftToRight(const QString& text) {
  for (const QChar c : text) {
    switch (c.direction()) {
      case QChar::DirL: return true;
      case QChar::DirR:
      case QChar::DirAL: return false;
      default: break;
    }
  }
  return false;
}

}  // namespace

void RightToLeftLabel::paintEvent(QPaintEvent* event) {
  const QString shown = text();
  if (layoutDirection() != Qt::RightToLeft || textFormat() == Qt::RichText || Qt::mightBeRichText(shown) ||
      !startsLeftToRight(shown)) {
    QLabel::paintEvent(event);  // a Hebrew or number text, or a picture: the label's own way
    return;
  }
  QPainter p(this);
  drawFrame(&p);
  QRect r = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
  const Qt::Alignment align = QStyle::visualAlignment(Qt::RightToLeft, alignment());
  // The label's own indent: half an "x" beside a frame unless one is set.
  const int in =
      indent() >= 0 ? indent() : (frameWidth() > 0 ? fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2 : 0);
  if (in > 0) {
    if (align & Qt::AlignLeft) r.setLeft(r.left() + in);
    if (align & Qt::AlignRight) r.setRight(r.right() - in);
    if (align & Qt::AlignTop) r.setTop(r.top() + in);
    if (align & Qt::AlignBottom) r.setBottom(r.bottom() - in);
  }
  int flags = int(align) | Qt::TextForceRightToLeft;
  if (wordWrap()) flags |= Qt::TextWordWrap;
  style()->drawItemText(&p, r, flags, palette(), isEnabled(), shown, foregroundRole());
}

}  // namespace tarvex
