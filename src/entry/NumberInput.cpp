#include "entry/NumberInput.h"

#include <QEvent>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>

#include "entry/KeyMoves.h"
#include "entry/NumberText.h"

namespace tarvex {

namespace {

// Focus-out for a context menu is not leaving the box.
bool leavesBox(const QEvent* e) { return static_cast<const QFocusEvent*>(e)->reason() != Qt::PopupFocusReason; }

bool isTabKey(const QKeyEvent* e) { return e->key() == Qt::Key_Tab || e->key() == Qt::Key_Backtab; }

// A click into a box selects its whole text, also in a box that has the focus
// already: the press would put the caret where it landed, and what is typed
// next would be added to the old text, refused by the length limit (a sign
// box keeps its "-", a number box loses its last digits).
class SelectsAllOnClick : public QObject {
 protected:
  using QObject::QObject;

  // True when the event is part of a left click, which the box does not see.
  bool clickSelectsAll(QLineEdit* box, QEvent* e) {
    switch (e->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick:
        if (static_cast<QMouseEvent*>(e)->button() != Qt::LeftButton) return false;
        pressSwallowed_ = true;
        SelectAllText(box);
        return true;
      case QEvent::MouseMove: return pressSwallowed_;  // a drag after that click would unselect
      case QEvent::MouseButtonRelease:
        if (!pressSwallowed_) return false;
        pressSwallowed_ = false;
        return true;
      case QEvent::FocusOut: pressSwallowed_ = false; return false;
      default: return false;
    }
  }

 private:
  bool pressSwallowed_ = false;
};

class NumberBoxBehaviour : public SelectsAllOnClick {
 public:
  NumberBoxBehaviour(QLineEdit* box, int index, EntryKind kind) : SelectsAllOnClick(box), index_(index), kind_(kind) {}

  bool eventFilter(QObject* watched, QEvent* e) override {
    auto* box = static_cast<QLineEdit*>(watched);
    if (clickSelectsAll(box, e)) return true;
    switch (e->type()) {
      case QEvent::FocusIn:
        if (kind_ == EntryKind::OrderWindow) SelectAllText(box);
        break;
      case QEvent::KeyPress: return MoveFocusByKey(box, classicKeyCode(static_cast<QKeyEvent*>(e)));
      case QEvent::FocusOut:
        if (leavesBox(e)) {
          const QString text = numberBoxTextOnLeaving(box->text(), index_, kind_);
          if (text != box->text()) box->setText(text);
        }
        break;
      default: break;
    }
    return false;
  }

 private:
  int index_;
  EntryKind kind_;
};

class SignBoxBehaviour : public SelectsAllOnClick {
 public:
  explicit SignBoxBehaviour(QLineEdit* box) : SelectsAllOnClick(box) {}

  bool eventFilter(QObject* watched, QEvent* e) override {
    auto* box = static_cast<QLineEdit*>(watched);
    if (clickSelectsAll(box, e)) return true;
    if (e->type() == QEvent::KeyPress) {
      const auto* key = static_cast<QKeyEvent*>(e);
      if (isTabKey(key)) return false;  // Tab is the window's, not the box's
      return !SignKeyFilter(box, classicKeyCode(key), classicShift(key));
    }
    if (e->type() == QEvent::FocusOut && leavesBox(e) && box->text().isEmpty()) box->setText(QStringLiteral("+"));
    return false;
  }
};

QLineEdit* numberBox(int index, int maxLength, const QString& text, QWidget* parent) {
  auto* box = new QLineEdit(text, parent);
  box->setObjectName(QStringLiteral("TextNum_%1").arg(index));
  box->setMaxLength(maxLength);
  // Room for the longest text it takes, whatever the window's font.
  const int chars = box->fontMetrics().horizontalAdvance(QString(maxLength + 1, QLatin1Char('0')));
  box->setMinimumWidth(chars + 8);
  return box;
}

}  // namespace

QString numberBoxTextOnLeaving(const QString& text, int index, EntryKind kind) {
  const bool hundredths = index % 2 != 0;
  if (text.isEmpty()) return hundredths ? QStringLiteral("00") : QStringLiteral("0");
  if (kind == EntryKind::OrderWindow && hundredths && text.length() == 1) return text + QLatin1Char('0');
  return text;
}

void attachNumberBox(QLineEdit* box, int index, EntryKind kind) {
  box->installEventFilter(new NumberBoxBehaviour(box, index, kind));
}

void attachSignBox(QLineEdit* box) { box->installEventFilter(new SignBoxBehaviour(box)); }

QLineEdit* createSignBox(int index, QWidget* parent) {
  auto* box = new QLineEdit(QStringLiteral("-"), parent);
  box->setObjectName(QStringLiteral("TextSign_%1").arg(index));
  box->setMaxLength(1);
  box->setAlignment(Qt::AlignCenter);
  attachSignBox(box);
  return box;
}

NumberInput::NumberInput(const QString& pictureName, int wholeIndex, EntryKind kind, const QString& wholeText,
                         const QString& hundredthsText, QWidget* parent)
    : QFrame(parent) {
  setObjectName(pictureName);
  // A number reads left to right even in a right-to-left window: whole part, ".", hundredths.
  setLayoutDirection(Qt::LeftToRight);

  whole_ = numberBox(wholeIndex, 3, wholeText, this);
  whole_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  point_ = new QLabel(QStringLiteral("."), this);
  hundredths_ = numberBox(wholeIndex + 1, 2, hundredthsText, this);
  hundredths_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(2, 2, 2, 2);
  row->setSpacing(2);
  row->addWidget(whole_);
  row->addWidget(point_);
  row->addWidget(hundredths_);

  attachNumberBox(whole_, wholeIndex, kind);
  attachNumberBox(hundredths_, wholeIndex + 1, kind);
}

std::optional<double> NumberInput::value() const {
  return twoBoxValue(whole_->text().toStdString(), hundredths_->text().toStdString());
}

void NumberInput::setTexts(const QString& whole, const QString& hundredths) {
  whole_->setText(whole);
  hundredths_->setText(hundredths);
}

}  // namespace tarvex
