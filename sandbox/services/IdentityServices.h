#pragma once
// What the identity module serves besides gateway services: the user agreement's page, at
// "/agreement.html" on the gateway's port (the settings' default address of the agreement).

#include <string>

namespace sandbox {

inline constexpr const char* kAgreementPath = "/agreement.html";

// The page: plain HTML in Chinese, no scripts.
const std::string& agreementPage();

}  // namespace sandbox
