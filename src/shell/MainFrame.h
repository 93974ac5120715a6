// Where child windows go: the MDI area of the main window, if there is one.
#pragma once

class QMdiArea;

namespace tarvex {

QMdiArea* mdiArea();
void setMdiArea(QMdiArea* area);

}  // namespace tarvex
