// Driving the running program as the benchmarks do: its main window, toolbar items,
// windows unloaded between runs.
#pragma once

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <stdexcept>
#include <string>

#include "shell/Program.h"
#include "shell/Windows.h"

namespace tarvex::bench {

inline void settle() { QCoreApplication::processEvents(); }

// The program's main window while it is shown.
inline QMainWindow* mainWindow() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == QLatin1String("MDITarv") && w->isVisible()) return qobject_cast<QMainWindow*>(w);
  return nullptr;
}

inline void endProgramNow() {
  endProgram();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Triggers the toolbar item with that tag.
inline void press(QMainWindow* program, const char* tag) {
  for (QAction* a : program->findChildren<QAction*>())
    if (a->data().toString() == QLatin1String(tag)) return a->trigger();
  throw std::runtime_error(std::string("no toolbar item ") + tag);
}

template <class W>
void unload() {
  if (W* w = loadedWindow<W>()) unloadWindow(w);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace tarvex::bench
