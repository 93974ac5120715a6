// What the catalogue and search tests share: a fresh database that
// OpenMyDataBase opens, and answering the modal message boxes.
#pragma once

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QtTest>
#include <memory>

#include "../store/TestDb.h"
#include "shell/Program.h"
#include "shell/Windows.h"
#include "store/Access.h"
#include "store/Globals.h"
#include "support/FindControl.h"

namespace testkit {

// A new empty database (db/schema.sql) that OpenMyDataBase opens.
class FreshDatabase : public tarvex::test::TestDb {
 public:
  FreshDatabase() { tarvex::globals().DbPath = path(); }
};

// The boxes met while a step ran: each answered with the given button.
struct Boxes {
  QStringList texts, titles;
  int count() const { return texts.size(); }
};

// Answers every message box that shows up while it lives with `button`,
// recording its text and title.
class BoxAnswerer : public QObject {
 public:
  explicit BoxAnswerer(QMessageBox::StandardButton button) : button_(button) {
    timer_.setInterval(10);
    connect(&timer_, &QTimer::timeout, this, [this] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box || box->property("answered").toBool()) return;
      box->setProperty("answered", true);
      seen.texts << box->text();
      seen.titles << box->windowTitle();
      QAbstractButton* b = box->button(button_);
      if (!b) b = box->buttons().value(0);
      QTimer::singleShot(0, b, &QAbstractButton::click);
    });
    timer_.start();
  }
  Boxes seen;

 private:
  QMessageBox::StandardButton button_;
  QTimer timer_;
};

// Shows the window (a child of the main window when there is one) and makes it active.
template <class W>
W* openWindow() {
  W* w = tarvex::window<W>();
  tarvex::showChild(w);
  QApplication::setActiveWindow(w->window());
  if (!QTest::qWaitForWindowActive(w->window())) qWarning("window not active");
  return w;
}

// The program's main window for one test, started on the test's database
// folder; deleted at the end unless the program's end has already closed it.
class MainWindow {
 public:
  explicit MainWindow(const FreshDatabase& db) : w_(tarvex::startProgram(QString::fromStdString(db.dir()))) {}
  ~MainWindow() { delete w_.data(); }
  QWidget* get() const { return w_.data(); }

 private:
  QPointer<QWidget> w_;
};

// Lets deferred deletes and queued events run.
inline void settle() {
  for (int i = 0; i < 3; ++i) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
  }
}

// After a test: every window unloaded and gone, then its database.
inline void closeAll(std::unique_ptr<FreshDatabase>& db) {
  tarvex::unloadAllWindows();
  settle();
  db.reset();
}

}  // namespace testkit
