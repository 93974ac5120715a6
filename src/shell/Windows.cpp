#include "shell/Windows.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <map>

#include "shell/MainFrame.h"

namespace tarvex {

namespace {
std::map<std::type_index, QPointer<QWidget>>& registry() {
  static std::map<std::type_index, QPointer<QWidget>> r;
  return r;
}
}  // namespace

namespace detail {
QWidget* findWindow(std::type_index type) {
  auto it = registry().find(type);
  if (it == registry().end()) return nullptr;
  if (it->second.isNull()) {
    registry().erase(it);
    return nullptr;
  }
  return it->second.data();
}

void registerWindow(std::type_index type, QWidget* w) {
  w->setAttribute(Qt::WA_DeleteOnClose);
  registry()[type] = w;
}
}  // namespace detail

void showChild(QWidget* w) {
  QMdiArea* area = mdiArea();
  if (!area) {
    w->showMaximized();
    w->raise();
    w->activateWindow();
    return;
  }
  auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget());
  if (!sub) {
    sub = area->addSubWindow(w);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->setWindowIcon(w->windowIcon());
  }
  sub->showMaximized();
  area->setActiveSubWindow(sub);
  sub->raise();
  w->show();
}

void unloadWindow(QWidget* w) {
  if (!w) return;
  QPointer<QWidget> closing(w);
  if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget()))
    sub->close();
  else
    w->close();
  // A closed window is deleted later, when events run again; a reference before
  // then must load a new window rather than get the one that is going.
  if (closing && !closing->isVisible())
    std::erase_if(registry(), [&](const auto& entry) { return entry.second == closing; });
}

void unloadAllWindows() {
  auto copy = registry();
  for (auto& [type, w] : copy)
    if (w) unloadWindow(w.data());
  registry().clear();
}

}  // namespace tarvex
