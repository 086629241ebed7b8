#pragma once
// A drawer-style container screen that nothing opens yet. The platform has no side-drawer
// container, so this is a plain screen that keeps the one behaviour it adds: the tab bar of the
// container it sits in takes a white tint.

#include "platform/ui/ViewController.h"

namespace zt {

class GKZViewController : public ui::ViewController {
public:
    void viewDidLoad() override;
};

}  // namespace zt
