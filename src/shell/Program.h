// Start, end and the last line of error handling of the program.
#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace tarvex {

namespace store { class EngineError; }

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

// Runs an event handler; an engine error escaping it goes to reportUncaught.
// Every handler that reaches the database runs through this.
void guard(const std::function<void()>& handler);

}  // namespace tarvex
