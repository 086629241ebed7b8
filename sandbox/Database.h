#pragma once
// The sandbox's connection is the platform's.

#include "platform/foundation/Database.h"

namespace sandbox {

using fnd::Database;
using fnd::DatabaseError;
using fnd::Statement;
using fnd::Transaction;

}  // namespace sandbox
