/*
 * Reading the highest number and inserting the next one happen in one immediate transaction, under
 * a single write lock, so two stations never get the same number.
 */
#include "store/Numbering.h"

namespace tarvex::store {

std::int64_t insertWithNextNumber(Database& db, const std::string& maxSql, const std::vector<Value>& maxParams,
                                  const std::function<void(std::int64_t next)>& insert) {
  std::int64_t next = 0;
  db.immediate([&] {
    Value highest = db.scalar(maxSql, maxParams);
    next = highest.isNull() ? 1 : highest.toInt() + 1;
    insert(next);
  });
  return next;
}

}  // namespace tarvex::store
