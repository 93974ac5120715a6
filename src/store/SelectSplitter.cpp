/*
 * Checks that a statement has the one form "SELECT * FROM name [WHERE ...] [ORDER BY ...]" and
 * hands back its table name and its two clauses, trimmed and without their keywords. A single pass
 * with one moving index reads the fixed head. A second pass over the rest tracks quotes, brackets
 * and parenthesis depth, so that only top-level keywords split the clauses.
 */
#include "store/SelectSplitter.h"

#include <cctype>
#include <cstring>

#include "store/EngineText.h"

namespace tarvex::store {

bool parseSelect(const std::string& sql, std::string& table, std::string& where, std::string& orderBy) {
  std::size_t i = 0;
  auto skipBlanks = [&] {
    while (i < sql.size() && std::isspace(static_cast<unsigned char>(sql[i]))) ++i;
  };
  // Matches a whole word in any case: "FROM" matches "from " but not "FROMX", because the
  // character after it must not be a letter, digit or underscore.
  auto keyword = [&](const char* word) {
    skipBlanks();
    std::size_t n = std::strlen(word);
    if (i + n > sql.size() || !iequals(sql.substr(i, n), word)) return false;
    if (i + n < sql.size() && (std::isalnum(static_cast<unsigned char>(sql[i + n])) || sql[i + n] == '_')) return false;
    i += n;
    return true;
  };
  if (!keyword("SELECT")) return false;
  skipBlanks();
  if (i >= sql.size() || sql[i] != '*') return false;
  ++i;
  if (!keyword("FROM")) return false;
  skipBlanks();
  // A quoted or bracketed name runs to the first closing character; a bare name is a run of
  // letters, digits and underscores.
  if (i < sql.size() && (sql[i] == '[' || sql[i] == '"' || sql[i] == '`')) {
    char close = sql[i] == '[' ? ']' : sql[i];
    auto end = sql.find(close, i + 1);
    if (end == std::string::npos) return false;
    table = sql.substr(i + 1, end - i - 1);
    i = end + 1;
  } else {
    std::size_t start = i;
    while (i < sql.size() && (std::isalnum(static_cast<unsigned char>(sql[i])) || sql[i] == '_')) ++i;
    table = sql.substr(start, i - start);
  }
  if (table.empty()) return false;

  std::string rest = sql.substr(i);
  // Trailing blanks and semicolons are dropped, so "... ORDER BY b;" leaves "b" as the order.
  while (!rest.empty() && (std::isspace(static_cast<unsigned char>(rest.back())) || rest.back() == ';'))
    rest.pop_back();
  // Find WHERE and ORDER BY outside quotes and brackets.
  std::size_t wherePos = std::string::npos, orderPos = std::string::npos, orderEnd = 0;
  char quote = 0;
  int depth = 0;
  bool other = false;
  for (std::size_t k = 0; k < rest.size(); ++k) {
    char c = rest[k];
    if (quote) {
      if (c == quote) quote = 0;
      continue;
    }
    if (c == '\'' || c == '"' || c == '`') {
      quote = c;
      continue;
    }
    // Inside brackets, only the closing "]" ends the quoted part.
    if (c == '[') {
      quote = ']';
      continue;
    }
    if (c == '(') ++depth;
    if (c == ')') --depth;
    bool wordStart = std::isalpha(static_cast<unsigned char>(c)) &&
                     (k == 0 || !(std::isalnum(static_cast<unsigned char>(rest[k - 1])) || rest[k - 1] == '_'));
    // Any non-blank character before WHERE or ORDER BY marks the statement as another form.
    if (!wordStart) {
      if (!std::isspace(static_cast<unsigned char>(c)) && wherePos == std::string::npos &&
          orderPos == std::string::npos)
        other = true;
      continue;
    }
    std::size_t e = k;
    while (e < rest.size() && (std::isalnum(static_cast<unsigned char>(rest[e])) || rest[e] == '_')) ++e;
    std::string word = upper(rest.substr(k, e - k));
    if (depth == 0 && word == "WHERE" && wherePos == std::string::npos && orderPos == std::string::npos) {
      wherePos = k;
    } else if (depth == 0 && word == "ORDER" && orderPos == std::string::npos) {
      std::size_t b = e;
      while (b < rest.size() && std::isspace(static_cast<unsigned char>(rest[b]))) ++b;
      if (b + 2 <= rest.size() && iequals(rest.substr(b, 2), "BY") &&
          (b + 2 == rest.size() || !std::isalnum(static_cast<unsigned char>(rest[b + 2])))) {
        orderPos = k;
        orderEnd = b + 2;
        e = orderEnd;
      }
    } else if (wherePos == std::string::npos && orderPos == std::string::npos) {
      other = true;
    }
    k = e - 1;
  }
  if (other) return false;
  // For "SELECT * FROM t WHERE a=1 ORDER BY b", where is "a=1" and orderBy is "b".
  if (wherePos != std::string::npos)
    where = rest.substr(wherePos + 5, (orderPos == std::string::npos ? rest.size() : orderPos) - wherePos - 5);
  if (orderPos != std::string::npos) orderBy = rest.substr(orderEnd);
  auto trim = [](std::string& s) {
    s.erase(0, s.find_first_not_of(" \t\r\n"));
    s.erase(s.find_last_not_of(" \t\r\n") + 1);
  };
  trim(where);
  trim(orderBy);
  // A WHERE or ORDER BY keyword with nothing after it fails the parse.
  return !(wherePos != std::string::npos && where.empty()) && !(orderPos != std::string::npos && orderBy.empty());
}

}  // namespace tarvex::store
