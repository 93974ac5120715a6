// Each window exists at most once: created (its load step running) when code
// first refers to it, forgotten when it is unloaded.
#pragma once

#include <QDialog>
#include <QPointer>
#include <QWidget>
#include <type_traits>
#include <typeindex>

#include "shell/MainFrame.h"

namespace tarvex {

namespace detail {
QWidget* findWindow(std::type_index type);
void registerWindow(std::type_index type, QWidget* w);
}  // namespace detail

// The window of type W, created on first reference. A dialog belongs to the
// main window: a dialog of a dialog would go when that one closes.
template <class W>
W* window() {
  if (auto* w = detail::findWindow(typeid(W))) return static_cast<W*>(w);
  W* w = nullptr;
  if constexpr (std::is_base_of_v<QDialog, W>)
    w = new W(dialogParent());
  else
    w = new W();
  detail::registerWindow(typeid(W), w);
  return w;
}

// The window of type W if it is loaded, else nullptr.
template <class W>
W* loadedWindow() {
  return static_cast<W*>(detail::findWindow(typeid(W)));
}

// A fixed dialog (the search dialog, the series picker, the line preview, a
// message box): a title bar with its close box, no minimize or maximize box.
inline constexpr Qt::WindowFlags kFixedDialogFlags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                                     Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                                                     Qt::MSWindowsFixedSizeDialogHint;

// Shows w as a maximized child of the main window's MDI area, in front.
// Without a main window (some tests) it is shown as a top-level window.
void showChild(QWidget* w);

// Unloads a window: closes it (and its MDI frame) and deletes it.
void unloadWindow(QWidget* w);

// Every loaded window, for the end of the program.
void unloadAllWindows();

}  // namespace tarvex
