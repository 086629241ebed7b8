#pragma once
// An entry of a notification's or an event's user info, read as the type it is expected to be;
// none when it is missing or of another type.

#include "platform/foundation/NotificationCenter.h"

#include <any>
#include <optional>
#include <string>

namespace zt {

template <class T>
std::optional<T> userInfoEntry(const fnd::UserInfo& info, const std::string& key) {
    const auto it = info.find(key);
    if (it == info.end()) return std::nullopt;
    if (const auto* value = std::any_cast<T>(&it->second)) return *value;
    return std::nullopt;
}

}  // namespace zt
