// Fitting one line of text into its frame so that it stays legible: which way
// it reads, and how much of it is kept when even narrowed it is too wide.
#pragma once

#include <QString>
#include <Qt>
#include <functional>
#include <optional>

class QPainter;
class QRectF;

namespace tarvex::report {

// A text is narrowed to no less than this share of its width; below that a
// cutter cannot read it. The hundredths of a number go below it if they must.
inline constexpr double kNarrowest = 0.8;

// A text holding a right-to-left letter reads right to left as a paragraph,
// also when it begins with a Latin letter or a digit ("AL 4500 הזזה"); any
// other text (a number, a date) reads left to right.
bool readsRightToLeft(const QString& text);

// The width of a text in the font it is printed in.
using Advance = std::function<double(const QString&)>;

// A decimal number written as text: an optional sign, digits, and an optional
// point ("." or the locale's) with digits; an exponent ("1e-05") is written out.
struct NumberText {
  QString sign;    // "", "-" or "+"
  QString whole;   // digits, at least one
  QString point;   // as written; "." when the text has none
  QString digits;  // after the point, as many as the number has
};
std::optional<NumberText> parseNumberText(const QString& text);

// The number rounded (half away from zero) at `decimals` places after its
// point, the zeros that then end its decimals dropped: 15.2666 at 3 gives
// "15.267", 1.2999 at 2 gives "1.3", -0.001 at 2 gives "0". A number with no
// more decimals than that is written as it is ("120.50" stays).
QString roundedText(const NumberText& number, int decimals);

// What is printed of a text in a frame `room` wide and how much it is
// narrowed (1 = not at all). A text that fits is printed whole. A number keeps
// every digit down to its hundredths, narrowed below kNarrowest when they need
// it; of the digits beyond, as many as fit at kNarrowest are kept and the
// number is rounded at the last one. Any other text is narrowed at most to
// kNarrowest and keeps its beginning.
struct Fitted {
  QString text;
  double scale = 1;
};
Fitted fitText(const QString& text, double room, const Advance& advance);

// Draws one line in the painter's font, vertically centred in frame and placed
// by horizontal (left, right or centre, as on the page), fitted as fitText
// says. A narrowed text fills the frame.
void drawFittedText(QPainter& p, const QRectF& frame, Qt::Alignment horizontal, const QString& text);

}  // namespace tarvex::report
