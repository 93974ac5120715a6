// Driving the whole program as a user does: start it on a folder, press its
// toolbar, pick a series, type an opening and add it, all through the windows'
// controls found by their names. Message boxes are answered by fixture::BoxWatcher.
#pragma once

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPointer>
#include <QProcess>
#include <QtTest>

#include "../shell/Fixture.h"
#include "shell/DataSource.h"
#include "shell/Program.h"

namespace driver {

// The main window, while it is shown.
inline QMainWindow* mainWindow() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == QLatin1String("MDITarv") && w->isVisible()) return qobject_cast<QMainWindow*>(w);
  return nullptr;
}

// A window of the program by its name: a child of the main window or a dialog.
inline QWidget* window(const QString& name) {
  for (QWidget* w : QApplication::allWidgets())
    if (w->objectName() == name && w->isVisible()) return w;
  return nullptr;
}

template <class T = QWidget>
T* control(QWidget* window, const QString& name) {
  return window ? window->findChild<T*>(name) : nullptr;
}

// Presses the toolbar button or drop-down item that carries this tag.
inline bool press(const QString& tag) {
  QMainWindow* main = mainWindow();
  if (!main) return false;
  for (QAction* a : main->findChildren<QAction*>())
    if (a->data().toString() == tag) {
      a->trigger();
      return true;
    }
  return false;
}

inline bool click(QWidget* window, const QString& name) {
  auto* b = control<QAbstractButton>(window, name);
  if (!b || !b->isEnabled()) return false;
  b->click();
  return true;
}

// "בחר סדרה" on the order window, then the series at `row` of the picker's list.
inline bool pickSeries(int row) {
  if (!click(window("FrOrder"), "CmdPicSerial")) return false;
  QWidget* picker = window("FormSelectSerial");
  auto* rows = control<tarvex::DataSource>(picker, "DataSerials");
  if (!rows) return false;
  rows->moveTo(row);
  return click(picker, "CmdPic");
}

// Types an opening into the order window's number boxes.
inline void typeOpening(const QString& width, const QString& height) {
  QWidget* order = window("FrOrder");
  const QString texts[] = {width, "00", height, "00"};
  for (int i = 0; i < 4; ++i)
    if (auto* box = control<QLineEdit>(order, QStringLiteral("TextNum_%1").arg(i))) box->setText(texts[i]);
}

// Ends the program if it still runs and lets its windows go.
inline void endAndClear() {
  if (!tarvex::programEnded()) tarvex::endProgram();
  fixture::deleteMainWindows();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Another station holding the file: "lock" against everyone, "write" against writers.
class Locker {
 public:
  Locker(const QString& how, const QString& dbPath) {
    process_.start(QStringLiteral(TARVEX_STATION), {how, dbPath});
    locked_ = process_.waitForReadyRead(10000) && process_.readAll().startsWith("locked");
  }
  ~Locker() { release(); }
  bool locked() const { return locked_; }
  void release() {
    if (process_.state() == QProcess::NotRunning) return;
    process_.kill();
    process_.waitForFinished(5000);
  }

 private:
  QProcess process_;
  bool locked_ = false;
};

}  // namespace driver
