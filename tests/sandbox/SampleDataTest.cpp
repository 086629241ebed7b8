// The seeded data hangs together (what the screens compute from it, sold fraction, days left and
// the support list, agrees with itself), and a database gains later sample data step by step.

#include "sandbox/Checks.h"
#include "sandbox/Database.h"
#include "sandbox/Passwords.h"
#include "sandbox/SampleData.h"
#include "sandbox/ServiceTable.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>
#include <unistd.h>

namespace {

// A fixed clock, so every test seeds the same data. Other times used below are offsets from it.
constexpr double kNow = 1781000000.0;  // 2026-06-09, mid-afternoon in China

// Seeds in memory at kNow. Each project's status must match where today falls in its active
// window, and its sold count must equal its accepted supports.
TEST(SampleDataTest, ProjectsAgreeWithTheirDatesAndSupports) {
    sandbox::Database db(":memory:");
    sandbox::prepareDatabase(db, kNow);
    const long today = sandbox::chinaDayNumber(kNow);
    const std::string nowText = sandbox::chinaDateTime(kNow);

    // Projects listed in home_edge_figures are left out. The two subqueries give the sum of num
    // over supports with status '1' (0 when there are none) and the latest create_date of any
    // support ('' when there are none).
    auto projects = db.prepare(
        "SELECT project_id, status, total_num, saled_num, active_start, active_end, "
        "(SELECT COALESCE(SUM(num), 0) FROM supports s WHERE s.project_id = p.project_id AND s.status = '1'), "
        "(SELECT COALESCE(MAX(create_date), '') FROM supports s WHERE s.project_id = p.project_id) "
        "FROM projects p WHERE project_id NOT IN (SELECT project_id FROM home_edge_figures)");
    int count = 0;
    while (projects.step()) {
        ++count;
        const std::string id = projects.text(0), status = projects.text(1);
        const auto total = projects.integer(2), sold = projects.integer(3);
        const auto start = sandbox::dayNumber(projects.text(4)), end = sandbox::dayNumber(projects.text(5));
        ASSERT_TRUE(start && end) << id;
        EXPECT_LT(*start, *end) << id;
        EXPECT_EQ(projects.integer(6), sold) << id << ": supports add up to the shares sold";
        // This compares text, so it holds only while both sides share one fixed-width date-time
        // form.
        EXPECT_LE(projects.text(7), nowText) << id << ": no support lies in the future";
        EXPECT_LE(sold, total) << id;
        // Status '1' is upcoming: it starts after today and nothing is sold. Status '3' is
        // running: its window covers today and shares remain. Any other status has ended, and is
        // sold out exactly when the status is '4' or '5'.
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

// Every product has six monthly prices, the first of each month, rising to its own price.
TEST(SampleDataTest, EveryProductHasSixMonthlyPricesEndingAtItsPrice) {
    sandbox::Database db(":memory:");
    sandbox::prepareDatabase(db, kNow);
    // Ordering by sku keeps failure messages in a stable order.
    auto products = db.prepare("SELECT sku_id, price FROM products ORDER BY sku_id");
    int count = 0;
    while (products.step()) {
        ++count;
        const std::string sku = products.text("sku_id");
        auto prices = db.prepare("SELECT date, price FROM product_prices WHERE sku_id = :sku_id ORDER BY date");
        prices.bind(":sku_id", sku);
        std::vector<std::pair<std::string, std::string>> rows;
        while (prices.step()) rows.emplace_back(prices.text("date"), prices.text("price"));
        // ASSERT stops the test here, so front() and back() below never run on fewer than six
        // rows.
        ASSERT_EQ(rows.size(), 6u) << sku;
        EXPECT_EQ(rows.front().first, "2026-01-01") << sku;
        EXPECT_EQ(rows.back().first, "2026-06-01") << sku;
        EXPECT_EQ(rows.back().second, products.text("price")) << sku;
        // Prices are compared as integers via stoll. As text, "900" would sort after "1000".
        for (std::size_t i = 1; i < rows.size(); ++i) {
            EXPECT_LE(std::stoll(rows[i - 1].second), std::stoll(rows[i].second)) << sku;
        }
    }
    EXPECT_EQ(count, 18);
}

// The figures of the sample projects and their supports, one line per row, in seeding order.
std::vector<std::string> figuresOf(double now) {
    sandbox::Database db(":memory:");
    sandbox::prepareDatabase(db, now);
    std::vector<std::string> figures;
    // Projects are ordered by seq and supports by id, so two lists compare line by line. Only
    // figures are kept, no dates.
    auto projects = db.prepare("SELECT project_id, price, total_num, saled_num, num, years FROM projects ORDER BY seq");
    while (projects.step()) {
        figures.push_back(projects.text("project_id") + " " + std::to_string(projects.integer("price")) + " " +
                          std::to_string(projects.integer("total_num")) + " " +
                          std::to_string(projects.integer("saled_num")) + " " +
                          std::to_string(projects.integer("num")) + " " + projects.text("years"));
    }
    auto supports = db.prepare("SELECT project_id, user_id, phone, num, status FROM supports ORDER BY id");
    while (supports.step()) {
        figures.push_back(supports.text("project_id") + " " + supports.text("user_id") + " " +
                          supports.text("phone") + " " + std::to_string(supports.integer("num")) + " " +
                          supports.text("status"));
    }
    return figures;
}

// Seeding at a different clock time may shift dates but must give identical figures.
TEST(SampleDataTest, TheFiguresAreTheSameWhateverTheTimeOfSeeding) {
    const auto figures = figuresOf(kNow);
    ASSERT_GT(figures.size(), 47u);
    // Early morning, late evening and weeks later: the dates move with the clock, the figures not.
    for (const double other : {kNow - 14 * 3600.0, kNow + 9 * 3600.0 + 1234, kNow + 37 * 86400.0}) {
        EXPECT_EQ(figuresOf(other), figures) << std::fixed << other;
    }
}

// A database file of the test's own, removed afterwards.
class DatabaseFile {
public:
    // The path is unique per process and test. Any leftover file is removed, so each test starts
    // without a database.
    DatabaseFile()
        : path_(std::filesystem::temp_directory_path() /
                ("zitong-sample-" + std::to_string(getpid()) + "-" +
                 testing::UnitTest::GetInstance()->current_test_info()->name() + ".sqlite")) {
        std::filesystem::remove(path_);
    }
    ~DatabaseFile() { std::filesystem::remove(path_); }
    std::string path() const { return path_.string(); }

private:
    std::filesystem::path path_;
};

// Expects the query to yield one row with an integer in its first column. The result of step is
// not checked.
std::int64_t count(sandbox::Database& db, const char* fixedSql) {
    auto statement = db.prepare(fixedSql);
    statement.step();
    return statement.integer(0);
}

// Every step of the given modules, as "module/step".
std::set<std::string> stepsOf(const std::vector<const sandbox::ServiceModule*>& modules) {
    // Step numbers are joined to their module's name, so equal numbers in different modules stay
    // distinct.
    std::set<std::string> steps;
    for (const auto* module : modules) {
        for (const auto& step : module->seedSteps) {
            steps.insert(std::string(module->name) + "/" + std::to_string(step.number));
        }
    }
    return steps;
}

std::set<std::string> stepsDone(sandbox::Database& db) {
    std::set<std::string> done;
    auto rows = db.prepare("SELECT module, step FROM seed_steps");
    while (rows.step()) done.insert(rows.text("module") + "/" + std::to_string(rows.integer("step")));
    return done;
}

// A module of a later version: notes that its steps add, one row per step run.
constexpr const char* kNotesSchema = "CREATE TABLE IF NOT EXISTS notes (step INTEGER, text TEXT);";
// Each step inserts one row tagged with its number, so counting rows by step shows how many times
// each step ran.
void firstNotes(sandbox::Database& db, double) { db.execute("INSERT INTO notes VALUES (1, 'first')"); }
void secondNotes(sandbox::Database& db, double) { db.execute("INSERT INTO notes VALUES (2, 'second')"); }
// Inserts a row and then throws, so a test can see whether the half-done insert is rolled back.
void brokenNotes(sandbox::Database& db, double) {
    db.execute("INSERT INTO notes VALUES (2, 'half')");
    throw sandbox::DatabaseError("broken on purpose");
}

// Every version of the notes module shares its name and schema and differs only in its steps.
sandbox::ServiceModule notes(std::vector<sandbox::SeedStep> steps) {
    return sandbox::ServiceModule{.name = "notes", .schema = kNotesSchema, .seedSteps = std::move(steps)};
}

TEST(SampleDataTest, AnEarlierDatabaseGainsOnlyTheStepsItLacksAndKeepsItsChanges) {
    DatabaseFile file;
    const auto& standard = sandbox::ServiceTable::standard().modules();
    {
        sandbox::Database db(file.path());
        sandbox::prepareDatabase(db, kNow);
        EXPECT_EQ(stepsDone(db), stepsOf(standard));
        // A change made after seeding must survive later preparations, which shows they add steps
        // rather than reseed.
        db.prepare("UPDATE users SET nickname = 'changed' WHERE phone = ?1")
            .bind(1, sandbox::kVerifiedUser.phone)
            .run();
    }
    const auto v2 = notes({{.number = 1, .run = firstNotes}});
    const auto v3 = notes({{.number = 1, .run = firstNotes}, {.number = 2, .run = secondNotes}});
    // v2 adds step 1, v3 adds step 2, and v3 again adds nothing. One row per step shows each ran
    // exactly once.
    for (const sandbox::ServiceModule* later : {&v2, &v3, &v3}) {
        sandbox::Database db(file.path());
        auto modules = standard;
        modules.push_back(later);
        // The clock is a day later, as when the database is reopened another time.
        sandbox::prepareDatabase(db, kNow + 86400, modules);
    }
    sandbox::Database db(file.path());
    EXPECT_EQ(count(db, "SELECT COUNT(*) FROM notes WHERE step = 1"), 1);
    EXPECT_EQ(count(db, "SELECT COUNT(*) FROM notes WHERE step = 2"), 1);
    EXPECT_EQ(count(db, "SELECT COUNT(*) FROM users WHERE nickname = 'changed'"), 1);
    auto expected = stepsOf(standard);
    expected.insert({"notes/1", "notes/2"});
    EXPECT_EQ(stepsDone(db), expected);
}

TEST(SampleDataTest, AFailingStepIsUndoneAloneAndRunsAgainLater) {
    sandbox::Database db(":memory:");
    const auto broken = notes({{.number = 1, .run = firstNotes}, {.number = 2, .run = brokenNotes}});
    // Step 1 is kept. Step 2's insert is undone along with its failure, and only notes/1 is
    // recorded as done.
    EXPECT_THROW(sandbox::prepareDatabase(db, kNow, {&broken}), sandbox::DatabaseError);
    EXPECT_EQ(count(db, "SELECT COUNT(*) FROM notes"), 1);
    EXPECT_EQ(stepsDone(db), (std::set<std::string>{"notes/1"}));

    const auto fixed = notes({{.number = 1, .run = firstNotes}, {.number = 2, .run = secondNotes}});
    // The fixed module runs only step 2: 'second' appears once, the half row never does, and step
    // 1 is not repeated.
    sandbox::prepareDatabase(db, kNow, {&fixed});
    EXPECT_EQ(count(db, "SELECT COUNT(*) FROM notes WHERE text = 'second'"), 1);
    EXPECT_EQ(count(db, "SELECT COUNT(*) FROM notes WHERE text = 'half'"), 0);
}

TEST(SampleDataTest, ADatabaseSeededBeforeStepsWereNumberedUpgradesCleanly) {
    DatabaseFile file;
    // What the sandbox made before its steps were numbered: the accounts and projects, a "seeded"
    // mark, no table of steps.
    std::vector<const sandbox::ServiceModule*> earlier;
    for (const auto* module : sandbox::ServiceTable::standard().modules()) {
        if (module->name == "accounts" || module->name == "projects") earlier.push_back(module);
    }
    // Both modules must be found, or the older layout below would not be what the test claims.
    ASSERT_EQ(earlier.size(), 2u);
    {
        sandbox::Database db(file.path());
        sandbox::prepareDatabase(db, kNow, earlier);
        // Dropping seed_steps and writing a seeded mark into meta recreates the older layout.
        db.execute("DROP TABLE seed_steps");
        db.execute("INSERT INTO meta (key, value) VALUES ('seeded', '2026-06-09 14:33:20')");
        db.prepare("UPDATE users SET nickname = 'changed' WHERE phone = ?1")
            .bind(1, sandbox::kVerifiedUser.phone)
            .run();
    }
    sandbox::Database db(file.path());
    auto modules = sandbox::ServiceTable::standard().modules();
    const auto later = notes({{.number = 1, .run = firstNotes}});
    modules.push_back(&later);
    // Running the first steps again would break on the rows they added before.
    ASSERT_NO_THROW(sandbox::prepareDatabase(db, kNow + 86400, modules));
    EXPECT_EQ(stepsDone(db), stepsOf(modules));
    // Exactly 47 projects with seq at most 47 show the projects were not inserted a second time.
    EXPECT_EQ(count(db, "SELECT COUNT(*) FROM projects WHERE seq <= 47"), 47);
    EXPECT_EQ(count(db, "SELECT COUNT(*) FROM users WHERE nickname = 'changed'"), 1);
    EXPECT_EQ(count(db, "SELECT COUNT(*) FROM notes"), 1);
}

TEST(SampleDataTest, PasswordsAreStoredSaltedAndHashed) {
    sandbox::Database db(":memory:");
    sandbox::prepareDatabase(db, kNow);
    auto user = db.prepare("SELECT * FROM users WHERE phone = ?1");
    user.bind(1, sandbox::kVerifiedUser.phone);
    ASSERT_TRUE(user.step());
    // The stored hash must not contain the plain password. Verifying needs the stored salt, hash
    // and iteration count together.
    EXPECT_EQ(user.text("password_hash").find(sandbox::kVerifiedUser.password), std::string::npos);
    sandbox::PasswordHash stored{user.text("password_salt"), user.text("password_hash"),
                                 static_cast<int>(user.integer("password_iterations"))};
    EXPECT_TRUE(sandbox::verifyPassword(sandbox::kVerifiedUser.password, stored));
    EXPECT_FALSE(sandbox::verifyPassword("zitong2027", stored));
    // Asking for an unknown column throws rather than returning empty text.
    EXPECT_THROW(user.text("no_such_column"), sandbox::DatabaseError);
}

TEST(SampleDataTest, SaltsDifferForTheSamePassword) {
    // Two hashes of the same password get distinct salts, and so distinct hashes.
    auto a = sandbox::hashPassword("zitong2026"), b = sandbox::hashPassword("zitong2026");
    EXPECT_NE(a.salt, b.salt);
    EXPECT_NE(a.hash, b.hash);
}

}  // namespace
