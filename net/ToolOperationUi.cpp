#include "net/ToolOperationUi.h"

#include "platform/foundation/Text.h"
#include "platform/gfx/TextLayout.h"
#include "platform/gfx/TextStyle.h"
#include "platform/ui/Application.h"

namespace zt {

gfx::Size ToolOperationUi::getSizeWithStringFontViewSize(std::string_view text, const gfx::Font& font,
                                                         gfx::Size viewSize) {
    gfx::TextStyle style;
    style.font = font;
    style.numberOfLines = 0;
    style.lineBreakMode = gfx::LineBreakMode::truncateTail;
    return gfx::TextLayout::measure(text, style, viewSize.width, viewSize.height);
}

gfx::Size ToolOperationUi::getSizeWithStrWidthFont(std::string_view text, double width, int fontSize) {
    gfx::TextStyle style;
    style.font = gfx::Font::system(fontSize);
    style.numberOfLines = 0;
    style.lineBreakMode = gfx::LineBreakMode::wordWrap;
    return gfx::TextLayout::measure(text, style, width, 0);
}

float ToolOperationUi::getSystemVersion() { return systemVersionNumber(ui::Application::systemVersion()); }

float systemVersionNumber(std::string_view versionText) { return fnd::Text::leadingFloat(versionText); }

}  // namespace zt
