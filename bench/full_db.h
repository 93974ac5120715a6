// A database as full as a workshop's gets: every order number used, lines spread over the
// orders, a long list of series. Made once per benchmark run in a temporary folder.
#pragma once

#include <string>

namespace tarvex::bench {

inline constexpr int kFullOrders = 32767;
inline constexpr int kFullLines = 330000;
inline constexpr int kFullSerials = 500;

// The full database (made on first call, removed when the program ends).
const std::string& fullDbPath();

// A copy of the full database under its own name in the same folder, for benchmarks that write.
std::string copyOfFullDb(const std::string& name);

}  // namespace tarvex::bench
