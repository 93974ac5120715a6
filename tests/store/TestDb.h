// A fresh database for one test: a temporary folder holding a file made from the schema.
// Header-only so that every test folder can include it ("../store/TestDb.h").
#pragma once

#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "store/Value.h"

namespace tarvex::store {
// How GoogleTest shows a value in a failed expectation.
inline void PrintTo(const Value& v, std::ostream* os) {
  static const char* const kinds[] = {"Null", "Int", "Double", "Text", "Bool", "Date"};
  *os << kinds[static_cast<int>(v.kind())];
  if (!v.isNull()) *os << "(" << v.toText() << ")";
}
}  // namespace tarvex::store

namespace tarvex::test {

// A new empty folder under the system's temporary folder.
inline std::string makeTempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "tarvex-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  return pattern;
}

// Runs SQL straight on a file (created when missing): set-up and checks of tests only.
inline void execSql(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) {
    sqlite3_close(db);
    throw std::runtime_error("cannot open " + path);
  }
  char* message = nullptr;
  int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message);
  std::string text = message ? message : "";
  sqlite3_free(message);
  sqlite3_close(db);
  if (rc != SQLITE_OK) throw std::runtime_error("SQL failed on " + path + ": " + text);
}

inline std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A temporary folder with "Aluminium.mdb" made from the schema; removed with the object.
class TestDb {
 public:
#ifdef TARVEX_SCHEMA
  TestDb() : TestDb(TARVEX_SCHEMA) {}
#endif
  explicit TestDb(const std::string& schemaPath) : dir_(makeTempDir()), path_(dir_ + "/Aluminium.mdb") {
    execSql(path_, readFile(schemaPath));
  }
  ~TestDb() {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  TestDb(const TestDb&) = delete;
  TestDb& operator=(const TestDb&) = delete;

  const std::string& dir() const { return dir_; }
  const std::string& path() const { return path_; }
  void exec(const std::string& sql) const { execSql(path_, sql); }

 private:
  std::string dir_;
  std::string path_;
};

}  // namespace tarvex::test
