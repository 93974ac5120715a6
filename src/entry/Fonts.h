// The program's fonts: the Windows font names its windows ask for mapped to
// installed fonts that carry Hebrew, and the sizes of labels and grids.
#pragma once

#include <QFont>
#include <QString>

class QWidget;

namespace tarvex {

// Maps "David" to "David CLM", and "Arial" and "MS Sans Serif" to Liberation
// Sans, then Nachlieli CLM, then DejaVu Sans. Safe to call more than once.
void installFontSubstitutions();

// A font of the program: family as the windows name it ("David", "Arial",
// "MS Sans Serif"), size in points. Installs the substitutions if not yet done.
QFont programFont(const QString& family, double points, bool bold = false);

// Every label of the window, at any depth, gets 13 points (family and weight
// kept). Labels that a grid uses for its own caption are the grid's business
// and are left alone.
void SetLabelsFontSize(QWidget* frm);

// A record grid's cells: 11 points, black text. Works on any widget; the item
// views inside it get the same font and text colour.
void SetGridFont(QWidget* grid);

}  // namespace tarvex
