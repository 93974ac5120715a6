// The whole of a text that a control shows cut, in a tip while it is hovered.
// In a right-to-left window the tip reads right to left as a paragraph, as the
// control reads, also when the text starts with a Latin letter.
#pragma once

#include <QPoint>
#include <QRect>
#include <QString>

class QWidget;

namespace tarvex {

// Shows text at globalPos for the part rect of w (the tip goes when the mouse leaves it).
void showWholeText(const QPoint& globalPos, const QString& text, QWidget* w, const QRect& rect);

}  // namespace tarvex
