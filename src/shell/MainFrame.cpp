#include "shell/MainFrame.h"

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

}  // namespace tarvex
