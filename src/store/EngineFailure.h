// How the engine layer fails: SQLite result codes mapped to the classic engine's numbers,
// and the errors its operations raise themselves.
#pragma once

#include <string>

#include "store/EngineError.h"

namespace tarvex::store {

// The error for a failed SQLite call: `what` is the table or file concerned, `path` the file;
// `opening` while the file is being opened (a lock then gives 3261, not 3260).
EngineError engineError(int rc, const std::string& message, int extended, const std::string& what,
                        const std::string& path, bool opening);

[[noreturn]] void throwError(int number, const std::string& description);
[[noreturn]] void noCurrentRecord(const std::string& table);
[[noreturn]] void recordDeleted(const std::string& table);
[[noreturn]] void withoutEdit(const std::string& table);
[[noreturn]] void fieldNotFound(const std::string& table, const std::string& field);

}  // namespace tarvex::store
