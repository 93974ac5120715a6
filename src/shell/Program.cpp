#include "shell/Program.h"

#include <QApplication>
#include <QMdiArea>
#include <QMainWindow>

#include "shell/MainFrame.h"
#include "shell/MessageBox.h"
#include "shell/Windows.h"
#include "store/Engine.h"

namespace tarvex {

namespace {
bool g_ended = false;
}

QWidget* startProgram(const QString& programFolder) {
  Q_UNUSED(programFolder);
  g_ended = false;
  auto* w = new QMainWindow;
  w->setObjectName(QStringLiteral("MDITarv"));
  w->setWindowTitle(programTitle());
  auto* area = new QMdiArea(w);
  w->setCentralWidget(area);
  setMdiArea(area);
  w->showMaximized();
  return w;
}

void endProgram() {
  g_ended = true;
  unloadAllWindows();
  QCoreApplication::exit(0);
}

bool programEnded() { return g_ended; }

void reportUncaught(const store::EngineError& e) {
  MsgBox(QStringLiteral("שגיאה מספר: (%1) - תאור: %2").arg(e.number()).arg(QString::fromStdString(e.description())),
         kRefusalFlags);
  endProgram();
}

void guard(const std::function<void()>& handler) {
  try {
    handler();
  } catch (const store::EngineError& e) {
    reportUncaught(e);
  }
}

}  // namespace tarvex
