#include "sandbox/ServiceTable.h"

#include "net/Services.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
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

#define SANDBOX_DECLARE_MODULE(name) const ServiceModule& name();
SANDBOX_SERVICE_MODULES(SANDBOX_DECLARE_MODULE)
#undef SANDBOX_DECLARE_MODULE

namespace {

struct MustBeSigned {
    std::string_view name;
    std::string_view signTypeKey;
};

// Every service that changes an account, its money or its projects.
constexpr std::array<MustBeSigned, 10> kMustBeSigned = {{
    {zt::services::login, "sign_type"},
    {zt::services::regest, "sign_type"},
    {zt::services::modifypassword, "sign_type"},
    {zt::services::forgectpassword, "sign_type"},
    {zt::services::fillfullinfo, "sign_type"},
    {zt::services::chipadd, "sign_type"},
    {zt::services::pay, "sign_type"},
    {zt::services::phonePay, "sign_type"},
    {zt::services::cancelorder, "sign_type"},
    {zt::services::cashpay, "signType"},
}};

const MustBeSigned* mustBeSigned(std::string_view service) {
    auto it = std::find_if(kMustBeSigned.begin(), kMustBeSigned.end(),
                           [&](const MustBeSigned& m) { return m.name == service; });
    return it == kMustBeSigned.end() ? nullptr : &*it;
}

}  // namespace

ServiceTable::ServiceTable(std::vector<const ServiceModule*> modules) : modules_(std::move(modules)) {}

const ServiceTable& ServiceTable::standard() {
#define SANDBOX_LIST_MODULE(name) &name(),
    static const ServiceTable table({SANDBOX_SERVICE_MODULES(SANDBOX_LIST_MODULE)});
#undef SANDBOX_LIST_MODULE
    return table;
}

const ServiceEntry* ServiceTable::find(std::string_view service) const {
    for (const ServiceModule* module : modules_) {
        for (const ServiceEntry& entry : module->services) {
            if (entry.name == service) return &entry;
        }
    }
    return nullptr;
}

bool ServiceTable::isSigned(std::string_view service) const {
    if (mustBeSigned(service)) return true;
    const ServiceEntry* entry = find(service);
    return entry && entry->isSigned;
}

std::string_view ServiceTable::signatureTypeKey(std::string_view service) const {
    if (const MustBeSigned* m = mustBeSigned(service)) return m->signTypeKey;
    const ServiceEntry* entry = find(service);
    return entry ? entry->signTypeKey : "sign_type";
}

std::vector<std::string> ServiceTable::problems() const {
    std::vector<std::string> found;
    std::set<std::string_view> services, moduleNames;
    for (const ServiceModule* module : modules_) {
        if (module->name.empty() || !moduleNames.insert(module->name).second) {
            found.push_back(fmt::format("module name \"{}\" is empty or used twice", module->name));
        }
        for (const ServiceEntry& entry : module->services) {
            if (!services.insert(entry.name).second) {
                found.push_back(fmt::format("{} is served twice", entry.name));
            }
            if (!entry.handler) found.push_back(fmt::format("{} has no handler", entry.name));
            if (const MustBeSigned* m = mustBeSigned(entry.name)) {
                if (!entry.isSigned) found.push_back(fmt::format("{} must be signed", entry.name));
                if (entry.signTypeKey != m->signTypeKey) {
                    found.push_back(fmt::format("{} carries its signature type as \"{}\"", entry.name, m->signTypeKey));
                }
            }
        }
        for (const ModuleRoute& route : module->routes) {
            if (!route.handler || route.method.empty() || route.pattern.empty()) {
                found.push_back(fmt::format("{}: the route {} {} is incomplete", module->name, route.method,
                                            route.pattern));
            }
        }
        for (std::size_t i = 0; i < module->seedSteps.size(); ++i) {
            const SeedStep& step = module->seedSteps[i];
            if (step.number != static_cast<int>(i) + 1 || !step.run) {
                found.push_back(fmt::format("{}: seed step {} is not step {} or does nothing", module->name,
                                            step.number, i + 1));
            }
        }
    }
    return found;
}

}  // namespace sandbox
