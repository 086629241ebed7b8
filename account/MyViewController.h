#pragma once
// The "我的" tab: the user's account and settings. The tab bar titles it.

#include "app/ZQViewController.h"

namespace zt {

class MyViewController : public ZQViewController {
public:
    ~MyViewController() override;
};

}  // namespace zt
