/*
 * Maps classic column types to SQLite declared types and back, and converts values going into and
 * out of a column. fieldFromDeclared reads a declared type into a FieldDef, and declaredType
 * writes the declared type for a new column; a column made by declaredType reads back with the
 * same type and size. toStorage checks and normalizes a value before it is written, throwing
 * conversion, overflow or too-small errors that name table.field. fromStorage turns what SQLite
 * returns back into the kind the field's type implies.
 */
#include "store/FieldConversion.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "store/EngineError.h"
#include "store/EngineText.h"

namespace tarvex::store {

FieldDef fieldFromDeclared(const std::string& name, const std::string& declared, bool rowidAlias) {
  FieldDef f;
  f.name = name;
  // Upper-casing first lets "text(50)" and "TEXT(50)" match the same names below.
  std::string t = upper(declared);
  std::string base = t.substr(0, t.find('('));
  while (!base.empty() && base.back() == ' ') base.pop_back();
  int size = 0;
  // atoi stops at the first non-digit: "TEXT(50)" gives 50, "DECIMAL(10,2)" gives 10, and no
  // parenthesis leaves size 0.
  if (auto open = t.find('('); open != std::string::npos) size = std::atoi(t.c_str() + open + 1);
  // A rowid alias is a Long autonumber whatever its declared type says.
  if (rowidAlias) {
    f.type = FieldType::Long;
    f.autoNumber = true;
  } else if (base == "LONG" || base == "INT" || base == "INTEGER" || base == "BIGINT" || base == "COUNTER") {
    f.type = FieldType::Long;
  } else if (base == "SHORT" || base == "SMALLINT") {
    f.type = FieldType::Integer;
  } else if (base == "BYTE" || base == "TINYINT") {
    f.type = FieldType::Byte;
  } else if (base == "DOUBLE" || base == "REAL" || base == "FLOAT" || base == "NUMERIC" || base == "DECIMAL") {
    f.type = FieldType::Double;
  } else if (base == "BOOLEAN" || base == "BOOL" || base == "BIT" || base == "YESNO") {
    f.type = FieldType::Boolean;
  } else if (base == "DATE" || base == "DATETIME") {
    f.type = FieldType::Date;
  } else if (base == "TEXT" || base == "VARCHAR" || base == "CHAR" || base == "NVARCHAR") {
    f.type = FieldType::Text;
    // A text column without a positive size gets 255, the same default declaredType writes, so a
    // TEXT column round-trips unchanged.
    f.size = size > 0 ? size : 255;
  } else {
    // Size stays 0 here, so toStorage never checks the length of such a column.
    f.type = FieldType::Text;  // no limit known
  }
  return f;
}

std::string declaredType(const FieldDef& f) {
  switch (f.type) {
    // The default of 0 matches toStorage, which writes Null as 0 for a Boolean.
    case FieldType::Boolean: return "BOOLEAN DEFAULT 0";
    case FieldType::Byte: return "BYTE";
    case FieldType::Integer: return "SHORT";
    case FieldType::Long: return "LONG";
    case FieldType::Double: return "DOUBLE";
    case FieldType::Date: return "DATE";
    case FieldType::Text: return "TEXT(" + std::to_string(f.size > 0 ? f.size : 255) + ")";
  }
  return "TEXT(255)";
}

namespace {

[[noreturn]] void conversionError(const std::string& table, const FieldDef& f) {
  throw EngineError(err::TypeConversion, "Data type conversion error in the field '" + table + "." + f.name + "'.");
}

[[noreturn]] void overflowError(const std::string& table, const FieldDef& f) {
  throw EngineError(err::NumericOverflow, "Numeric field overflow in the field '" + table + "." + f.name + "'.");
}

}  // namespace

// A value as it is written into the column (Null, Int, Double or Text).
Value toStorage(const std::string& table, const FieldDef& f, const Value& v, bool checkSize) {
  using K = Value::Kind;
  // Null stays Null for every type except Boolean, which stores 0.
  if (v.isNull()) return f.type == FieldType::Boolean ? Value(0) : Value();
  switch (f.type) {
    case FieldType::Boolean: {
      if (v.kind() == K::Date) conversionError(table, f);
      if (v.kind() == K::Text) {
        const std::string t = v.toText();
        // Text for a Boolean must be a number or "true"/"false" in any letter case; "yes" raises
        // the conversion error.
        if (!parseDecimal(t) && !iequals(t, "true") && !iequals(t, "false")) conversionError(table, f);
      }
      return Value(v.toBool() ? 1 : 0);
    }
    case FieldType::Byte:
    case FieldType::Integer:
    case FieldType::Long: {
      double d = 0;
      if (v.kind() == K::Int) {
        d = static_cast<double>(v.toInt());
      } else if (v.kind() == K::Double) {
        d = v.toDouble();
        if (!std::isfinite(d)) conversionError(table, f);
      } else if (v.kind() == K::Bool) {
        d = v.toBool() ? 1 : 0;
      } else if (v.kind() == K::Text) {
        auto parsed = parseDecimal(v.toText());
        if (!parsed) conversionError(table, f);
        d = *parsed;
      } else {
        conversionError(table, f);
      }
      // In the default rounding mode ties go to even: 2.5 becomes 2 and 3.5 becomes 4. The text
      // "12.6" into an Integer column is stored as 13.
      d = std::nearbyint(d);
      double lo = f.type == FieldType::Byte ? 0 : f.type == FieldType::Integer ? -32768 : -2147483648.0;
      double hi = f.type == FieldType::Byte ? 255 : f.type == FieldType::Integer ? 32767 : 2147483647.0;
      // The ranges are Byte 0..255, Integer -32768..32767 and Long 32-bit, so 256 into a Byte
      // column raises the overflow error.
      if (d < lo || d > hi) overflowError(table, f);
      return Value(static_cast<std::int64_t>(d));
    }
    case FieldType::Double: {
      if (v.kind() == K::Int || v.kind() == K::Double || v.kind() == K::Bool) return Value(v.toDouble());
      if (v.kind() == K::Text) {
        auto parsed = parseDecimal(v.toText());
        if (!parsed) conversionError(table, f);
        return Value(*parsed);
      }
      conversionError(table, f);
    }
    case FieldType::Date: {
      auto date = v.toDate();
      if (!date) conversionError(table, f);
      // Dates are stored as ISO text, which fromStorage parses back.
      return Value(date->iso());
    }
    case FieldType::Text: {
      std::string t = v.toText();
      // The limit counts code points, not bytes: 50 two-byte letters fit in TEXT(50) although they
      // take 100 bytes.
      if (checkSize && f.size > 0 && codePoints(t) > static_cast<std::size_t>(f.size))
        throw EngineError(err::FieldTooSmall, "The field '" + table + "." + f.name +
                                                  "' is too small to accept the amount of data you attempted to add.");
      return Value(std::move(t));
    }
  }
  return v;
}

// A stored value as the program reads it.
Value fromStorage(const FieldDef& f, const Value& raw) {
  using K = Value::Kind;
  switch (f.type) {
    case FieldType::Boolean: return Value(raw.toBool());
    case FieldType::Byte:
    case FieldType::Integer:
    case FieldType::Long:
      // Below 9e15, which is under 2^53, a double holds whole numbers exactly, so 3.0 becomes Int
      // 3 without loss. A value of 3.5 is returned as a Double.
      if (raw.kind() == K::Double && std::nearbyint(raw.toDouble()) == raw.toDouble() &&
          std::fabs(raw.toDouble()) < 9e15)
        return Value(raw.toInt());
      return raw;
    case FieldType::Double:
      // An Int read from a Double column is turned into a Double, so callers see one kind for that
      // column.
      if (raw.kind() == K::Int) return Value(raw.toDouble());
      return raw;
    case FieldType::Date:
      if (raw.kind() == K::Text) {
        // Text that does not parse as an ISO date is returned unchanged.
        if (auto d = Date::fromIso(raw.toText())) return Value(*d);
      }
      return raw;
    case FieldType::Text:
      // A number found in a Text column is returned as its text.
      if (raw.kind() == K::Int || raw.kind() == K::Double) return Value(raw.toText());
      return raw;
  }
  return raw;
}

}  // namespace tarvex::store
