#include "projects/ProjectsRoutes.h"

#include "app/Routes.h"
#include "projects/HomeViewController.h"
#include "projects/SellingViewController.h"

#include <memory>

namespace zt {

void registerProjectsRoutes() {
    routes::HomeViewController.set([] { return std::make_shared<HomeViewController>(); });
    routes::SellingViewController.set([] { return std::make_shared<SellingViewController>(); });
}

}  // namespace zt
