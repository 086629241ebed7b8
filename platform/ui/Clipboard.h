#pragma once
// The general clipboard for text. In-process by default; the shell may connect it to the system's
// clipboard with hooks (the SDL window does), after which writes go there too and reads come from
// there. Used on the main thread.

#include <functional>
#include <optional>
#include <string>

namespace ui {

class Clipboard {
public:
    struct SystemHooks {
        std::function<void(const std::string&)> write;
        // Nothing: the system clipboard holds no text.
        std::function<std::optional<std::string>()> read;
    };

    static Clipboard& general();

    // The text on the clipboard, if any.
    std::optional<std::string> string() const;
    void setString(std::string text);
    bool hasStrings() const { return string().has_value(); }
    // Empties the in-process clipboard (the system's is left alone).
    void clear() { text_.reset(); }

    // Empty hooks disconnect the system clipboard again.
    void setSystemHooks(SystemHooks hooks) { hooks_ = std::move(hooks); }

private:
    std::optional<std::string> text_;
    SystemHooks hooks_;
};

}  // namespace ui
