#pragma once
// The profile header: the head picture in a circle on the header picture, the name and the phone
// line beside it. Its creator fills the three (the account summary, the user centre); a tap on the
// head picture tells the delegate, when there is one. Children are made on first read.
//
// Frame given by its creators: (0, 0, W, 133 * sy).

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

#include <memory>

namespace zt {

// The header's owner: told when the head picture is tapped.
class HeadTapDelegate {
public:
    virtual ~HeadTapDelegate() = default;
    virtual void headerTap() {}
};

class UserHeadView : public ui::View {
public:
    static constexpr const char* backgroundPicture = "userImage";
    static constexpr const char* placeholderPicture = "people";

    explicit UserHeadView(const gfx::Rect& frame);
    ~UserHeadView() override;

    // Not kept alive by the header.
    std::weak_ptr<HeadTapDelegate> delegate;

    void initView();
    const std::shared_ptr<ui::ImageView>& headbackview();
    const std::shared_ptr<ui::ImageView>& headview();
    const std::shared_ptr<ui::Label>& username();
    const std::shared_ptr<ui::Label>& phonelabel();

    // The head picture's tap.
    void tapHeadImage();

private:
    std::shared_ptr<ui::ImageView> headbackview_;
    std::shared_ptr<ui::ImageView> headview_;
    std::shared_ptr<ui::Label> username_;
    std::shared_ptr<ui::Label> phonelabel_;
};

}  // namespace zt
