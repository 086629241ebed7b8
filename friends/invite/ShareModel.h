#pragma once
// One share target of the invitation page: the title under its icon and the icon's picture name.

#include <string>

namespace zt {

struct ShareModel {
    std::string shareTitle;
    std::string shareIV;
};

}  // namespace zt
