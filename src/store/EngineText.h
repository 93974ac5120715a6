// Small text helpers of the engine layer: names compared without case, quoted for SQL.
#pragma once

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <string>

namespace tarvex::store {

// Casting to unsigned char keeps bytes above 127 valid for tolower, and strings of different
// lengths are unequal at once.
inline bool iequals(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

inline std::string upper(std::string s) {
  for (auto& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// Each embedded double quote is doubled: a"b becomes "a""b".
inline std::string quoteName(const std::string& name) {
  std::string q = "\"";
  for (char c : name) {
    if (c == '"') q += '"';
    q += c;
  }
  return q + "\"";
}

// "db.mdb" gives ".", "/x.mdb" gives "/", and "a/b/c.mdb" gives "a/b".
inline std::string folderOf(const std::string& path) {
  auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// UTF-8 continuation bytes (10xxxxxx) are skipped, so the two bytes of "é" count as one.
inline std::size_t codePoints(const std::string& s) {
  std::size_t n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

}  // namespace tarvex::store
