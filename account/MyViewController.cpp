#include "account/MyViewController.h"

namespace zt {

MyViewController::~MyViewController() = default;

}  // namespace zt
