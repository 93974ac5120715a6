/*
 * Starts the program in the executable's folder, then runs the event loop.
 */
#include <QApplication>
#include <QDir>

#include "shell/Program.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  // A failed start-up exits with status 1.
  if (!tarvex::startProgram(QDir(QCoreApplication::applicationDirPath()).absolutePath())) return 1;
  return app.exec();
}
