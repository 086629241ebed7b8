#pragma once
// The program's one local SQLite database: the file "zavovaziVA" in the user's data folder
// (fnd::Paths::documents(), the documents folder of this program), opened when the shared holder
// is first used and created when missing. No table is defined yet.

#include "platform/foundation/Database.h"

#include <filesystem>
#include <memory>

namespace zt {

class DBMan {
public:
    static constexpr const char* databaseName = "zavovaziVA";

    // Created on first use, also under concurrent first calls, and the database opened then.
    static DBMan& shareDB();

    static std::filesystem::path databasePath();
    // Opens (creating when missing) the database at databasePath(); a failure is logged and leaves
    // no database.
    void createDB();
    // No table is defined.
    void initAllTableOfDB();

    // The open database; null when it could not be opened.
    sqlite3* database() const { return database_ ? database_->handle() : nullptr; }

    ~DBMan();
    DBMan(const DBMan&) = delete;
    DBMan& operator=(const DBMan&) = delete;

private:
    DBMan() = default;

    std::unique_ptr<fnd::Database> database_;
};

}  // namespace zt
