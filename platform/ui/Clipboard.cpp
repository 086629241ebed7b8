#include "platform/ui/Clipboard.h"

namespace ui {

Clipboard& Clipboard::general() {
    // Never destroyed: hooks may refer to the shell, which can go before static destructors run.
    static Clipboard* clipboard = new Clipboard;
    return *clipboard;
}

std::optional<std::string> Clipboard::string() const {
    if (hooks_.read) return hooks_.read();
    return text_;
}

void Clipboard::setString(std::string text) {
    if (hooks_.write) hooks_.write(text);
    text_ = std::move(text);
}

}  // namespace ui
