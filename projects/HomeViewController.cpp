#include "projects/HomeViewController.h"

namespace zt {

void HomeViewController::viewDidLoad() {
    ZQViewController::viewDidLoad();
    setTitle("紫桐");
}

}  // namespace zt
