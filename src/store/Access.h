// How the program opens its database file.
#pragma once

#include <memory>
#include <string>

#include "store/Engine.h"

namespace tarvex {

// Opens the file at DbPath, shared, for reading and writing; a new handle every call.
std::shared_ptr<store::Database> OpenMyDataBase();

// The report's own connection: the file at DbFile, read-only. Replaces what cn held.
void OpenReportConnection(std::shared_ptr<store::Database>& cn, const std::string& DbFile);

}  // namespace tarvex
