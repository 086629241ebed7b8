/*
 * Registers the route's factory, which makes a fresh YouthViewController on each call.
 */
#include "community/CommunityRoutes.h"

#include "app/Routes.h"
#include "community/YouthViewController.h"

#include <memory>

namespace zt {

void registerCommunityRoutes() {
    routes::YouthViewController.set([] { return std::make_shared<YouthViewController>(); });
}

}  // namespace zt
