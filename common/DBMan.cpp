/*
 * Keeps one process-wide holder whose SQLite database is opened on the first access through
 * shareDB.
 */
#include "common/DBMan.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/Paths.h"

namespace zt {

DBMan& DBMan::shareDB() {
    // Function-local statics make the creation and the createDB call run once, even when first
    // calls race.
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
    // Closes any database opened earlier, so calling createDB again reopens the file.
    database_.reset();
    fnd::Database::Options options;
    options.sharedByThreads = true;  // the holder is shared by the whole program
    try {
        database_ = std::make_unique<fnd::Database>(path, options);
    } catch (const fnd::DatabaseError& error) {
        fnd::log("database could not be opened: {}", error.what());
    }
}

void DBMan::initAllTableOfDB() {}

}  // namespace zt
