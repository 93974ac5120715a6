// The SQLite handle under a Database: for the engine layer itself, its tests and the
// benchmarks. The windows never include this; they go through the layer's operations.
#pragma once

struct sqlite3;

namespace tarvex::store {

class Database;

sqlite3* rawHandle(const Database& db);

}  // namespace tarvex::store
