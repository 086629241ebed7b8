// The seeded data hangs together: what the screens compute from it (sold fraction, days left,
// the support list) has to agree with itself.

#include "sandbox/Checks.h"
#include "sandbox/Database.h"
#include "sandbox/Passwords.h"
#include "sandbox/SampleData.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace {

constexpr double kNow = 1781000000.0;  // 2026-06-09, mid-afternoon in China

TEST(SampleDataTest, ProjectsAgreeWithTheirDatesAndSupports) {
    sandbox::Database db(":memory:");
    sandbox::prepareDatabase(db, kNow);
    const long today = sandbox::chinaDayNumber(kNow);
    const std::string nowText = sandbox::chinaDateTime(kNow);

    auto projects = db.prepare(
        "SELECT project_id, status, total_num, saled_num, active_start, active_end, "
        "(SELECT COALESCE(SUM(num), 0) FROM supports s WHERE s.project_id = p.project_id AND s.status = '1'), "
        "(SELECT COALESCE(MAX(create_date), '') FROM supports s WHERE s.project_id = p.project_id) "
        "FROM projects p");
    int count = 0;
    while (projects.step()) {
        ++count;
        const std::string id = projects.text(0), status = projects.text(1);
        const auto total = projects.integer(2), sold = projects.integer(3);
        const auto start = sandbox::dayNumber(projects.text(4)), end = sandbox::dayNumber(projects.text(5));
        ASSERT_TRUE(start && end) << id;
        EXPECT_LT(*start, *end) << id;
        EXPECT_EQ(projects.integer(6), sold) << id << ": supports add up to the shares sold";
        EXPECT_LE(projects.text(7), nowText) << id << ": no support lies in the future";
        EXPECT_LE(sold, total) << id;
        if (status == "1") {
            EXPECT_GT(*start, today) << id;
            EXPECT_EQ(sold, 0) << id;
        } else if (status == "3") {
            EXPECT_LE(*start, today) << id;
            EXPECT_GE(*end, today) << id;
            EXPECT_LT(sold, total) << id;
        } else {
            EXPECT_LT(*end, today) << id;
            EXPECT_EQ(sold == total, status == "4" || status == "5") << id;
        }
    }
    EXPECT_GE(count, 40);
}

TEST(SampleDataTest, SeedsOnceAndKeepsWhatChangedSince) {
    const auto file =
        std::filesystem::temp_directory_path() / ("zitong-sample-" + std::to_string(getpid()) + ".sqlite");
    {
        sandbox::Database db(file.string());
        sandbox::prepareDatabase(db, kNow);
        db.prepare("UPDATE users SET nickname = 'changed' WHERE phone = ?1")
            .bind(1, sandbox::kVerifiedUser.phone)
            .run();
    }
    {
        sandbox::Database db(file.string());
        sandbox::prepareDatabase(db, kNow + 86400);
        auto user = db.prepare(
            "SELECT nickname, password_salt, password_hash, password_iterations FROM users "
            "WHERE phone = ?1");
        user.bind(1, sandbox::kVerifiedUser.phone);
        ASSERT_TRUE(user.step());
        EXPECT_EQ(user.text(0), "changed");
        // Stored salted and hashed, never as typed.
        EXPECT_EQ(user.text(2).find(sandbox::kVerifiedUser.password), std::string::npos);
        sandbox::PasswordHash stored{user.text(1), user.text(2), static_cast<int>(user.integer(3))};
        EXPECT_TRUE(sandbox::verifyPassword(sandbox::kVerifiedUser.password, stored));
        EXPECT_FALSE(sandbox::verifyPassword("zitong2027", stored));
        auto projects = db.prepare("SELECT COUNT(*) FROM projects");
        ASSERT_TRUE(projects.step());
        EXPECT_EQ(projects.integer(0), 47);
    }
    std::filesystem::remove(file);
}

TEST(SampleDataTest, SaltsDifferForTheSamePassword) {
    auto a = sandbox::hashPassword("zitong2026"), b = sandbox::hashPassword("zitong2026");
    EXPECT_NE(a.salt, b.salt);
    EXPECT_NE(a.hash, b.hash);
}

}  // namespace
