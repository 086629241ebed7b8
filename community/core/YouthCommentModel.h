#pragma once
// One comment of a post's detail.

#include <optional>
#include <string>

namespace zt {

struct YouthCommentModel {
    std::optional<std::string> userPic;
    std::optional<std::string> nickName;
    std::optional<std::string> commentContent;
    // Shown as it is ("2015-12-30").
    std::optional<std::string> commentTime;
    // Picture addresses joined by ";"; absent when the comment has none.
    std::optional<std::string> commentPicUrl;
    // The pixel sizes of the same pictures, in the same order: "320*480;480*960".
    std::optional<std::string> commentPicWH;
};

}  // namespace zt
