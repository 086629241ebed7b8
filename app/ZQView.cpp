/*
 * Switches touches back on at every layout pass, overriding earlier settings.
 */
#include "app/ZQView.h"

namespace zt {

void ZQView::layoutSubviews() { setUserInteractionEnabled(true); }

}  // namespace zt
