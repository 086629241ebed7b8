#pragma once
// One request as the sandbox saw it: what was asked and how it ended. Field names only: values
// can be passwords, signatures or codes.

#include <string>
#include <vector>

namespace sandbox {

struct Received {
    std::string what;                     // the service name, or "PUT /zitong/<key>" and the like
    std::vector<std::string> fieldNames;  // sorted
    std::string outcome;                  // "SUCCESS", "FAIL", "dropped" or an HTTP status
    std::string messageDesc;              // the refusal's text, empty on success
};

}  // namespace sandbox
