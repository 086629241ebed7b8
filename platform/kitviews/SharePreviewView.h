#pragma once
// The share kit stand-in's preview: the targets, the picture, the title, the text and the link that
// a share would send, with "取消" and "分享". Nothing goes over the network either way. The sheet
// closes first and then tells its `closed` callback, once (a sheet that goes unanswered answers
// "取消").

#include "platform/kits/KitSheets.h"
#include "platform/kitviews/SheetView.h"

#include <functional>
#include <memory>

namespace kitviews {

class SharePreviewView : public SheetView {
public:
    using Closed = std::function<void(bool share)>;

    static std::shared_ptr<SharePreviewView> make(kits::SharePreviewContent content, Closed closed);

    // Use make(): the buttons need the sheet's shared ownership.
    SharePreviewView(kits::SharePreviewContent content, Closed closed);
    ~SharePreviewView() override;

private:
    void build();
    void finish(bool share);

    kits::SharePreviewContent content_;
    Closed closed_;
};

}  // namespace kitviews
