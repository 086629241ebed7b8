#include "community/YouthViewController.h"

namespace zt {

YouthViewController::~YouthViewController() = default;

}  // namespace zt
