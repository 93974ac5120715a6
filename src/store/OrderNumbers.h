// Which order the program works on: the open-or-create rule of the toolbar
// and the order window's new-order step. Both read the newest order and add
// the next inside one immediate transaction, so two stations never create
// two orders with the same number.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>

#include "store/Engine.h"

namespace tarvex::store {

inline constexpr std::int64_t kLastOrderNumber = 32767;

// The next order number would pass 32767; nothing was created.
class OrderLimitReached : public std::runtime_error {
 public:
  OrderLimitReached() : std::runtime_error("order numbers exhausted") {}
};

// An Orders row whose Number the program cannot carry: Null, or a number outside
// 1..32767 (a spoilt or foreign table). Nothing is taken from it or written for it.
class BadOrderNumber : public std::runtime_error {
 public:
  explicit BadOrderNumber(Value stored)
      : std::runtime_error("order number outside 1..32767"), stored_(std::move(stored)) {}
  // The Number as stored.
  const Value& stored() const { return stored_; }

 private:
  Value stored_;
};

// A stored Number as the program carries it; BadOrderNumber for Null, a
// fraction, a text or anything outside 1..32767, never cut to 16 bits.
std::int16_t orderNumberOf(const Value& stored);

struct OrderChoice {
  std::int16_t number = 0;
  Date date;
  bool created = false;
};

// The newest order while it is open; otherwise (or with no orders) a new order
// numbered one above the newest, dated today. Throws OrderLimitReached, and
// BadOrderNumber when the newest order's number cannot be carried.
OrderChoice openOrCreateOrder(Database& db);

// The new-order step: a new order after the newest when that one is closed
// (order 1 on an empty table); nullopt, writing nothing, while the newest is open.
// Throws OrderLimitReached and BadOrderNumber.
std::optional<OrderChoice> startNextOrder(Database& db);

}  // namespace tarvex::store
