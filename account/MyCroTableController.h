#pragma once
// The "我的众筹" tab: the shares a user holds. The tab bar titles it.

#include "app/ZQViewController.h"

namespace zt {

class MyCroTableController : public ZQViewController {
public:
    ~MyCroTableController() override;
};

}  // namespace zt
