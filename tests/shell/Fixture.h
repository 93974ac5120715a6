// Test helpers for windows: a program folder with a fresh database, direct SQL
// on it, and a watcher that answers message boxes and remembers them.
#pragma once

#include <sqlite3.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QPointer>
#include <QString>
#include <QTemporaryDir>
#include <QTimer>
#include <QVector>
#include <functional>

namespace fixture {

inline void execSql(const QString& dbPath, const QString& sql) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(dbPath.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  char* msg = nullptr;
  if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &msg) != SQLITE_OK) {
    qWarning("sql failed: %s", msg);
    sqlite3_free(msg);
  }
  sqlite3_close(db);
}

inline QString query(const QString& dbPath, const QString& sql) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(dbPath.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* st = nullptr;
  QStringList rows;
  if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr) == SQLITE_OK) {
    while (sqlite3_step(st) == SQLITE_ROW) {
      QStringList cols;
      for (int i = 0; i < sqlite3_column_count(st); ++i)
        cols << (sqlite3_column_type(st, i) == SQLITE_NULL
                     ? QStringLiteral("NULL")
                     : QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i))));
      rows << cols.join('|');
    }
  }
  sqlite3_finalize(st);
  sqlite3_close(db);
  return rows.join('\n');
}

inline QString schemaSql() {
  QFile f(QStringLiteral(TARVEX_SCHEMA));
  f.open(QIODevice::ReadOnly);
  return QString::fromUtf8(f.readAll());
}

// A program folder holding a fresh Aluminium.mdb (made from the schema, then `extraSql`).
inline QString makeProgramFolder(const QTemporaryDir& dir, const QString& extraSql = QString()) {
  const QString db = dir.path() + QStringLiteral("/Aluminium.mdb");
  execSql(db, schemaSql() + extraSql);
  return dir.path();
}

// Deletes every main window a start left. Deleting one deletes the top-level
// windows it owns (its toolbar's drop-down menu), so the list of top-level
// windows is read first and never walked while windows go.
inline void deleteMainWindows() {
  QList<QPointer<QWidget>> mains;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == QLatin1String("MDITarv")) mains << w;
  for (const auto& w : mains) delete w.data();
}

struct SeenBox {
  QString text, title;
  QMessageBox::StandardButtons buttons;
  QMessageBox::Icon icon;
  Qt::LayoutDirection direction;
};

// Answers every message box that opens with `answer` (or the only button)
// and records it.
class BoxWatcher {
 public:
  explicit BoxWatcher(QMessageBox::StandardButton answer = QMessageBox::Ok) : answer_(answer) {
    timer_.setInterval(10);
    QObject::connect(&timer_, &QTimer::timeout, [this] { poll(); });
    timer_.start();
  }
  void setAnswer(QMessageBox::StandardButton a) { answer_ = a; }
  QVector<SeenBox> seen;

 private:
  void poll() {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || box->property("answered").toBool()) return;
    box->setProperty("answered", true);
    seen.append({box->text(), box->windowTitle(), box->standardButtons(), box->icon(), box->layoutDirection()});
    QAbstractButton* b = box->button(answer_);
    if (!b) b = box->buttons().value(0);
    if (b) QTimer::singleShot(0, b, &QAbstractButton::click);
  }
  QMessageBox::StandardButton answer_;
  QTimer timer_;
};

}  // namespace fixture
