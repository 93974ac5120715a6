// Fitting one line of text into its frame so that it stays legible: which way
// it reads, and how much of it is kept when even narrowed it is too wide.
#pragma once

#include <QString>
#include <Qt>

class QFontMetricsF;
class QPainter;
class QRectF;

namespace tarvex::report {

// A text is narrowed to no less than this share of its width; below that a
// cutter cannot read it.
inline constexpr double kNarrowest = 0.8;

// A text holding a right-to-left letter reads right to left as a paragraph,
// also when it begins with a Latin letter or a digit ("AL 4500 הזזה"); any
// other text (a number, a date) reads left to right.
bool readsRightToLeft(const QString& text);

// The longest beginning of the text, in reading order, no wider than width;
// the whole text when it fits.
QString beginningThatFits(const QString& text, double width, const QFontMetricsF& metrics);

// Draws one line in the painter's font, vertically centred in frame and placed
// by horizontal (left, right or centre, as on the page). A text wider than the
// frame is narrowed, at most to kNarrowest, and then cut keeping its beginning:
// at the frame's left edge when it reads left to right, at its right edge when
// it reads right to left.
void drawFittedText(QPainter& p, const QRectF& frame, Qt::Alignment horizontal, const QString& text);

}  // namespace tarvex::report
