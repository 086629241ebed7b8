/*
 * Keeps one process-wide keyboard record (height, whether it is up, a nesting count of focus
 * changes and a deferred hide) and posts will/did notification pairs with begin and end frames
 * taken from it. A resign inside a FocusChange only marks a hide as pending, and a new first
 * responder clears that mark. The end of the outermost FocusChange carries out any hide still
 * pending.
 */
#include "platform/ui/Keyboard.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Text.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextInput.h"

#include <any>

namespace ui {
namespace {

struct KeyboardState {
    double height = Keyboard::defaultHeight;
    bool visible = false;
    int focusChanges = 0;
    // Set when a text input resigns during a focus change; only the end of the outermost
    // FocusChange acts on it.
    bool hidePending = false;
};

KeyboardState& state() {
    static KeyboardState s;
    return s;
}

void postKeyboard(const char* name, const gfx::Rect& begin, const gfx::Rect& end) {
    fnd::UserInfo info;
    info[Keyboard::frameBeginKey] = begin;
    info[Keyboard::frameEndKey] = end;
    info[Keyboard::animationDurationKey] = Keyboard::animationDuration;
    fnd::NotificationCenter::defaultCenter().post(name, nullptr, std::move(info));
}

bool isDigit(char32_t c) { return c >= U'0' && c <= U'9'; }

}  // namespace

TextInput::~TextInput() = default;

double Keyboard::height() { return state().height; }

double Keyboard::endHeight(const fnd::Notification& note) {
    if (auto it = note.userInfo.find(frameEndKey); it != note.userInfo.end()) {
        // Needs a gfx::Rect under the end-frame key; a missing key or a value of another type
        // falls back to the current height.
        if (const auto* frame = std::any_cast<gfx::Rect>(&it->second)) return frame->size.height;
    }
    return height();
}

// Negative heights become 0.
void Keyboard::setHeight(double height) { state().height = height > 0 ? height : 0; }

bool Keyboard::isVisible() { return state().visible; }

gfx::Rect Keyboard::frameShown() {
    const gfx::Size screen = Screen::main().size();
    // A 320×568 screen with height 216 gives y 352, flush with the bottom.
    return {0, screen.height - state().height, screen.width, state().height};
}

gfx::Rect Keyboard::frameHidden() {
    const gfx::Size screen = Screen::main().size();
    return {0, screen.height, screen.width, state().height};
}

void Keyboard::reset() { state() = KeyboardState{}; }

bool Keyboard::canType(KeyboardType type, char32_t c) {
    switch (type) {
        case KeyboardType::numberPad:
            return isDigit(c);
        case KeyboardType::decimalPad:
            return isDigit(c) || c == U'.';
        case KeyboardType::phonePad:
            return isDigit(c) || c == U'+' || c == U'*' || c == U'#' || c == U',' || c == U';';
        case KeyboardType::asciiCapable:
            // ASCII only: anything from 0x80 up is refused.
            return c < 0x80;
        default:
            return true;
    }
}

std::string Keyboard::filter(KeyboardType type, std::string_view text) {
    const std::u16string units = fnd::Text::toUtf16(text);
    std::u16string kept;
    for (std::size_t i = 0; i < units.size(); ++i) {
        char32_t c = units[i];
        std::size_t n = 1;
        // A high surrogate followed by a low one is joined into one code point, so characters
        // outside the basic plane are judged whole: D83D DE00 gives 0x1F600, which asciiCapable
        // drops. A lone surrogate is judged by its own value.
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] < 0xE000) {
            c = 0x10000 + ((c - 0xD800) << 10) + (units[i + 1] - 0xDC00);
            n = 2;
        }
        if (canType(type, c)) kept.append(units, i, n);
        // Skips the low half of a joined pair.
        i += n - 1;
    }
    return fnd::Text::fromUtf16(kept);
}

void Keyboard::inputBecameFirstResponder() {
    // Cancels a hide left pending by the field this one replaces, so the keyboard stays up and
    // nothing is posted.
    state().hidePending = false;
    show();
}

void Keyboard::inputResigned() {
    if (state().focusChanges > 0) {
        state().hidePending = true;
        return;
    }
    hide();
}

void Keyboard::inputDestroyedWhileEditing() {
    // Posts nothing, unlike hide().
    state().visible = false;
    state().hidePending = false;
}

Keyboard::FocusChange::FocusChange() { ++state().focusChanges; }

Keyboard::FocusChange::~FocusChange() {
    KeyboardState& s = state();
    // Nested changes only count down; the outermost one decides.
    if (--s.focusChanges > 0) return;
    if (s.hidePending) {
        s.hidePending = false;
        hide();
    }
}

void Keyboard::show() {
    if (state().visible) return;
    state().visible = true;
    // Both notifications are posted at once, each carrying the hidden-to-shown frames.
    postKeyboard(willShowNotification, frameHidden(), frameShown());
    postKeyboard(didShowNotification, frameHidden(), frameShown());
}

void Keyboard::hide() {
    if (!state().visible) return;
    state().visible = false;
    postKeyboard(willHideNotification, frameShown(), frameHidden());
    postKeyboard(didHideNotification, frameShown(), frameHidden());
}

}  // namespace ui
