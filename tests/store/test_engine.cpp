#include <gtest/gtest.h>

#include "TestDb.h"
#include "store/Engine.h"

using namespace tarvex::store;
using tarvex::test::TestDb;

namespace {

int errorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const EngineError& e) {
    return e.number();
  }
  return 0;
}

}  // namespace

TEST(Engine, OpensAddsAndReadsBack) {
  TestDb t;
  auto db = Database::open(t.path());
  auto rs = db->openTable("orders");
  EXPECT_EQ(rs->tableName(), "Orders");
  EXPECT_EQ(rs->recordCount(), 0);
  EXPECT_TRUE(rs->bof());
  EXPECT_TRUE(rs->eof());
  rs->addNew();
  rs->setValue("NUMBER", 1);
  rs->setValue("Order_Date", Date{2024, 1, 2});
  rs->setValue("CustomerName", "שלום");
  rs->update();
  EXPECT_EQ(rs->recordCount(), 1);
  rs->moveLast();
  EXPECT_EQ(rs->value("Number"), Value(1));
  EXPECT_EQ(rs->value(1), Value(Date{2024, 1, 2}));
  EXPECT_EQ(rs->value("Open_Close"), Value(false));
  EXPECT_EQ(rs->value("customername"), Value("שלום"));
  EXPECT_TRUE(rs->value("CustomerTel").isNull());
  EXPECT_EQ(db->scalar("SELECT Order_Date FROM Orders"), Value("2024-01-02"));
}

TEST(Engine, OpenErrors) {
  TestDb t;
  EXPECT_EQ(errorOf([&] { Database::open(t.dir() + "/missing.mdb"); }), err::FileNotFound);
  EXPECT_EQ(errorOf([&] { Database::open(t.dir() + "/no/such/folder.mdb"); }), err::InvalidPath);
  EXPECT_EQ(errorOf([&] { Database::open(""); }), err::InvalidPath);
}
