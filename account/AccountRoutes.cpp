#include "account/AccountRoutes.h"

#include "app/Routes.h"
#include "account/MyCroTableController.h"
#include "account/MyViewController.h"

#include <memory>

namespace zt {

void registerAccountRoutes() {
    routes::MyCroTableController.set([] { return std::make_shared<MyCroTableController>(); });
    routes::MyViewController.set([] { return std::make_shared<MyViewController>(); });
}

}  // namespace zt
