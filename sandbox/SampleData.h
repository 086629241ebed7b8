#pragma once
// The sandbox's tables and the sample data that a new database is seeded with.
//
// Project status codes used here (only "3" has a meaning in the program: in progress):
//   "1" 预热中 (announced, not yet open)   "2" 众筹失败 (closed short of its target)
//   "3" 进行中 (open for support)          "4" 众筹成功 (fully raised)     "5" 已回款 (paid back)

#include "sandbox/Database.h"

namespace sandbox {

struct SampleUser {
    const char* phone;
    const char* password;  // sample accounts only; documented in the README
};

// The two sample accounts: the first has passed real-name verification, the second has not.
inline constexpr SampleUser kVerifiedUser{"13800000001", "zitong2026"};
inline constexpr SampleUser kUnverifiedUser{"13800000002", "zitong2026"};

// Creates the tables when missing and seeds a database that has never been seeded.
// `now` (seconds since 1970) anchors the projects' dates.
void prepareDatabase(Database& db, double now);

}  // namespace sandbox
