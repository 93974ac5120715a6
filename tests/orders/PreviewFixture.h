// Shared set-up of the series picker and line preview tests: a fresh database
// from the schema with one open order, the order window on it, and a catcher
// that answers the next message box.
#pragma once

#include <sqlite3.h>

#include <QApplication>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <fstream>
#include <sstream>

#include "orders/FrOrder.h"
#include "orders/LineCalc.h"
#include "shell/Windows.h"
#include "store/Engine.h"
#include "store/Globals.h"

namespace fixture {

// A fresh database made from the schema, with order 1 open; DbPath points at it.
inline void makeDatabase(const QTemporaryDir& dir) {
  const std::string path = dir.filePath(QStringLiteral("Aluminium.mdb")).toStdString();
  std::ifstream in(TARVEX_SCHEMA);
  std::stringstream schema;
  schema << in.rdbuf();
  sqlite3* db = nullptr;
  QVERIFY(sqlite3_open(path.c_str(), &db) == SQLITE_OK);
  char* error = nullptr;
  const std::string script = "BEGIN;\n" + schema.str() + "\nCOMMIT;";
  const int rc = sqlite3_exec(db, script.c_str(), nullptr, nullptr, &error);
  const QString message = error ? QString::fromUtf8(error) : QString();
  sqlite3_free(error);
  sqlite3_close(db);
  QVERIFY2(rc == SQLITE_OK, qPrintable(message));

  tarvex::globals() = tarvex::Globals{};
  tarvex::globals().DbPath = path;
  tarvex::globals().CurOrderNum = 1;
  tarvex::orders::lineCalc() = tarvex::orders::LineCalc{};
  auto h = tarvex::store::Database::open(path);
  h->execute("INSERT INTO Orders (Number, Order_Date, Open_Close) VALUES (1, ?, 0)",
             {tarvex::store::Value(tarvex::store::Date::today())});
}

// Runs a statement on the test's database.
inline void sql(const std::string& statement, const std::vector<tarvex::store::Value>& params = {}) {
  tarvex::store::Database::open(tarvex::globals().DbPath)->execute(statement, params);
}

// The order window, loaded on order 1 and shown.
inline tarvex::FrOrder* openOrderWindow() {
  tarvex::FrOrder* order = tarvex::window<tarvex::FrOrder>();
  tarvex::showChild(order);
  if (!QTest::qWaitForWindowExposed(order)) return nullptr;
  return order;
}

// Unloads every window and lets the deletions happen.
inline void unloadAll() {
  tarvex::unloadAllWindows();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::processEvents();
}

// Answers every message box that opens while it lives with OK, keeping its text and title.
class MessageCatcher : public QObject {
 public:
  MessageCatcher() {
    timer_.setInterval(10);
    QObject::connect(&timer_, &QTimer::timeout, this, [this] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box) return;
      texts.append(box->text());
      titles.append(box->windowTitle());
      icons.append(box->icon());
      box->button(box->standardButtons() & QMessageBox::Ok ? QMessageBox::Ok : QMessageBox::Yes)->click();
    });
    timer_.start();
  }
  QStringList texts, titles;
  QList<QMessageBox::Icon> icons;

 private:
  QTimer timer_;
};

}  // namespace fixture
