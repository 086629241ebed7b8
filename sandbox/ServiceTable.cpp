/*
 * Joins the service modules named in the list macro into one table and checks them for
 * consistency. The same macro list is expanded twice: once to declare each module's accessor
 * function, and once to take the addresses of those functions for the table that standard()
 * builds. find() looks entries up across the modules. isSigned() and signatureTypeKey() ask the
 * gateway's own table instead of any module. problems() walks every module's entries, routes and
 * seed steps and returns one line of text for each inconsistency it finds.
 */
#include "sandbox/ServiceTable.h"

#include "net/Services.h"

#include <fmt/format.h>

#include <set>

namespace sandbox {

// Each module is defined in its own file in services/. A new area of services is one file there,
// defining `const ServiceModule& <name>()`, and one line in this list.
#define SANDBOX_SERVICE_MODULES(MODULE) \
    MODULE(accountServices)             \
    MODULE(projectServices)             \
    MODULE(homeServices)                \
    MODULE(identityServices)            \
    MODULE(communityServices)           \
    MODULE(holdingServices)             \
    MODULE(supportServices)             \
    MODULE(friendHelpServices)          \
    MODULE(friendsServices)             \
    MODULE(walletServices)              \
    MODULE(invitationServices)          \
    MODULE(userCentreServices)          \
    MODULE(catalogueServices)           \
    MODULE(olderAccountServices)        \
    MODULE(recordServices)              \
    MODULE(phonePayServices)

// Declares each module's accessor so that standard() can call it by name through the list macro.
#define SANDBOX_DECLARE_MODULE(name) const ServiceModule& name();
SANDBOX_SERVICE_MODULES(SANDBOX_DECLARE_MODULE)
#undef SANDBOX_DECLARE_MODULE

ServiceTable::ServiceTable(std::vector<const ServiceModule*> modules) : modules_(std::move(modules)) {}

const ServiceTable& ServiceTable::standard() {
#define SANDBOX_LIST_MODULE(name) &name(),
    // A function-local static is built once, on the first call. Its modules keep the list's order.
    static const ServiceTable table({SANDBOX_SERVICE_MODULES(SANDBOX_LIST_MODULE)});
#undef SANDBOX_LIST_MODULE
    return table;
}

// A linear scan in module order, where the first matching entry wins. Once problems() reports no
// service served twice, at most one entry can match.
const ServiceEntry* ServiceTable::find(std::string_view service) const {
    for (const ServiceModule* module : modules_) {
        for (const ServiceEntry& entry : module->services) {
            if (entry.name() == service) return &entry;
        }
    }
    return nullptr;
}

bool ServiceTable::isSigned(std::string_view service) const {
    // Asks the gateway's table, not the modules, so a service that no module serves yet still
    // reports whether it is signed.
    const zt::GatewayService* known = zt::services::find(service);
    return known && known->isSigned;
}

std::string_view ServiceTable::signatureTypeKey(std::string_view service) const {
    const zt::GatewayService* known = zt::services::find(service);
    // When the gateway's table does not know the service, the key falls back to "sign_type".
    return known ? known->signTypeKey : "sign_type";
}

std::vector<std::string> ServiceTable::problems() const {
    std::vector<std::string> found;
    // Sets of the names seen so far; insert() returns false in .second when a name was already
    // present.
    std::set<std::string_view> services, moduleNames;
    for (const ServiceModule* module : modules_) {
        // An empty name and a repeated name share one message. A second empty module name meets
        // both conditions but is still reported once.
        if (module->name.empty() || !moduleNames.insert(module->name).second) {
            found.push_back(fmt::format("module name \"{}\" is empty or used twice", module->name));
        }
        for (const ServiceEntry& entry : module->services) {
            if (!entry.service) {
                found.push_back(fmt::format("{}: an entry names no service", module->name));
                // Skips the remaining checks, because each of them dereferences entry.service.
                continue;
            }
            // Compares pointers, not names: the entry must point at the gateway's own object, not
            // at another one that happens to have the same name.
            if (zt::services::find(entry.name()) != entry.service) {
                found.push_back(fmt::format("{} is not the gateway's entry of that name", entry.name()));
            }
            if (!services.insert(entry.name()).second) {
                found.push_back(fmt::format("{} is served twice", entry.name()));
            }
            if (!entry.handler) found.push_back(fmt::format("{} has no handler", entry.name()));
            const auto& older = entry.service->olderForm;
            // The entry must carry an olderForm exactly when the service has an older form that is
            // not a GET and whose values are as sent. The two messages say which side of that rule
            // is broken.
            const bool olderPostAsSent = older && !older->get && older->valuesAsSent;
            if (olderPostAsSent != (entry.olderForm != nullptr)) {
                found.push_back(olderPostAsSent
                                    ? fmt::format("{} cannot tell its older form apart", entry.name())
                                    : fmt::format("{} tells apart an older form it does not have", entry.name()));
            }
        }
        for (const ModuleRoute& route : module->routes) {
            if (!route.handler || route.method.empty() || route.pattern.empty()) {
                found.push_back(fmt::format("{}: the route {} {} is incomplete", module->name, route.method,
                                            route.pattern));
            }
        }
        // Steps must be numbered 1, 2, 3 … in vector order. For example, steps numbered 1, 2, 4
        // fail at index 2 and report "seed step 4 is not step 3".
        for (std::size_t i = 0; i < module->seedSteps.size(); ++i) {
            const SeedStep& step = module->seedSteps[i];
            if (step.number != static_cast<int>(i) + 1 || !step.run) {
                found.push_back(fmt::format("{}: seed step {} is not step {} or does nothing", module->name,
                                            step.number, i + 1));
            }
        }
    }
    // An empty vector means the table has no problems.
    return found;
}

}  // namespace sandbox
