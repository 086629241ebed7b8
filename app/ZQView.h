#pragma once
// The base of the views that stand in for interface files: such a view always takes touches,
// whatever its builder set.

#include "platform/ui/View.h"

namespace zt {

class ZQView : public ui::View {
public:
    using ui::View::View;

    // Only switches interaction on; the view lays nothing out itself.
    void layoutSubviews() override;
};

}  // namespace zt
