#pragma once
// The opener of a chat screen, asked for display names and head pictures while rows are formatted
// (on the screen's queue too): it answers without touching views.

#include <optional>
#include <string>

namespace zt {

class ChatViewControllerDelegate {
public:
    virtual ~ChatViewControllerDelegate() = default;
    virtual std::optional<std::string> nickNameWithChatter(const std::string& chatter) {
        (void)chatter;
        return std::nullopt;
    }
    virtual std::optional<std::string> avatarWithChatter(const std::string& chatter) {
        (void)chatter;
        return std::nullopt;
    }
};

}  // namespace zt
