#include <gtest/gtest.h>
#include <sqlite3.h>

#include <memory>
#include <string>
#include <string_view>

#include "platform/SqliteStatements.h"

namespace galewright::platform::sqlite {
namespace {

struct Closer {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};

// Every table of the game declares its text columns NOT NULL, so no store's
// test ever reads a NULL text; these read one (an optional text a later
// schema may add, a LEFT JOIN) and the values that border on it.
TEST(SqliteStatementsTest, ReadsNullEmptyAndBinaryTextsAsTheyAre) {
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &raw), SQLITE_OK);
    const std::unique_ptr<sqlite3, Closer> db(raw);
    ASSERT_EQ(sqlite3_exec(db.get(), "CREATE TABLE t (note TEXT)", nullptr, nullptr, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db.get(), "INSERT INTO t (rowid, note) VALUES (1, NULL)", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    const Statement insert = Prepare(db.get(), "INSERT INTO t (rowid, note) VALUES (?1, ?2)");
    ASSERT_TRUE(insert);
    const std::string withNul("Ana\0Bo", 6);
    // A default view has no data pointer at all.
    const std::string_view texts[] = {std::string_view(), withNul};
    for (int i = 0; i < 2; ++i) {
        sqlite3_bind_int(insert.get(), 1, i + 2);
        BindText(insert.get(), 2, texts[i]);
        ASSERT_EQ(sqlite3_step(insert.get()), SQLITE_DONE);
        sqlite3_reset(insert.get());
    }

    const Statement read = Prepare(db.get(), "SELECT typeof(note), note FROM t ORDER BY rowid");
    ASSERT_TRUE(read);
    ASSERT_EQ(sqlite3_step(read.get()), SQLITE_ROW);
    EXPECT_EQ(ColumnText(read.get(), 0), "null");
    EXPECT_EQ(ColumnText(read.get(), 1), "");
    // An empty text bound stays a text, not a NULL.
    ASSERT_EQ(sqlite3_step(read.get()), SQLITE_ROW);
    EXPECT_EQ(ColumnText(read.get(), 0), "text");
    EXPECT_EQ(ColumnText(read.get(), 1), "");
    ASSERT_EQ(sqlite3_step(read.get()), SQLITE_ROW);
    EXPECT_EQ(ColumnText(read.get(), 1), withNul);
    EXPECT_EQ(sqlite3_step(read.get()), SQLITE_DONE);

    EXPECT_FALSE(Prepare(db.get(), "SELECT FROM nowhere"));
}

}  // namespace
}  // namespace galewright::platform::sqlite
