#pragma once
// The modules of services joined into one table: entries found by service name. Whether a service
// is signed, and how, is the gateway's table's (net/Services.h) whether or not a module serves it
// yet, so that no module can forget the check.

#include "sandbox/Service.h"

#include <string>
#include <string_view>
#include <vector>

namespace sandbox {

class ServiceTable {
public:
    explicit ServiceTable(std::vector<const ServiceModule*> modules);

    // Every module in services/, in the order their sample data is seeded.
    static const ServiceTable& standard();

    const std::vector<const ServiceModule*>& modules() const { return modules_; }
    const ServiceEntry* find(std::string_view service) const;  // nullptr when not served
    bool isSigned(std::string_view service) const;
    std::string_view signatureTypeKey(std::string_view service) const;

    // What is wrong with the modules, one line each: an entry that names no service of the
    // gateway's table, a service served twice or by no handler, an older form as sent that cannot
    // be told apart (or one told apart that the service does not have), a module name used twice,
    // seed steps not numbered 1, 2, 3 ..., a route without a handler. A gateway with problems does
    // not start.
    std::vector<std::string> problems() const;

private:
    std::vector<const ServiceModule*> modules_;
};

}  // namespace sandbox
