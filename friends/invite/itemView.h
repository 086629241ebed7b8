#pragma once
// A share target drawn as a picture over its title, from the interface file "itemView". Nothing
// shows it today; the grid uses ShareItemCell.

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

#include <memory>

namespace zt {

class itemView : public ui::View {
public:
    using ui::View::View;

    // The outlets; the view itself holds them as its subviews.
    std::weak_ptr<ui::ImageView> shareImage;
    std::weak_ptr<ui::Label> shareLabel;

    // A new view from the interface file "itemView", or none when it cannot be built.
    static std::shared_ptr<itemView> initWithFun();
};

}  // namespace zt
