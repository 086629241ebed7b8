#pragma once
// What the accounts module lends the other modules that work on its users.

#include "sandbox/Service.h"

#include <string>
#include <string_view>

namespace sandbox {

// A password the services accept: 6 to 20 characters.
bool passwordLengthOk(std::string_view password);

// Makes `password` the one that logs in the user whose `column` ("phone" or "user_id", a fixed
// name, never request data) holds `value`.
void setPassword(ServiceContext& ctx, std::string_view column, const std::string& value, std::string_view password);

}  // namespace sandbox
