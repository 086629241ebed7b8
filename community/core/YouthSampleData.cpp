/*
 * Builds the fixed sample records the community screens show, from the header's constant texts and
 * three picture paths joined onto the configured storage host. Each call makes fresh records, so
 * no two batches of posts share objects. The comments come out as ten copies of one value, and the
 * strip's two pages hold two owner items and one add item.
 */
#include "community/core/YouthSampleData.h"

#include "platform/foundation/Settings.h"

namespace zt {
namespace {

// Joins times copies of text; a times of zero or less gives the empty string.
std::string repeated(std::string_view text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += text;
    return out;
}

}  // namespace

const std::vector<std::string>& YouthSampleData::picturePaths() {
    // Built on the first call and kept, so every batch lists the pictures in the same order.
    static const std::vector<std::string> paths = {"/test/logo/logo3.png", "/test/logo/logo2.png",
                                                   "/test/logo/logo1.png"};
    return paths;
}

std::string YouthSampleData::pictureHost() {
    std::string host = fnd::Settings::current().storageEndpoint;
    while (!host.empty() && host.back() == '/') host.pop_back();
    return host;
}

std::string YouthSampleData::pictures(std::string_view host) {
    std::string joined;
    for (const std::string& path : picturePaths()) {
        // The separator goes before every address except the first, so three paths give exactly
        // two ";".
        if (!joined.empty()) joined += ";";
        joined += std::string(host) + path;
    }
    return joined;
}

// Twenty-three copies of the title in a row.
std::string YouthSampleData::longContent() { return repeated(postTitle, 23); }

std::vector<std::shared_ptr<YouthListModel>> YouthSampleData::posts(std::string_view host) {
    std::vector<std::shared_ptr<YouthListModel>> batch;
    for (int n = 1; n <= postsPerBatch; ++n) {
        auto post = std::make_shared<YouthListModel>();
        post->type = postType;
        post->title = postTitle;
        // Posts 1, 3, 5, 7 and 9 get the long text; the even ones get just the title.
        post->content = n % 2 == 1 ? longContent() : std::string(postTitle);
        post->imagestr = pictures(host);
        post->headPic = postHeadPic;
        post->nickName = postNickName;
        post->commentNum = "10";
        batch.push_back(std::move(post));
    }
    return batch;
}

std::string YouthSampleData::commentContent() { return "是否" + repeated("顶", 55); }

std::vector<YouthCommentModel> YouthSampleData::comments(std::string_view host) {
    YouthCommentModel comment;
    comment.userPic = commentUserPic;
    comment.nickName = commentNickName;
    comment.commentContent = commentContent();
    comment.commentPicUrl = pictures(host);
    comment.commentTime = commentTime;
    comment.commentPicWH = commentPicWH;
    // Ten copies of one comment, whose three addresses and three sizes are in matching order.
    return std::vector<YouthCommentModel>(commentsPerBatch, comment);
}

std::vector<std::shared_ptr<YouthItemModel>> YouthSampleData::firstPageItems() {
    std::vector<std::shared_ptr<YouthItemModel>> items;
    for (int row = 0; row < 2; ++row) {
        auto item = std::make_shared<YouthItemModel>();
        item->imgstr = ownerItemPicture;
        item->title = ownerItemTitle;
        item->indexPath = ui::IndexPath::forItem(row, 0);
        // Only the first of the two items starts out selected.
        item->isSelected = row == 0;
        items.push_back(std::move(item));
    }
    return items;
}

std::vector<std::shared_ptr<YouthItemModel>> YouthSampleData::secondPageItems() {
    auto item = std::make_shared<YouthItemModel>();
    item->imgstr = addItemPicture;
    item->indexPath = ui::IndexPath::forItem(0, 0);
    // The only item on the second page; it has no title and is not selected.
    item->ifaddBtn = true;
    return {item};
}

}  // namespace zt
