#pragma once
// The community feed. The tab bar keeps one but shows it nowhere.

#include "app/ZQViewController.h"

namespace zt {

class YouthViewController : public ZQViewController {
public:
    ~YouthViewController() override;
};

}  // namespace zt
