// Where child windows go: the MDI area of the main window, if there is one.
#pragma once

class QMdiArea;
class QWidget;

namespace tarvex {

QMdiArea* mdiArea();
void setMdiArea(QMdiArea* area);

// The window a new dialog or message box belongs to, so the window manager
// keeps it with the program's windows (transient for them) rather than with
// no window: the modal dialog or window in front when it is one of the main
// window's own, otherwise the main window. Null while the main window is not
// on screen (the start-up check) or where there is none (some tests).
QWidget* dialogOwner();

}  // namespace tarvex
