/*
 * Exercises the Database wrapper against in-memory and on-disk files. Statements are prepared,
 * bound by parameter name, then run or stepped row by row, and results are read back by
 * result-column name. Every failure surfaces as DatabaseError. A Transaction rolls back unless
 * commit is called before it is destroyed, and Options can refuse a missing file or a symbolic
 * link.
 */
#include "platform/foundation/Database.h"

#include "tests/platform/foundation/support/TempFiles.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using fnd::Database;
using fnd::DatabaseError;
using testsupport::TempDir;

TEST(DatabaseTest, BindsAndReadsByName) {
    Database db(":memory:");
    db.execute("CREATE TABLE t(id INTEGER PRIMARY KEY, name TEXT, note TEXT, data BLOB, price REAL)");
    // The text holds a quote and SQL keywords, and it reads back unchanged, so bound values are
    // stored as data rather than spliced into the statement. An empty optional binds as NULL.
    db.prepare("INSERT INTO t(name, note, data, price) VALUES(:name, :note, :data, :price)")
        .bind(":name", "朋友 ' OR 1=1 --")
        .bind(":note", std::optional<std::string>{})
        .bindBlob(":data", std::vector<unsigned char>{0, 1, 255})
        .bind(":price", 12.5)
        .run();
    EXPECT_EQ(db.lastInsertId(), 1);
    EXPECT_EQ(db.changes(), 1);
    // Columns are looked up by their result name, so the alias number is used here, not id.
    auto row = db.prepare("SELECT id AS number, name, note, data, price FROM t WHERE id = :id");
    row.bind(":id", 1);
    ASSERT_TRUE(row.step());
    EXPECT_EQ(row.integer("number"), 1);
    EXPECT_EQ(row.text("name"), "朋友 ' OR 1=1 --");
    EXPECT_EQ(row.optionalText("note"), std::nullopt);
    EXPECT_EQ(row.blob("data"), (std::vector<unsigned char>{0, 1, 255}));
    EXPECT_DOUBLE_EQ(row.real("price"), 12.5);
    // Only one row matches, so the second step reports that no row is left.
    EXPECT_FALSE(row.step());
}

TEST(DatabaseTest, UnknownNamesAndBadSqlThrow) {
    Database db(":memory:");
    db.execute("CREATE TABLE t(id INTEGER)");
    // Binding a name the statement lacks throws, and so does asking for a column the result does
    // not have.
    EXPECT_THROW(db.prepare("SELECT id FROM t WHERE id = :id").bind(":other", 1), DatabaseError);
    EXPECT_THROW(db.prepare("SELECT id FROM t").columnIndex("name"), DatabaseError);
    EXPECT_THROW(db.prepare("SELEKT"), DatabaseError);
    EXPECT_THROW(db.execute("DROP TABLE missing"), DatabaseError);
}

TEST(DatabaseTest, ATransactionNotCommittedIsRolledBack) {
    Database db(":memory:");
    db.execute("CREATE TABLE t(id INTEGER)");
    {
        fnd::Transaction transaction(db);
        db.execute("INSERT INTO t VALUES(1)");
    }
    {
        fnd::Transaction transaction(db);
        db.execute("INSERT INTO t VALUES(2)");
        transaction.commit();
    }
    // The first transaction ends without commit, so its insert of 1 is undone. Only 2 remains,
    // giving a count of 1 and a maximum of 2.
    auto all = db.prepare("SELECT COUNT(*) AS n, MAX(id) AS top FROM t");
    ASSERT_TRUE(all.step());
    EXPECT_EQ(all.integer("n"), 1);
    EXPECT_EQ(all.integer("top"), 2);
}

TEST(DatabaseTest, OpenOptionsRefuseAMissingFileOrALink) {
    const TempDir dir;
    const auto& folder = dir.path;
    const auto file = folder / "a.db";
    Database::Options existing;
    existing.create = false;
    EXPECT_THROW(Database(file.string(), existing), DatabaseError);
    { Database made(file.string()); }
    EXPECT_NO_THROW(Database(file.string(), existing));

    // With followLinks off, the link is refused even though its target exists; the default options
    // open the file through it.
    std::filesystem::create_symlink(file, folder / "link.db");
    Database::Options noLinks;
    noLinks.followLinks = false;
    EXPECT_THROW(Database((folder / "link.db").string(), noLinks), DatabaseError);
    EXPECT_NO_THROW(Database((folder / "link.db").string()));
}

}  // namespace
