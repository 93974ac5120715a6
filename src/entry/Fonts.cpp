/*
 * Maps the Windows family names the windows ask for onto installed fonts through Qt's substitution
 * table, hands out fonts by family and size, and sets the point size and black text of labels and
 * grids. The file-wide flag lets programFont install the substitutions on its first call;
 * installFontSubstitutions can also be called directly beforehand.
 */
#include "entry/Fonts.h"

#include <QAbstractItemView>
#include <QLabel>
#include <QPalette>
#include <QStringList>
#include <QWidget>

namespace tarvex {

namespace {

bool gSubstitutionsInstalled = false;

void setPointSize(QWidget* w, int points) {
  QFont f = w->font();
  f.setPointSize(points);
  w->setFont(f);
}

void setTextBlack(QWidget* w) {
  QPalette p = w->palette();
  p.setColor(QPalette::Text, Qt::black);
  p.setColor(QPalette::WindowText, Qt::black);
  w->setPalette(p);
}

bool insideGrid(const QWidget* label, const QWidget* top) {
  for (const QWidget* w = label->parentWidget(); w && w != top; w = w->parentWidget()) {
    // A label with a DBGrid anywhere between it and the window belongs to the grid. The walk stops
    // at top, so a grid that holds the whole window does not exempt its labels.
    if (w->inherits("tarvex::DBGrid")) return true;
  }
  return false;
}

}  // namespace

void installFontSubstitutions() {
  const QStringList sans = {QStringLiteral("Liberation Sans"), QStringLiteral("Nachlieli CLM"),
                            QStringLiteral("DejaVu Sans")};
  const QStringList serif = {QStringLiteral("David CLM"), QStringLiteral("Frank Ruehl CLM"),
                             QStringLiteral("Liberation Serif")};
  for (const QString& family : {QStringLiteral("Arial"), QStringLiteral("MS Sans Serif")}) {
    // Removing the family's old list first keeps a second call from adding the same fallbacks
    // again.
    QFont::removeSubstitutions(family);
    QFont::insertSubstitutions(family, sans);
  }
  QFont::removeSubstitutions(QStringLiteral("David"));
  QFont::insertSubstitutions(QStringLiteral("David"), serif);
  gSubstitutionsInstalled = true;
}

QFont programFont(const QString& family, double points, bool bold) {
  if (!gSubstitutionsInstalled) installFontSubstitutions();
  QFont f(family);
  f.setPointSizeF(points);
  f.setBold(bold);
  return f;
}

void SetLabelsFontSize(QWidget* frm) {
  for (QLabel* label : frm->findChildren<QLabel*>()) {
    if (!insideGrid(label, frm)) setPointSize(label, 13);
  }
}

void SetGridFont(QWidget* grid) {
  // The grid widget itself gets the size and colour, then each item view inside it.
  setPointSize(grid, 11);
  setTextBlack(grid);
  // A view that was given a font or colours of its own would not inherit them.
  for (QAbstractItemView* view : grid->findChildren<QAbstractItemView*>()) {
    setPointSize(view, 11);
    setTextBlack(view);
  }
}

}  // namespace tarvex
