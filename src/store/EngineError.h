// The engine layer's failures: numbers the program's error reporter knows, and the error
// that carries one with its description.
#pragma once

#include <stdexcept>
#include <string>

namespace tarvex::store {

// Error numbers the program's error reporter knows.
namespace err {
inline constexpr int FileNotFound = 3024;
inline constexpr int DiskOrNetwork = 3043;
inline constexpr int InvalidPath = 3044;
inline constexpr int CouldNotLock = 3260;     // table locked by another station
inline constexpr int DatabaseLocked = 3261;   // file locked by another station
inline constexpr int CouldNotUseFile = 3262;  // file in use
inline constexpr int FieldTooSmall = 3163;
inline constexpr int NotADatabase = 3343;
inline constexpr int NoCurrentRecord = 3021;
inline constexpr int ItemNotFound = 3265;  // no such table, field or index
inline constexpr int TableExists = 3010;
inline constexpr int IndexExists = 3375;
inline constexpr int FieldExists = 3191;
inline constexpr int NotUpdatable = 3027;
inline constexpr int DuplicateKey = 3022;
inline constexpr int UpdateWithoutEdit = 3020;
inline constexpr int SyntaxError = 3075;
inline constexpr int DiskFull = 3035;
inline constexpr int Generic = 3146;             // any other engine failure
inline constexpr int InvalidArgument = 3001;     // position out of range
inline constexpr int NoCurrentIndex = 3019;      // seek without an index set
inline constexpr int InputTableNotFound = 3078;  // recordset on a table that does not exist
inline constexpr int FieldNotUpdatable = 3164;   // writing an AutoNumber column
inline constexpr int RecordDeleted = 3167;
inline constexpr int NotSupported = 3251;     // operation not offered by this recordset type
inline constexpr int NoFieldDefined = 3264;   // a table needs at least one column
inline constexpr int FieldInIndex = 3280;     // a column of an index cannot be deleted
inline constexpr int NumericOverflow = 3349;  // number out of the column's range
inline constexpr int ObjectClosed = 3420;     // the database handle was closed
inline constexpr int TypeConversion = 3421;   // value cannot be converted to the column's type
}  // namespace err

class EngineError : public std::runtime_error {
 public:
  EngineError(int number, std::string description)
      : std::runtime_error(description), number_(number), description_(std::move(description)) {}
  int number() const { return number_; }
  const std::string& description() const { return description_; }

 private:
  int number_;
  std::string description_;
};

}  // namespace tarvex::store
