/*
 * Paints a label's plain one-line text as a right-to-left paragraph even when it starts with a
 * Latin letter, and cuts an over-wide text with "…". plainText and textRect decide whether this
 * painting applies and where the text lies; textIsCut combines them. paintEvent and the tooltip
 * handling in event both ask textIsCut, so the cut painting and the whole-text tip always agree.
 */
#include "shell/RightToLeftLabel.h"

#include <QHelpEvent>
#include <QPainter>
#include <QStyle>
#include <QToolTip>

#include "shell/WholeText.h"

namespace tarvex {

namespace {

// The first letter with a direction of its own is a left-to-right one (Latin).
bool startsLeftToRight(const QString& text) {
  // Digits, spaces and marks have no strong direction and are skipped, so "4500 רחוב" returns
  // false at its first Hebrew letter.
  for (const QChar c : text) {
    switch (c.direction()) {
      case QChar::DirL: return true;
      case QChar::DirR:
      case QChar::DirAL: return false;
      default: break;
    }
  }
  // A text of only digits or punctuation counts as not left-to-right and keeps the label's own
  // painting.
  return false;
}

}  // namespace

bool RightToLeftLabel::plainText() const {
  return textFormat() != Qt::RichText && !Qt::mightBeRichText(text()) && !wordWrap() && !text().contains(u'\n');
}

QRect RightToLeftLabel::textRect() const {
  QRect r = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
  // Turns a leading or trailing alignment into an absolute left or right for a right-to-left
  // label.
  const Qt::Alignment align = QStyle::visualAlignment(Qt::RightToLeft, alignment());
  // The label's own indent: half an "x" beside a frame unless one is set.
  const int in =
      indent() >= 0 ? indent() : (frameWidth() > 0 ? fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2 : 0);
  // The indent is taken only from the sides the text is aligned to, e.g. a right-aligned text
  // loses it at the right edge.
  if (in > 0) {
    if (align & Qt::AlignLeft) r.setLeft(r.left() + in);
    if (align & Qt::AlignRight) r.setRight(r.right() - in);
    if (align & Qt::AlignTop) r.setTop(r.top() + in);
    if (align & Qt::AlignBottom) r.setBottom(r.bottom() - in);
  }
  return r;
}

bool RightToLeftLabel::textIsCut() const {
  return plainText() && fontMetrics().horizontalAdvance(text()) > textRect().width();
}

bool RightToLeftLabel::event(QEvent* e) {
  // Only a label with no tip of its own gets the whole-text tip.
  if (e->type() == QEvent::ToolTip && toolTip().isEmpty()) {
    auto* help = static_cast<QHelpEvent*>(e);
    if (textIsCut()) {
      showWholeText(help->globalPos(), text(), this, rect());
    } else {
      QToolTip::hideText();
      e->ignore();
    }
    return true;
  }
  return QLabel::event(e);
}

void RightToLeftLabel::paintEvent(QPaintEvent* event) {
  const QString shown = text();
  const bool cut = textIsCut();
  if (layoutDirection() != Qt::RightToLeft || !plainText() || (!startsLeftToRight(shown) && !cut)) {
    QLabel::paintEvent(event);  // a Hebrew or number text that fits, or a picture: the label's own way
    return;
  }
  QPainter p(this);
  drawFrame(&p);
  const QRect r = textRect();
  int flags = int(QStyle::visualAlignment(Qt::RightToLeft, alignment())) | Qt::TextForceRightToLeft;
  // The text's start stays at the right edge and its end carries the "…", whatever the alignment
  // set.
  if (cut) flags = (flags & ~int(Qt::AlignHorizontal_Mask)) | Qt::AlignRight | Qt::AlignAbsolute;
  const QString painted = cut ? fontMetrics().elidedText(shown, Qt::ElideRight, r.width()) : shown;
  style()->drawItemText(&p, r, flags, palette(), isEnabled(), painted, foregroundRole());
}

}  // namespace tarvex
