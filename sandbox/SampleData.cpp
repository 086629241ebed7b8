/*
 * Creates the gateway's and the modules' tables and runs the seed steps that seed_steps does not
 * list. For a database that lacks seed_steps, the table is created. If meta holds the "seeded"
 * mark, the steps flagged inUnnumberedDatabases are recorded as done, in one transaction. Each
 * remaining step then runs and is recorded in a transaction of its own.
 */
#include "sandbox/SampleData.h"

#include "sandbox/Checks.h"
#include "sandbox/ServiceTable.h"

#include "platform/foundation/Log.h"

#include <fmt/format.h>

#include <set>
#include <string>
#include <utility>

namespace sandbox {

namespace {

// The gateway's own tables; each module brings its own.
constexpr const char* kGatewaySchema = R"SQL(
CREATE TABLE IF NOT EXISTS meta (key TEXT PRIMARY KEY, value TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS pictures (path TEXT PRIMARY KEY, content_type TEXT NOT NULL, data BLOB NOT NULL);
CREATE TABLE IF NOT EXISTS objects (
  bucket TEXT NOT NULL, object_key TEXT NOT NULL, content_type TEXT, data BLOB NOT NULL,
  PRIMARY KEY (bucket, object_key));
)SQL";

constexpr const char* kStepsSchema = R"SQL(
CREATE TABLE IF NOT EXISTS seed_steps (
  module TEXT NOT NULL, step INTEGER NOT NULL, done_at TEXT NOT NULL, PRIMARY KEY (module, step));
)SQL";

// A row from step() means sqlite_master lists a table of that name.
bool hasTable(Database& db, const char* name) {
    auto statement = db.prepare("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = :name");
    statement.bind(":name", std::string_view(name));
    return statement.step();
}

void markDone(Database& db, std::string_view module, int step, double now) {
    db.prepare("INSERT INTO seed_steps (module, step, done_at) VALUES (:module, :step, :done_at)")
        .bind(":module", module)
        .bind(":step", step)
        .bind(":done_at", chinaDateTime(now))
        .run();
}

}  // namespace

void prepareDatabase(Database& db, double now) {
    prepareDatabase(db, now, ServiceTable::standard().modules());
}

void prepareDatabase(Database& db, double now, const std::vector<const ServiceModule*>& modules) {
    // Checked before any schema runs; the gateway schema creates meta but not seed_steps, so this
    // tells an earlier numbered database from an unnumbered or new one.
    const bool numbered = hasTable(db, "seed_steps");
    db.execute(kGatewaySchema);
    for (const ServiceModule* module : modules) {
        // A null or empty schema is skipped.
        if (module->schema && *module->schema) db.execute(module->schema);
    }

    if (!numbered) {
        // Made before steps were numbered (it has the "seeded" mark), or brand new: the table of
        // steps comes in one transaction with what an unnumbered database already holds.
        auto seeded = db.prepare("SELECT 1 FROM meta WHERE key = 'seeded'");
        // A new database has an empty meta here, so it records no step as done and later runs them
        // all.
        const bool unnumbered = seeded.step();
        Transaction transaction(db);
        db.execute(kStepsSchema);
        if (unnumbered) {
            for (const ServiceModule* module : modules) {
                for (const SeedStep& step : module->seedSteps) {
                    if (step.inUnnumberedDatabases) markDone(db, module->name, step.number, now);
                }
            }
        }
        transaction.commit();
    }

    // The done steps are read once, before any step runs, into a set keyed by module name and step
    // number.
    std::set<std::pair<std::string, std::int64_t>> done;
    {
        auto rows = db.prepare("SELECT module, step FROM seed_steps");
        while (rows.step()) done.emplace(rows.text("module"), rows.integer("step"));
    }
    for (const ServiceModule* module : modules) {
        for (const SeedStep& step : module->seedSteps) {
            if (done.count({std::string(module->name), step.number})) continue;
            try {
                Transaction transaction(db);
                step.run(db, now);
                // The step and its record share one transaction, so commit is reached only when
                // both succeed; a failed step is not recorded and is tried again at the next
                // start.
                markDone(db, module->name, step.number, now);
                transaction.commit();
            } catch (const std::exception& error) {
                // The message names the module and step; steps committed before this one stay
                // done.
                throw DatabaseError(fmt::format("sample data {} step {}: {}", module->name, step.number, error.what()));
            }
            fnd::log("sandbox: sample data {} step {} added ({})", module->name, step.number, step.what);
        }
    }
}

}  // namespace sandbox
