#pragma once
// One post of the community feed. The feed, its rows and the post detail share the same record:
// the feed stores the display height of the first picture in it once that is known.

#include <cstdint>
#include <optional>
#include <string>

namespace zt {

struct YouthListModel {
    // Picture addresses joined by ";"; the first is the one the feed shows. Empty or absent: none.
    std::optional<std::string> imagestr;
    std::optional<std::string> type;
    std::optional<std::string> title;
    std::optional<std::string> content;
    // The author's avatar address.
    std::optional<std::string> headPic;
    std::optional<std::string> nickName;
    std::optional<std::string> commentNum;
    // Points of the first picture shown at the full screen width; 0 while not known.
    std::int64_t height = 0;
};

}  // namespace zt
