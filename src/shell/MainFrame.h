// Where child windows go: the MDI area of the main window, if there is one.
#pragma once

class QMdiArea;
class QWidget;

namespace tarvex {

QMdiArea* mdiArea();
void setMdiArea(QMdiArea* area);

// The main window, the parent of every dialog, so the window manager keeps the
// dialogs with it (transient for it) rather than with no window. Null where
// there is none (some tests).
QWidget* dialogParent();

// The window a message box belongs to: the modal dialog or window in front
// when it is the main window or one of its dialogs, otherwise the main window.
// Null while the main window is not on screen (the start-up check).
QWidget* dialogOwner();

}  // namespace tarvex
