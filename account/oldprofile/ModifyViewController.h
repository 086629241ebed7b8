#pragma once
// An older, empty profile screen titled "修改用户信息" that nothing opens but its route.

#include "app/ZQViewController.h"

namespace zt {

class ModifyViewController : public ZQViewController {
public:
    void viewDidLoad() override;
    void initView();
};

}  // namespace zt
