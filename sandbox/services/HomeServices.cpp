// The home tab's sample rows for the project card's edge cases. The home services themselves (the
// banner and the project list) are the projects module's; this module only reshapes four of its
// open projects near the top of the home list, so that every branch of the card shows on page 1
// while the list keeps its 47 projects:
//   - the 2nd row: a target of 0 shares (the share sold reads 0.00%);
//   - the 3rd row: fewer target shares than sold (above 100%), its supports untouched;
//   - the 4th row: no pictures at all (the placeholder, no download);
//   - the 5th row: a cover whose address answers 404 (the placeholder stays).
// Rows count in the list's order: open projects first, the newest first. The two rows whose figures
// break the rule that no more is sold than offered are listed in home_edge_figures, so that checks
// of that rule can leave them out.

#include "sandbox/Service.h"

#include <string>

namespace sandbox {

namespace {

constexpr const char* kSchema = R"SQL(
CREATE TABLE IF NOT EXISTS home_edge_figures (project_id TEXT PRIMARY KEY REFERENCES projects(project_id));
)SQL";

constexpr const char* kOpenRowAt =
    "(SELECT project_id FROM projects WHERE status = '3' ORDER BY seq DESC LIMIT 1 OFFSET :row)";

// A path no picture is stored under.
constexpr const char* kMissingCover = "/pictures/cover-missing.png";

// Safe to run again on data that has it already.
void seedHomeEdgeRows(Database& db, double) {
    for (int row : {1, 2}) {
        db.prepare(std::string("INSERT OR IGNORE INTO home_edge_figures (project_id) VALUES (") + kOpenRowAt + ")")
            .bind(":row", row)
            .run();
    }
    db.prepare(std::string("UPDATE projects SET total_num = 0 WHERE project_id = ") + kOpenRowAt).bind(":row", 1).run();
    db.prepare(std::string("UPDATE projects SET total_num = MAX(1, saled_num * 2 / 3) WHERE project_id = ") +
               kOpenRowAt)
        .bind(":row", 2)
        .run();
    db.prepare(std::string("UPDATE projects SET picurl = '' WHERE project_id = ") + kOpenRowAt).bind(":row", 3).run();
    db.prepare(std::string("UPDATE projects SET picurl = :cover || ';' || picurl WHERE instr(picurl, :cover) = 0 AND "
                           "project_id = ") +
               kOpenRowAt)
        .bind(":row", 4)
        .bind(":cover", kMissingCover)
        .run();
}

}  // namespace

const ServiceModule& homeServices() {
    static const ServiceModule module{
        .name = "home",
        .schema = kSchema,
        .seedSteps =
            {
                {.number = 1,
                 .what = "open projects with a target of 0, oversold, without pictures, with a missing cover",
                 .run = seedHomeEdgeRows},
            },
    };
    return module;
}

}  // namespace sandbox
