#include "common/DBMan.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/Paths.h"

#include <sqlite3.h>

namespace zt {

void DBMan::Closer::operator()(sqlite3* db) const { sqlite3_close_v2(db); }

DBMan& DBMan::shareDB() {
    static DBMan& instance = []() -> DBMan& {
        static DBMan holder;
        holder.createDB();
        return holder;
    }();
    return instance;
}

DBMan::~DBMan() = default;

std::filesystem::path DBMan::databasePath() { return fnd::Paths::documents() / databaseName; }

void DBMan::createDB() {
    const std::string path = databasePath().string();
    sqlite3* db = nullptr;
    const int result = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (result != SQLITE_OK) {
        fnd::log("database {} could not be opened: {}", path, db ? sqlite3_errmsg(db) : sqlite3_errstr(result));
        sqlite3_close_v2(db);
        database_.reset();
        return;
    }
    database_.reset(db);
}

void DBMan::initAllTableOfDB() {}

}  // namespace zt
