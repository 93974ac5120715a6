#include "shell/MainFrame.h"

#include <QApplication>
#include <QMdiArea>
#include <QPointer>

namespace tarvex {

namespace {
QPointer<QMdiArea>& current() {
  static QPointer<QMdiArea> area;
  return area;
}
}  // namespace

QMdiArea* mdiArea() { return current().data(); }
void setMdiArea(QMdiArea* area) { current() = area; }

QWidget* dialogParent() { return current() ? current()->window() : nullptr; }

QWidget* dialogOwner() {
  QWidget* main = dialogParent();
  if (!main || !main->isVisible()) return nullptr;
  QWidget* front = QApplication::activeModalWidget();
  if (!front) front = QApplication::activeWindow();
  // One of the main window's dialogs stands in front: the new one goes over it.
  for (QWidget* w = front; w; w = w->parentWidget())
    if (w == main) return front;
  return main;
}

}  // namespace tarvex
