/*
 * Recomputes hight_ from the current main screen width on each set; before the first call it is 0.
 */
#include "projects/olderproduct/viewWIthHight.h"

#include "net/ToolOperationUi.h"
#include "platform/ui/Screen.h"

namespace zt {

void viewWIthHight::setContentString(std::string text) {
    contentString_ = std::move(text);
    const double width = ui::Screen::main().size().width - 114;
    // Empty text gives a row exactly margin high.
    const double text_height =
        contentString_.empty() ? 0 : ToolOperationUi::getSizeWithStrWidthFont(contentString_, width, fontSize).height;
    hight_ = text_height + margin;
}

}  // namespace zt
