// The two-box number input: a frame holding the whole-part box, a "." and the
// hundredths box, with the entering, key and leaving behaviour of the window
// kind it serves; and the sign box that stands before an amount in the series
// editor.
#pragma once

#include <QFrame>
#include <QString>
#include <optional>

class QLabel;
class QLineEdit;

namespace tarvex {

// What the number boxes do differs between the windows that use them.
enum class EntryKind {
  OrderWindow,   // text selected on entry; a single hundredths digit is padded ("5" -> "50")
  SeriesPicker,  // a single hundredths digit stays (it counts as hundredths)
  SeriesEditor,  // a single hundredths digit stays (it is joined as tenths)
};

// The text a number box is left with: an empty box gets "0" (even index, a
// whole part) or "00" (odd index, hundredths); in the order window a
// hundredths box holding exactly one character gets a "0" after it.
QString numberBoxTextOnLeaving(const QString& text, int index, EntryKind kind);

// Gives a number box of the window's TextNum array (index = its array index)
// the behaviour of its window kind: on focus-in SelectAllText (order window),
// on key down MoveFocusByKey (Enter, Down, Up swallowed), on leaving the rule
// of numberBoxTextOnLeaving. For boxes a window lays out itself; NumberInput
// calls it for its own two boxes.
void attachNumberBox(QLineEdit* box, int index, EntryKind kind);

// Gives a sign box its behaviour: on key down SignKeyFilter (refused keys are
// swallowed, so the text stays as it was; Tab still moves on), and a box left
// empty gets "+".
void attachSignBox(QLineEdit* box);

// A sign box "TextSign_<index>": one character, text "-", behaviour attached.
QLineEdit* createSignBox(int index, QWidget* parent = nullptr);

class NumberInput : public QFrame {
  Q_OBJECT
 public:
  // pictureName: the frame's objectName ("Picture1_0"); wholeIndex: the even
  // index of the whole-part box, so the boxes are "TextNum_<wholeIndex>" and
  // "TextNum_<wholeIndex + 1>".
  NumberInput(const QString& pictureName, int wholeIndex, EntryKind kind,
              const QString& wholeText = QStringLiteral("0"), const QString& hundredthsText = QStringLiteral("00"),
              QWidget* parent = nullptr);

  QLineEdit* wholeBox() const { return whole_; }
  QLineEdit* hundredthsBox() const { return hundredths_; }
  QLabel* pointLabel() const { return point_; }

  // whole + hundredths / 100, each read as a decimal number; nullopt when
  // either box holds something that is not a number.
  std::optional<double> value() const;

  void setTexts(const QString& whole, const QString& hundredths);

 private:
  QLineEdit* whole_;
  QLabel* point_;
  QLineEdit* hundredths_;
};

}  // namespace tarvex
