#pragma once
// The sample posts, comments and strip items the community screens fill themselves with. Their
// pictures are three sample pictures on the object-storage host.

#include "community/core/YouthCommentModel.h"
#include "community/core/YouthItemModel.h"
#include "community/core/YouthListModel.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zt {

class YouthSampleData {
public:
    static constexpr int postsPerBatch = 10;
    static constexpr int commentsPerBatch = 10;
    static constexpr const char* postType = "推荐";
    static constexpr const char* postTitle = "星球大战";
    static constexpr const char* postNickName = "紫桐社区";
    static constexpr const char* commentNickName = "桐友小紫";
    static constexpr const char* commentTime = "2015-12-30";
    static constexpr const char* commentPicWH = "320*480;480*960;960*480";
    // Names of pictures among the program's assets.
    static constexpr const char* postHeadPic = "xiangmu-1";
    static constexpr const char* commentUserPic = "people";
    static constexpr const char* ownerItemPicture = "xiangmu-1";
    static constexpr const char* ownerItemTitle = "业主";
    static constexpr const char* addItemPicture = "添加图片";
    // Paths of the sample pictures on the object-storage host, in the order the posts list them.
    static const std::vector<std::string>& picturePaths();

    // The object-storage endpoint of the settings, without a trailing "/".
    static std::string pictureHost();
    // The three sample addresses on the host, joined by ";".
    static std::string pictures(std::string_view host);

    // Posts 1 to 10 of a batch: the odd ones carry the long text.
    static std::vector<std::shared_ptr<YouthListModel>> posts(std::string_view host);
    static std::string longContent();
    // Ten comments with the same values.
    static std::vector<YouthCommentModel> comments(std::string_view host);
    static std::string commentContent();

    // The strip's pages: two owner items (the first selected), and the item that adds a picture.
    static std::vector<std::shared_ptr<YouthItemModel>> firstPageItems();
    static std::vector<std::shared_ptr<YouthItemModel>> secondPageItems();
};

}  // namespace zt
