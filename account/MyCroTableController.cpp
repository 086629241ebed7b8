#include "account/MyCroTableController.h"

namespace zt {

MyCroTableController::~MyCroTableController() = default;

}  // namespace zt
