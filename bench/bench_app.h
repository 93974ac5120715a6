// The one QApplication of the benchmark program, made on first use on the
// offscreen platform (unless another platform is asked for).
#pragma once

#include <QApplication>

namespace tarvex::bench {

inline QApplication& app() {
  // The offscreen platform notes every window feature it lacks; the figures matter here.
  static const QtMessageHandler previous =
      qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& text) {
        if (!text.startsWith(QLatin1String("This plugin does not support"))) previous(type, context, text);
      });
  static int argc = 1;
  static char name[] = "tarvex_bench";
  static char* argv[] = {name, nullptr};
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Never destroyed: windows the benchmarks leave open would outlive it at exit.
  static QApplication* a = new QApplication(argc, argv);
  return *a;
}

}  // namespace tarvex::bench
