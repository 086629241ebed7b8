#pragma once
// A banner header meant to hold a collection view of pictures; nothing fills it, so it stays an
// empty view with empty members.

#include "platform/ui/View.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace fnd {
class Timer;
}
namespace ui {
class CollectionView;
}

namespace zt {

class HomeHeaderView : public ui::View {
public:
    using ui::View::View;

    std::shared_ptr<ui::CollectionView> collectionView;
    std::vector<std::string> headerIVNames;
    std::shared_ptr<fnd::Timer> timer;
    std::int32_t i = 0;
};

}  // namespace zt
