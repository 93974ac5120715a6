// Start, end and the last line of error handling of the program.
#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <type_traits>

class QWidget;

namespace tarvex {

namespace store {
class EngineError;
}

// Runs the start-up step as if the program lived in programFolder, shows the
// main window and returns it; nullptr when start-up ended the program.
QWidget* startProgram(const QString& programFolder);

// Ends the program: closes every window and leaves the event loop. Never exit().
void endProgram();
// True once endProgram() has run (until the next startProgram).
bool programEnded();

// "שגיאה מספר: (n) - תאור: description": how the program states an engine error.
QString engineErrorText(int number, const QString& description);
// Shows an engine error in the refusal box.
void showEngineError(const store::EngineError& e);

// An engine error that no step caught: shows its number and description, then ends the program.
void reportUncaught(const store::EngineError& e);

// Runs an event handler so that nothing it throws goes further: an engine error
// goes to reportUncaught (its box, then the end of the program); an order number
// the program cannot carry is refused with its message; any other exception is
// shown in a box naming `what` (the step that failed) and the program goes on.
void guard(const std::function<void()>& handler, const QString& what = QString());

// The one way a window connects a signal to its handler: the handler runs under
// guard, so no exception crosses Qt's signal delivery. The handler takes the
// signal's arguments or none. `what` names the step: a text, or a function
// giving it when the handler runs (a caption set later).
template <class Sender, class Signal, class Handler, class What>
QMetaObject::Connection connectGuarded(const Sender* sender, Signal signal, const QObject* context, Handler handler,
                                       What what) {
  return QObject::connect(sender, signal, context,
                          [handler = std::move(handler), what = std::move(what)](auto&&... args) {
                            QString name;
                            if constexpr (std::is_invocable_v<const What&>)
                              name = what();
                            else
                              name = what;
                            guard(
                                [&] {
                                  if constexpr (std::is_invocable_v<const Handler&, decltype(args)...>)
                                    handler(args...);
                                  else
                                    handler();
                                },
                                name);
                          });
}

}  // namespace tarvex
