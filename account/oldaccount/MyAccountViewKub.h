#pragma once
// A one-field view of the older account screen's family, from the interface file
// "MyAccountViewKub": the head picture alone. Unlike the account view's outlets, the view owns its
// picture view. Nothing creates it.

#include "app/ZQView.h"
#include "platform/ui/ImageView.h"

#include <memory>

namespace zt {

class MyAccountViewKub : public ZQView {
public:
    static constexpr const char* file = "MyAccountViewKub";

    using ZQView::ZQView;

    // A new view from its interface file, or none when it cannot be built.
    static std::shared_ptr<MyAccountViewKub> initWithFun();

    std::shared_ptr<ui::ImageView> headerIV;
};

}  // namespace zt
