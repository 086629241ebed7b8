#pragma once
// One item of the about page's share grid: its title and the name of its picture.

#include <string>

namespace zt {

struct UnitMenuItem {
    std::string umi_title;
    std::string umi_img_bg;
};

}  // namespace zt
