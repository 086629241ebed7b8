#pragma once
// A record of one received text's time. Nothing uses it yet.

#include <optional>
#include <string>

namespace zt {

struct ReceiveTextObject {
    std::optional<std::string> receiveTime;
};

}  // namespace zt
