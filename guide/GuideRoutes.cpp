/*
 * Registers a factory on the yindaoViewController route; each call of it makes a new controller.
 */
#include "guide/GuideRoutes.h"

#include "app/Routes.h"
#include "guide/yindaoViewController.h"

#include <memory>

namespace zt {

void registerGuideRoutes() {
    routes::yindaoViewController.set([] { return std::make_shared<yindaoViewController>(); });
}

}  // namespace zt
