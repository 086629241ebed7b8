#include "projects/SellingViewController.h"

namespace zt {

SellingViewController::~SellingViewController() = default;

}  // namespace zt
