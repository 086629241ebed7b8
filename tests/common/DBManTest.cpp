/*
 * Checks DBMan's single shared SQLite database. The file's path is in the documents folder, and
 * the file does not exist until shareDB is first called. Six threads making that first call at
 * once all get the same instance. The connection it opens is writable and points at that path, and
 * initAllTableOfDB creates no tables.
 */
#include "common/DBMan.h"

#include "platform/foundation/Paths.h"

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <thread>
#include <vector>

using zt::DBMan;

namespace {

// The test program has a data folder of its own (tests/TestMain.cpp).
TEST(DBManTest, OneDatabaseFileInTheDataFolderOpenedOnFirstUse) {
    const auto path = fnd::Paths::documents() / "zavovaziVA";
    EXPECT_EQ(DBMan::databasePath(), path);
    // The file must not exist yet, so this holds only if nothing else in the test program has
    // called shareDB before.
    EXPECT_FALSE(std::filesystem::exists(path));

    std::vector<DBMan*> seen(6);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < seen.size(); ++i) threads.emplace_back([&seen, i] { seen[i] = &DBMan::shareDB(); });
    for (auto& t : threads) t.join();
    for (auto* instance : seen) EXPECT_EQ(instance, &DBMan::shareDB());

    DBMan& holder = DBMan::shareDB();
    ASSERT_NE(holder.database(), nullptr);
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(std::filesystem::path(sqlite3_db_filename(holder.database(), "main")), path);
    EXPECT_EQ(sqlite3_db_readonly(holder.database(), "main"), 0);

    // No table is defined.
    holder.initAllTableOfDB();
    sqlite3_stmt* statement = nullptr;
    // sqlite_master lists every table, index, view and trigger, so a count of 0 means none exist.
    ASSERT_EQ(sqlite3_prepare_v2(holder.database(), "SELECT count(*) FROM sqlite_master", -1, &statement, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(statement, 0), 0);
    sqlite3_finalize(statement);
}

}  // namespace
