/*
 * Decides how one line of report text fits its frame and then draws it. fitText measures through
 * the Advance it is given. A text that is too wide is cut at its end, or, when parseNumberText
 * reads it as a number, rounded by roundedText to fewer decimals. The result is then squeezed
 * sideways. drawFittedText measures in the painter's font, picks the reading direction and applies
 * the squeeze as a horizontal scale of the painter.
 */
#include "shell/report/TextFit.h"

#include <QFontMetricsF>
#include <QLocale>
#include <QPainter>
#include <algorithm>

namespace tarvex::report {

namespace {

bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// Both '.' and ',' count as a point in any locale, besides the locale's own mark, so "3,5" is a
// number everywhere.
bool isPoint(QChar c) { return c == u'.' || c == u',' || QLocale().decimalPoint() == QString(c); }

// The longest beginning of the text no wider than width; the whole text when it fits.
QString beginningThatFits(const QString& text, double width, const Advance& advance) {
  qsizetype n = text.size();
  // Cuts one character at a time and measures again, so a long text may cost one measurement per
  // character; the result is empty when not even the first character fits.
  while (n > 0 && advance(text.left(n)) > width) {
    --n;
    if (n > 0 && text.at(n - 1).isHighSurrogate()) --n;  // never half a character
  }
  return text.left(n);
}

// Adds one at the last digit of a digit string, carrying leftwards; "99" gives "100".
QString plusOne(QString digits) {
  // Each 9 passed becomes 0. Only when every digit was 9 does the loop end and a leading 1
  // lengthen the string, which is how roundedText grows the whole part.
  for (qsizetype i = digits.size() - 1; i >= 0; --i) {
    if (digits[i] != u'9') {
      digits[i] = QChar(digits[i].unicode() + 1);
      return digits;
    }
    digits[i] = u'0';
  }
  return QStringLiteral("1") + digits;
}

}  // namespace

bool readsRightToLeft(const QString& text) {
  for (const QChar c : text) {
    const QChar::Direction d = c.direction();
    if (d == QChar::DirR || d == QChar::DirAL) return true;
  }
  return false;
}

std::optional<NumberText> parseNumberText(const QString& text) {
  NumberText n;
  qsizetype i = 0;
  const auto run = [&] {
    const qsizetype from = i;
    while (i < text.size() && isDigit(text[i])) ++i;
    return text.mid(from, i - from);
  };
  if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) n.sign = text[i++];
  n.whole = run();
  if (n.whole.isEmpty()) return std::nullopt;
  n.point = QStringLiteral(".");
  if (i < text.size() && isPoint(text[i])) {
    n.point = text[i++];
    n.digits = run();
    if (n.digits.isEmpty()) return std::nullopt;
  }
  if (i < text.size() && (text[i] == u'e' || text[i] == u'E')) {
    ++i;
    const bool down = i < text.size() && text[i] == u'-';
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) ++i;
    const QString power = run();
    if (power.isEmpty() || power.size() > 3) return std::nullopt;
    // The point moved by the exponent.
    const QString all = n.whole + n.digits;
    // at is where the point lands in all, counted from its left. For "1.5e-3", all is "15" and at
    // is 1-3 = -2, which gives whole "0" and digits "0015". For "1.5e2", at is 3, past the end, so
    // whole is "150" with no digits.
    const qsizetype at = n.whole.size() + (down ? -power.toInt() : power.toInt());
    if (at <= 0) {
      n.whole = QStringLiteral("0");
      n.digits = QString(-at, u'0') + all;
    } else if (at >= all.size()) {
      n.whole = all + QString(at - all.size(), u'0');
      n.digits.clear();
    } else {
      n.whole = all.left(at);
      n.digits = all.mid(at);
    }
    while (n.whole.size() > 1 && n.whole.front() == u'0') n.whole.remove(0, 1);
  }
  // Anything left over, such as a unit or a space, means the text is not a number.
  if (i != text.size()) return std::nullopt;
  return n;
}

QString roundedText(const NumberText& number, int decimals) {
  decimals = std::max(decimals, 0);
  QString whole = number.whole;
  QString digits = number.digits;
  if (digits.size() <= decimals) return number.sign + whole + (digits.isEmpty() ? QString() : number.point + digits);
  // Only the first dropped digit decides; the sign is kept apart, so a 5 rounds away from zero.
  const bool up = digits[decimals] >= u'5';
  digits.truncate(decimals);
  if (up) {
    // Whole and kept digits are bumped as one string so that a carry crosses the point. 9.96 at 1
    // bumps "99" to "100", which splits into whole "10" and digits "0"; the loop below then drops
    // that zero, giving "10".
    const QString bumped = plusOne(whole + digits);
    whole = bumped.left(bumped.size() - decimals);
    digits = bumped.right(decimals);
  }
  while (!digits.isEmpty() && digits.back() == u'0') digits.chop(1);
  const bool zero = std::all_of(whole.begin(), whole.end(), [](QChar c) { return c == u'0'; }) && digits.isEmpty();
  return (zero ? QString() : number.sign) + whole + (digits.isEmpty() ? QString() : number.point + digits);
}

Fitted fitText(const QString& text, double room, const Advance& advance) {
  const double full = advance(text);
  if (room <= 0 || full <= room) return {text, 1};
  const auto narrowed = [&](const QString& kept) {
    const double width = advance(kept);
    return Fitted{kept, width > room ? room / width : 1};
  };
  if (const auto number = parseNumberText(text)) {
    const int least = int(std::min<qsizetype>(2, number->digits.size()));
    // Tries the most decimals first. With room 40 and "15.2666" measuring 50, the first try keeps
    // the text whole, since 50 × 0.8 ≤ 40, and it is drawn at scale 0.8.
    for (int decimals = int(number->digits.size()); decimals > least; --decimals) {
      const QString kept = roundedText(*number, decimals);
      if (advance(kept) * kNarrowest <= room) return narrowed(kept);
    }
    return narrowed(roundedText(*number, least));
  }
  // Plain text is cut to the width it may have at kNarrowest, so its scale never falls below
  // kNarrowest.
  return narrowed(beginningThatFits(text, room / kNarrowest, advance));
}

void drawFittedText(QPainter& p, const QRectF& frame, Qt::Alignment horizontal, const QString& text) {
  const QFontMetricsF metrics(p.font(), p.device());
  const bool rtl = readsRightToLeft(text);
  const int flags = Qt::AlignVCenter | Qt::AlignAbsolute | Qt::TextDontClip | Qt::TextSingleLine |
                    (rtl ? Qt::TextForceRightToLeft : Qt::TextForceLeftToRight);
  const Fitted fitted =
      fitText(text, frame.width(), [&metrics](const QString& s) { return metrics.horizontalAdvance(s); });
  if (fitted.scale >= 1) {
    p.drawText(frame, flags | int(horizontal), fitted.text);
    return;
  }
  // Narrowed, the text fills the frame from edge to edge.
  const double advance = metrics.horizontalAdvance(fitted.text);
  p.save();
  // The frame's left edge becomes the origin, so the scale shrinks the text toward it. The text is
  // laid out at its own width, and scaled by room over that width it ends on the frame's right
  // edge.
  p.translate(frame.left(), 0);
  p.scale(fitted.scale, 1);
  p.drawText(QRectF(0, frame.top(), advance, frame.height()), flags | Qt::AlignLeft, fitted.text);
  p.restore();
}

}  // namespace tarvex::report
