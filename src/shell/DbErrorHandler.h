// The start-up check's error reporter.
#pragma once

#include <QString>

namespace tarvex {

// Thrown after the reporter has ended the program, to stop the start-up at once.
struct ProgramEndedByReporter {};

// Shows the error by its number: nothing for 0 and 32755; the no-access
// question for 53, 3024, 3043, 3044; the locked-database advice and the end of
// the program for 91, 3260-3262; the first line alone otherwise.
void DbErrorHandler(int ErrNum, const QString& description, const QString& programFolder);

}  // namespace tarvex
