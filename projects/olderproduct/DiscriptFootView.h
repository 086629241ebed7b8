#pragma once
// A "查看更多" footer: the words centred over a line, and a square button 50 x 50 below them.
// W is the screen's width.

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

#include <memory>

namespace zt {

class DiscriptFootView : public ui::View {
public:
    explicit DiscriptFootView(const gfx::Rect& frame);
    ~DiscriptFootView() override;

    const std::shared_ptr<ui::Label>& seeMoreLabel() const { return seeMoreLabel_; }
    const std::shared_ptr<ui::View>& lineView() const { return lineView_; }
    const std::shared_ptr<ui::Button>& seeMoreBtn() const { return seeMoreBtn_; }

private:
    void creatChildView();

    std::shared_ptr<ui::Label> seeMoreLabel_;
    std::shared_ptr<ui::View> lineView_;
    std::shared_ptr<ui::Button> seeMoreBtn_;
};

}  // namespace zt
