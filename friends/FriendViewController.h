#pragma once
// The "亲友助力" tab: guarantees asked of and given by friends. The tab bar titles it.

#include "app/ZQViewController.h"

namespace zt {

class FriendViewController : public ZQViewController {
public:
    ~FriendViewController() override;
};

}  // namespace zt
