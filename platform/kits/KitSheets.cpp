/*
 * Keeps the process's one installed KitSheets in a function-local static slot; reading and
 * replacing it both take one mutex, and installing null clears it.
 */
#include "platform/kits/KitSheets.h"

#include <mutex>

namespace kits {

namespace {
std::mutex sheetsMutex;
std::shared_ptr<KitSheets>& sheetsSlot() {
    static std::shared_ptr<KitSheets> slot;
    return slot;
}
}  // namespace

std::shared_ptr<KitSheets> KitSheets::installed() {
    std::lock_guard lock(sheetsMutex);
    return sheetsSlot();
}

void KitSheets::install(std::shared_ptr<KitSheets> sheets) {
    std::lock_guard lock(sheetsMutex);
    sheetsSlot() = std::move(sheets);
}

}  // namespace kits
