#pragma once
// One square item of the feed's filter strip. A page of the strip marks its selected item here.

#include "platform/ui/IndexPath.h"

#include <optional>
#include <string>

namespace zt {

struct YouthItemModel {
    // The name of the item's picture among the program's assets.
    std::optional<std::string> imgstr;
    std::optional<std::string> title;
    std::optional<std::string> index;
    ui::IndexPath indexPath;
    bool isSelected = false;
    // The item that adds a picture: no caption, never selected.
    bool ifaddBtn = false;
    bool ifshowdelete = false;
    bool iflongtouch = false;
    bool ifshowcamera = false;
};

}  // namespace zt
