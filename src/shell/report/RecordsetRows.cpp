#include "shell/report/RecordsetRows.h"

#include <QDate>

#include "store/Engine.h"

namespace tarvex::report {

QVariant toVariant(const store::Value& v) {
  using K = store::Value::Kind;
  switch (v.kind()) {
    case K::Null:
      return {};
    case K::Int:
      return QVariant(qlonglong(v.toInt()));
    case K::Double:
      return QVariant(v.toDouble());
    case K::Bool:
      return QVariant(v.toBool());
    case K::Date: {
      const auto d = v.toDate();
      return d ? QVariant(QDate(d->year, d->month, d->day)) : QVariant();
    }
    case K::Text:
      return QVariant(QString::fromStdString(v.toText()));
  }
  return {};
}

namespace {

class RecordsetRows : public RowSource {
 public:
  explicit RecordsetRows(std::unique_ptr<store::Recordset> rs) : rs_(std::move(rs)) {}

  bool first() override {
    if (!rs_ || rs_->recordCount() == 0) return false;
    rs_->moveFirst();
    return !rs_->eof();
  }
  bool next() override {
    rs_->moveNext();
    return !rs_->eof();
  }
  QVariant value(const QString& column) const override {
    const int pos = rs_->fieldIndex(column.toStdString());
    return pos < 0 ? QVariant() : toVariant(rs_->value(pos));
  }

 private:
  std::unique_ptr<store::Recordset> rs_;
};

}  // namespace

std::unique_ptr<RowSource> recordsetRows(std::unique_ptr<store::Recordset> rs) {
  return std::make_unique<RecordsetRows>(std::move(rs));
}

}  // namespace tarvex::report
