#include "shell/Program.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QScreen>
#include <QThread>
#include <QTranslator>

#include "shell/DbErrorHandler.h"
#include "shell/MDITarv.h"
#include "shell/MessageBox.h"
#include "shell/Windows.h"
#include "store/Engine.h"
#include "store/OrderNumbers.h"

namespace tarvex {

namespace {
bool g_ended = false;
bool g_ending = false;
QPointer<MDITarv> g_main;

// Qt's own Hebrew texts for what Qt draws itself: the standard buttons of the
// message boxes ("כן", "לא", "אישור", "ביטול"), context menus, the print dialog.
void installHebrewQtTexts() {
  static QTranslator* translator = nullptr;
  if (translator) return;
  translator = new QTranslator(QCoreApplication::instance());
  if (translator->load(QLocale(QLocale::Hebrew, QLocale::Israel), QStringLiteral("qtbase"), QStringLiteral("_"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QCoreApplication::installTranslator(translator);
}
}  // namespace

QWidget* startProgram(const QString& programFolder) {
  g_ended = false;
  // Every window reads right to left; painters take their text direction from here.
  QGuiApplication::setLayoutDirection(Qt::RightToLeft);
  installHebrewQtTexts();
  auto* w = new MDITarv;
  g_main = w;
  if (!w->MDIForm_Load(programFolder)) {
    delete w;
    return nullptr;
  }
  if (g_ended) return nullptr;
  // Without a window manager (a bare X server) maximizing does nothing: fill the screen anyway.
  if (QScreen* screen = QGuiApplication::primaryScreen()) w->setGeometry(screen->availableGeometry());
  w->showMaximized();
  return w;
}

void endProgram() {
  if (g_ending) return;
  g_ending = true;
  g_ended = true;
  unloadAllWindows();
  if (g_main) {
    g_main->hide();
    g_main->close();
  }
  g_ending = false;
  // Leave the event loop if one runs; with none running (start-up, tests) an
  // exit would make every later modal loop return at once.
  if (QThread::currentThread()->loopLevel() > 0) QCoreApplication::exit(0);
}

bool programEnded() { return g_ended; }

QString engineErrorText(int number, const QString& description) {
  return QStringLiteral("שגיאה מספר: (%1) - תאור: %2").arg(number).arg(description);
}

void showEngineError(const store::EngineError& e) {
  MsgBox(engineErrorText(e.number(), QString::fromStdString(e.description())), kRefusalFlags);
}

void reportUncaught(const store::EngineError& e) {
  showEngineError(e);
  endProgram();
}

namespace {
QString badOrderNumberText(const store::Value& stored) {
  const QString range = QStringLiteral("התוכנה מטפלת רק בהזמנות שמספרן בין 1 ל-%1.").arg(store::kLastOrderNumber);
  if (stored.isNull()) return QStringLiteral("בטבלת ההזמנות יש הזמנה ללא מספר.\r") + range;
  return QStringLiteral("מספר ההזמנה %1 בטבלת ההזמנות אינו תקין.\r").arg(QString::fromStdString(stored.toText())) +
         range;
}
}  // namespace

void guard(const std::function<void()>& handler, const QString& what) {
  const QString step =
      what.isEmpty() ? QString() : QStringLiteral(" \"%1\"").arg(QString(what).remove(QLatin1Char('&')));
  auto failed = [&](const QString& why) {
    MsgBox(QStringLiteral("הפעולה%1 נכשלה בשגיאה לא צפויה:\r%2").arg(step, why), kRefusalFlags);
  };
  try {
    handler();
  } catch (const store::EngineError& e) {
    reportUncaught(e);
  } catch (const store::BadOrderNumber& e) {
    MsgBox(badOrderNumberText(e.stored()), kRefusalFlags, QStringLiteral("מספר הזמנה"));
  } catch (const ProgramEndedByReporter&) {
    // The reporter has shown its box and ended the program.
  } catch (const std::exception& e) {
    failed(QString::fromLocal8Bit(e.what()));
  } catch (...) {
    failed(QStringLiteral("שגיאה לא מוכרת"));
  }
}

}  // namespace tarvex
