#include "shell/WholeText.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QStyleOptionFrame>
#include <QStylePainter>
#include <QToolTip>

namespace tarvex {

namespace {

// The text the tip shows for a right-to-left control; other tips keep their own painting.
const char* const kRightToLeftText = "tarvexRightToLeftText";

// Paints the tip's text as a right-to-left paragraph, on the tip's own panel;
// the tip's plain label would take the direction of the first letter.
class RightToLeftTip : public QObject {
 public:
  using QObject::QObject;

  bool eventFilter(QObject* watched, QEvent* e) override {
    auto* tip = qobject_cast<QLabel*>(watched);
    if (e->type() != QEvent::Paint || !tip || tip->text() != tip->property(kRightToLeftText).toString()) return false;
    QStylePainter p(tip);
    QStyleOptionFrame panel;
    panel.initFrom(tip);
    p.drawPrimitive(QStyle::PE_PanelTipLabel, panel);
    const int m = tip->margin();
    const QRect r = tip->contentsRect().adjusted(m, m, -m, -m);
    p.drawItemText(r, int(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter) | Qt::TextForceRightToLeft,
                   tip->palette(), true, tip->text(), tip->foregroundRole());
    return true;
  }
};

QLabel* shownTip() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == QLatin1String("qtooltip_label") && w->isVisible()) return qobject_cast<QLabel*>(w);
  return nullptr;
}

}  // namespace

void showWholeText(const QPoint& globalPos, const QString& text, QWidget* w, const QRect& rect) {
  QToolTip::showText(globalPos, text, w, rect);
  QLabel* tip = shownTip();
  if (!tip) return;
  if (!tip->property("tarvexTipFilter").toBool()) {
    tip->installEventFilter(new RightToLeftTip(tip));
    tip->setProperty("tarvexTipFilter", true);
  }
  tip->setProperty(kRightToLeftText, w->layoutDirection() == Qt::RightToLeft ? text : QString());
  tip->update();
}

}  // namespace tarvex
