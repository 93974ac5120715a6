// A database as full as a workshop's gets: every order number used, lines spread over the
// orders, a long list of series. Made once per benchmark run in a temporary folder.
#pragma once

#include <string>
#include <vector>

namespace tarvex::bench {

inline constexpr int kFullOrders = 32767;
inline constexpr int kFullLines = 330000;
inline constexpr int kFullSerials = 500;

// The full database (made on first call, removed when the program ends).
const std::string& fullDbPath();

// What a generated database holds: orders numbered 1..orders (the last 20 open), lines
// spread over them but for the last orders, given their own counts (the newest first),
// and series.
struct DbShape {
  int orders = 0;
  int lines = 0;
  int serials = 0;
  std::vector<int> longOrders;
};

// A database of that shape made from the schema under the build folder, kept between runs
// (made again when the schema changed); `name` names the file.
std::string sizedDb(const std::string& name, const DbShape& shape);

// A copy of the full database under its own name in the same folder, for benchmarks that write.
std::string copyOfFullDb(const std::string& name);

}  // namespace tarvex::bench
