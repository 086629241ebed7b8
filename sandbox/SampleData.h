#pragma once
// The sandbox's tables and sample data: the gateway's own tables, then each module's schema and
// its numbered seed steps. A step runs once per database, in a transaction of its own, and is
// recorded in the table seed_steps (module, step); a database made by an earlier version gains
// only the steps it lacks and keeps what its users changed. Databases seeded before the steps
// were numbered (no seed_steps table, a "seeded" mark in meta) count the steps marked
// inUnnumberedDatabases as done.
//
// Project status codes used here (only "3" has a meaning in the program: in progress):
//   "1" 预热中 (announced, not yet open)   "2" 众筹失败 (closed short of its target)
//   "3" 进行中 (open for support)          "4" 众筹成功 (fully raised)     "5" 已回款 (paid back)

#include "sandbox/Database.h"
#include "sandbox/Service.h"

#include <vector>

namespace sandbox {

struct SampleUser {
    const char* userId;
    const char* phone;
    const char* password;  // sample accounts only; documented in the README
};

// The two sample accounts: the first has passed real-name verification, the second has not. Every
// module's sample data names them through these.
inline constexpr SampleUser kVerifiedUser{"10000001", "13800000001", "zitong2026"};
inline constexpr SampleUser kUnverifiedUser{"10000002", "13800000002", "zitong2026"};

// Creates the tables when missing and runs the seed steps the database lacks, modules in order
// and steps by number. `now` (seconds since 1970) anchors the sample dates. A step that fails is
// rolled back alone and throws; the steps before it stay done.
void prepareDatabase(Database& db, double now);  // the modules of ServiceTable::standard()
void prepareDatabase(Database& db, double now, const std::vector<const ServiceModule*>& modules);

}  // namespace sandbox
