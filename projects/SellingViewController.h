#pragma once
// The consignment list. The tab bar keeps one but shows it nowhere.

#include "app/ZQViewController.h"

namespace zt {

class SellingViewController : public ZQViewController {
public:
    ~SellingViewController() override;
};

}  // namespace zt
