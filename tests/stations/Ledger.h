// What the stations logged (see station.cpp), read back, and the checks of a
// shared database file against it.
#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "orders/LineWriter.h"
#include "store/Engine.h"

extern char** environ;

namespace tarvex::stations {

struct Ledger {
  std::set<std::string> tried, refused, deleting, deleted;
  std::map<std::string, std::pair<int, int>> added;  // marker -> order, line number
  std::map<int, std::set<std::string>> savedNames;   // order -> every name saved into it
  std::set<int> closed;
  std::vector<std::string> errors;  // "step number"

  void read(const std::string& path) {
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
      std::istringstream f(line);
      std::string what, marker;
      f >> what >> marker;
      if (what == "T") tried.insert(marker);
      if (what == "R") refused.insert(marker);
      if (what == "d") deleting.insert(marker);
      if (what == "D") deleted.insert(marker);
      if (what == "A") {
        int order = 0, num = 0;
        f >> order >> num;
        added[marker] = {order, num};
      }
      if (what == "S") {
        std::string name;
        std::getline(f >> std::ws, name);
        savedNames[std::stoi(marker)].insert(name);
      }
      if (what == "C") closed.insert(std::stoi(marker));
      if (what == "E") {
        std::string number;
        f >> number;
        errors.push_back(marker + " " + number);
      }
    }
  }
};

// The lines of the file: marker -> order, line number.
inline std::map<std::string, std::pair<int, int>> storedLines(store::Database& db) {
  std::map<std::string, std::pair<int, int>> lines;
  auto rs = db.openTable("Cuts");
  if (rs->recordCount() == 0) return lines;
  for (rs->moveFirst(); !rs->eof(); rs->moveNext())
    lines[store::formatDouble(rs->value("MyWidth").toDouble())] = {static_cast<int>(rs->value("Order_Num").toInt()),
                                                                   static_cast<int>(rs->value("Num").toInt())};
  return lines;
}

// Every line that a station stored is there (unless deleted), no line is there
// that was refused or deleted, and each is in the order it was added to.
// unconfirmed: how many lines may be there whose add was cut off before it was logged
// (a killed station's last add).
inline void expectEveryLineAccountedFor(store::Database& db, const Ledger& log, int unconfirmed = 0) {
  const auto stored = storedLines(db);
  for (const auto& [marker, where] : log.added) {
    const bool gone = log.deleted.count(marker) > 0;
    const bool maybeGone = log.deleting.count(marker) > 0;
    auto it = stored.find(marker);
    if (gone) {
      EXPECT_EQ(it, stored.end()) << "deleted line " << marker << " is still there";
    } else if (!maybeGone) {
      ASSERT_NE(it, stored.end()) << "stored line " << marker << " is lost";
      EXPECT_EQ(it->second.first, where.first) << "line " << marker << " moved to another order";
    }
  }
  int extra = 0;
  for (const auto& [marker, where] : stored) {
    EXPECT_TRUE(log.tried.count(marker)) << "line " << marker << " was never added";
    EXPECT_FALSE(log.refused.count(marker)) << "refused line " << marker << " was stored";
    if (!log.added.count(marker)) ++extra;
  }
  EXPECT_LE(extra, unconfirmed) << "lines stored without their add having finished";
}

// No two lines of one order share a number.
inline void expectNumbersUnique(store::Database& db) {
  auto rs = db.openDynaset("SELECT * FROM Cuts ORDER BY Order_Num, Num");
  if (rs->recordCount() == 0) return;
  std::int64_t lastOrder = -1, lastNum = -1;
  for (rs->moveFirst(); !rs->eof(); rs->moveNext()) {
    const auto order = rs->value("Order_Num").toInt();
    const auto num = rs->value("Num").toInt();
    EXPECT_FALSE(order == lastOrder && num == lastNum) << "order " << order << " has two lines numbered " << num;
    lastOrder = order;
    lastNum = num;
  }
}

// The lines of an order, as printing takes them, numbered 1..N without a gap.
inline std::vector<std::int64_t> lineNumbers(store::Database& db, int order) {
  std::vector<std::int64_t> nums;
  auto rs = db.openDynaset(orders::printLinesSql(order));
  if (rs->recordCount() == 0) return nums;
  for (rs->moveFirst(); !rs->eof(); rs->moveNext()) nums.push_back(rs->value("Num").toInt());
  return nums;
}

inline std::string integrity(store::Database& db) { return db.scalar("PRAGMA integrity_check").toText(); }

// A station process, killed when the object goes if it still runs.
class Station {
 public:
  explicit Station(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(TARVEX_STATION));
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    if (::posix_spawn(&pid_, TARVEX_STATION, nullptr, nullptr, argv.data(), environ) != 0) pid_ = -1;
  }
  ~Station() {
    if (running()) kill(SIGKILL);
    wait(std::chrono::seconds(5));
  }
  Station(const Station&) = delete;
  Station& operator=(const Station&) = delete;

  bool started() const { return pid_ > 0; }
  bool running() const { return pid_ > 0 && !status_; }
  void kill(int signal) {
    if (running()) ::kill(pid_, signal);
  }
  // Waits for the end; the exit status (a signal gives 128 + its number), -1 on time-out.
  int wait(std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (running()) {
      int st = 0;
      const pid_t r = ::waitpid(pid_, &st, WNOHANG);
      if (r == pid_) {
        status_ = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
        break;
      }
      if (r < 0 || std::chrono::steady_clock::now() > end) return -1;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return status_ ? *status_ : -1;
  }

 private:
  pid_t pid_ = -1;
  std::optional<int> status_;
};

}  // namespace tarvex::stations
