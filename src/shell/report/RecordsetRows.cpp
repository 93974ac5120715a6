/*
 * Adapts two kinds of engine result to the report's RowSource. A live recordset is walked by its
 * own cursor, and a statement's rows held in memory are walked by an index. Both convert each
 * field through toVariant, so Null becomes an invalid QVariant and a date becomes a QDate. The two
 * factories at the end return the adapters as owned RowSource pointers.
 */
#include "shell/report/RecordsetRows.h"

#include <QDate>

#include "shell/ShortDate.h"
#include "store/Engine.h"

namespace tarvex::report {

QVariant toVariant(const store::Value& v) {
  using K = store::Value::Kind;
  switch (v.kind()) {
    case K::Null: return {};
    case K::Int: return QVariant(qlonglong(v.toInt()));
    case K::Double: return QVariant(v.toDouble());
    case K::Bool: return QVariant(v.toBool());
    case K::Date: {
      const auto d = v.toDate();
      // A date value that holds no date reads as Null.
      return d ? QVariant(toQDate(*d)) : QVariant();
    }
    case K::Text: return QVariant(QString::fromStdString(v.toText()));
  }
  // A kind not handled above reads as Null.
  return {};
}

namespace {

class RecordsetRows : public RowSource {
 public:
  explicit RecordsetRows(std::unique_ptr<store::Recordset> rs) : rs_(std::move(rs)) {}

  bool first() override {
    // An absent or empty recordset reports no rows without moving its cursor, so the report lays
    // out no detail blocks.
    if (!rs_ || rs_->recordCount() == 0) return false;
    rs_->moveFirst();
    return !rs_->eof();
  }
  bool next() override {
    rs_->moveNext();
    return !rs_->eof();
  }
  QVariant value(const QString& column) const override {
    // An unknown column name gives a negative index and reads as Null.
    const int pos = rs_->fieldIndex(column.toStdString());
    return pos < 0 ? QVariant() : toVariant(rs_->value(pos));
  }

 private:
  std::unique_ptr<store::Recordset> rs_;
};

class StatementRows : public RowSource {
 public:
  explicit StatementRows(store::Database::Rows rows) : rows_(std::move(rows)) {}

  bool first() override {
    at_ = 0;
    return !rows_.values.empty();
  }
  bool next() override { return ++at_ < rows_.values.size(); }
  QVariant value(const QString& column) const override {
    // Column names match without regard to case, by a linear search over the fields on every read.
    // The first matching field wins.
    for (std::size_t i = 0; i < rows_.fields.size(); ++i)
      if (QString::fromStdString(rows_.fields[i].name).compare(column, Qt::CaseInsensitive) == 0)
        return at_ < rows_.values.size() ? toVariant(rows_.values[at_][i]) : QVariant();
    return {};
  }

 private:
  store::Database::Rows rows_;
  std::size_t at_ = 0;
};

}  // namespace

std::unique_ptr<RowSource> statementRows(store::Database::Rows rows) {
  return std::make_unique<StatementRows>(std::move(rows));
}

std::unique_ptr<RowSource> recordsetRows(std::unique_ptr<store::Recordset> rs) {
  return std::make_unique<RecordsetRows>(std::move(rs));
}

}  // namespace tarvex::report
