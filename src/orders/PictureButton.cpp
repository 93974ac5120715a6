/*
 * Paints a push button with its picture centred above its caption, sized from the picture size and
 * font that createPictureButton sets.
 */
#include "orders/PictureButton.h"

#include <QStyleOptionButton>
#include <QStylePainter>
#include <algorithm>

#include "entry/Fonts.h"
#include "shell/CommandButton.h"

namespace tarvex {

PictureButton::PictureButton(const QString& name, const QString& caption, const QIcon& picture, QWidget* parent)
    : QPushButton(picture, caption, parent) {
  setObjectName(name);
  // Inside a dialog a push button would become its default and take every Enter.
  setAutoDefault(false);
}

// The wider of caption and picture plus 24, by picture height plus one text line plus 16: a
// 50-pixel caption over a 24-pixel picture gives width 74, which the factory's 76 minimum raises.
QSize PictureButton::sizeHint() const {
  const QFontMetrics fm(font());
  const int w = std::max(fm.horizontalAdvance(text()), iconSize().width()) + 24;
  const int h = iconSize().height() + fm.height() + 16;
  return {w, h};
}

void PictureButton::paintEvent(QPaintEvent*) {
  QStylePainter p(this);
  QStyleOptionButton option;
  initStyleOption(&option);
  // The style draws only the frame; picture and caption are placed below by hand.
  option.text.clear();
  option.icon = QIcon();
  p.drawControl(QStyle::CE_PushButton, option);
  const QRect r = rect().adjusted(4, 4, -4, -4);
  const int textHeight = fontMetrics().height();
  // Picture, 2-pixel gap and text line are centred as one block; max pins it to the top when it
  // cannot fit.
  const int top = r.top() + std::max(0, (r.height() - iconSize().height() - textHeight - 2) / 2);
  const QRect iconRect(r.left() + (r.width() - iconSize().width()) / 2, top, iconSize().width(), iconSize().height());
  icon().paint(&p, iconRect, Qt::AlignCenter, isEnabled() ? QIcon::Normal : QIcon::Disabled);
  const QRect textRect(r.left(), iconRect.bottom() + 2, r.width(), textHeight);
  p.drawItemText(textRect, Qt::AlignCenter, palette(), isEnabled(), text(), QPalette::ButtonText);
}

PictureButton* createPictureButton(const QString& name, const QString& caption, const QIcon& picture, QWidget* parent) {
  auto* b = new PictureButton(name, caption, picture, parent);
  b->setIconSize(QSize(24, 24));
  b->setFocusPolicy(Qt::StrongFocus);
  b->setFont(programFont(QStringLiteral("Arial"), 9.75, true));
  b->setMinimumSize(76, 52);
  pressOnEnter(b);
  return b;
}

}  // namespace tarvex
