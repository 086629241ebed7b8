#include "support/SupportRoutes.h"

#include "app/Routes.h"
#include "support/SureSpurtViewController.h"

#include <memory>

namespace zt {

void registerSupportRoutes() {
    routes::SureSpurtViewController.set(
        [](const CrowdDetailInfoModel& project) { return std::make_shared<SureSpurtViewController>(project); });
}

}  // namespace zt
