/*
 * Sets the title of an otherwise empty screen once its view has loaded.
 */
#include "account/oldprofile/ModifyViewController.h"

namespace zt {

void ModifyViewController::viewDidLoad() {
    ZQViewController::viewDidLoad();
    initView();
}

void ModifyViewController::initView() { setTitle("修改用户信息"); }

}  // namespace zt
