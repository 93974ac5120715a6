// Writing an order's lines and details: the Cuts row of a new line, the next
// line number, deleting lines, renumbering them 1..N, and the customer details
// of the Orders row. Every read-then-write runs in one immediate transaction.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "orders/CutsColumns.h"
#include "orders/LineCalc.h"
#include "store/Engine.h"

namespace tarvex::orders {

inline constexpr int kCutsColumns = cuts::ColumnCount;
inline constexpr std::int64_t kLastLineNumber = 32767;

// The next line number would pass 32767; nothing was stored.
class LineLimitReached : public std::runtime_error {
 public:
  LineLimitReached() : std::runtime_error("line numbers exhausted") {}
};

// What the order window supplies for a new line besides the record.
struct LineEntry {
  std::string Name;                   // the chosen series' name
  std::array<std::string, 4> Kinds;   // texts of the kind lists: frame, sash, glass, screen
  std::array<std::string, 4> Colors;  // texts of the colour lists, same order
  std::int64_t Kanaf_Num = 1;         // the series' number of sashes
  std::int64_t Order_Num = 0;
  store::Date Order_Date;  // the day the line is added
};

// A new line's Cuts values by column position; nullopt where nothing is
// written (Num, set when stored, and Sign, Rem). kindSize: defined size of Kind.
using CutsRow = std::array<std::optional<store::Value>, kCutsColumns>;
CutsRow newLineRow(const LineCalc& r, const LineEntry& e, int kindSize = 20);

// First `chars` characters of a UTF-8 text (characters, not bytes).
std::string leftChars(const std::string& text, std::size_t chars);
// Whole number nearest to x, halves to the even neighbour.
double roundHalfEven(double x);

// "SELECT * FROM CUTS WHERE ORDER_NUM = n ORDER BY NUM ASC", and the line list's
// "... ORDER BY ORDER_DATE ASC". n is the program's own number.
std::string linesByNumberSql(std::int64_t order);
std::string linesByDateSql(std::int64_t order);
std::string orderRowSql(std::int64_t order);
// The lines as the report takes them: "SELECT * FROM Cuts WHERE ORDER_NUM = n ORDER BY NUM ASC".
std::string printLinesSql(std::int64_t order);
// Every order, oldest first: "SELECT * FROM Orders Order by Number".
std::string ordersByNumberSql();

// The order number that a stored Number names: a whole number, stored as an
// integer or as a double; nullopt for Null, a text, a fraction or a double too
// large to be a whole number exactly.
std::optional<std::int64_t> wholeOrderNumber(const store::Value& number);

struct AddedLine {
  std::int64_t Num = 0;
  std::unique_ptr<store::Recordset> rs;  // the order's lines by number, the new row appended
};

// Stores the line as its order's next: the highest Num + 1 (1 for the first),
// read and inserted in one immediate transaction. On any failure nothing is
// stored and the error propagates (EngineError, LineLimitReached).
AddedLine addLine(const std::shared_ptr<store::Database>& db, const LineCalc& r, const LineEntry& e);

// Deletes every row of rs (an order's lines) in one transaction; a row that
// another station deleted meanwhile is passed by.
void deleteAllLines(store::Recordset& rs);

// Numbers the order's lines 1..N in their order by Num, as they stand when the
// write lock is taken, in one transaction: a failure leaves the former numbers.
void renumberLines(store::Database& db, std::int64_t order);

// Writes the customer texts into the current row of rs (an Orders row), Null
// for an empty text, and the closed flag when closeOrder. Nothing when rs is empty.
void saveOrderDetails(store::Recordset& rs, const std::string& name, const std::string& address, const std::string& tel,
                      bool closeOrder);

// An order's row as the order window shows it; nullopt where the row holds Null
// (or, for the date, no date).
struct OrderDetails {
  std::optional<store::Date> Order_Date;
  std::optional<std::string> CustomerName, CustomerAddress, CustomerTel;
};
// The first row of rs (an Orders row); nullopt when rs has no row.
std::optional<OrderDetails> readOrderDetails(store::Recordset& rs);

// Positions serials (a table recordset on Serials) on the series whose key is
// serialNum, through the table's first index (the one on AutoNum). False when
// no row has that key: the series was deleted since it was picked.
bool seekSeries(store::Recordset& serials, int serialNum);

// The amounts of the current Serials row; nullopt when one of them is Null.
std::optional<SeriesAmounts> seriesAmounts(const store::Recordset& serials);

}  // namespace tarvex::orders
