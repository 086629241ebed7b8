#pragma once
// The on-screen keyboard as the program sees it: notifications when it is about to appear and to go,
// with the frame it will take at the bottom of the main screen and the duration of its movement.
//
// A text input that becomes first responder shows the keyboard; one that resigns hides it, unless
// another text input takes over in the same step (focus moving between fields leaves it up and
// posts nothing).

#include "platform/gfx/Geometry.h"

namespace fnd {
struct Notification;
}

#include <string>
#include <string_view>

namespace ui {

enum class KeyboardType {
    defaultType,
    asciiCapable,
    numbersAndPunctuation,
    url,
    numberPad,   // digits
    phonePad,    // digits and + * # , ;
    namePhonePad,
    emailAddress,
    decimalPad,  // digits and "."
    twitter,
    webSearch,
};

enum class ReturnKeyType { defaultType, go, google, join, next, route, search, send, yahoo, done, emergencyCall };

class Keyboard {
public:
    static constexpr const char* willShowNotification = "ui.KeyboardWillShow";
    static constexpr const char* didShowNotification = "ui.KeyboardDidShow";
    static constexpr const char* willHideNotification = "ui.KeyboardWillHide";
    static constexpr const char* didHideNotification = "ui.KeyboardDidHide";
    // User info: the frames (gfx::Rect, main-screen coordinates) and the duration (double seconds).
    static constexpr const char* frameBeginKey = "ui.KeyboardFrameBegin";
    static constexpr const char* frameEndKey = "ui.KeyboardFrameEnd";
    static constexpr const char* animationDurationKey = "ui.KeyboardAnimationDuration";

    static constexpr double defaultHeight = 216;
    static constexpr double animationDuration = 0.25;

    static double height();
    // The height of the keyboard a will-show notification announces (its end frame), else height().
    static double endHeight(const fnd::Notification& note);
    // For tests and device profiles; takes effect at the next showing.
    static void setHeight(double height);
    static bool isVisible();
    // The keyboard's frame when up: full width at the bottom of the main screen.
    static gfx::Rect frameShown();
    // Below the bottom of the main screen.
    static gfx::Rect frameHidden();

    // Back to hidden and the default height, posting nothing (tests).
    static void reset();

    // Whether a character could be typed on the given keyboard.
    static bool canType(KeyboardType type, char32_t c);
    // The text with the characters the keyboard could not type removed.
    static std::string filter(KeyboardType type, std::string_view text);

    // --- Used by text inputs ---
    // Posts will-show and did-show unless the keyboard is up already.
    static void inputBecameFirstResponder();
    // Posts will-hide and did-hide unless a focus change is under way, in which case the decision
    // waits for the change's end.
    static void inputResigned();
    // A text input destroyed while it was being edited: the keyboard is down again, without a
    // notification (its observers may be going away in the same teardown).
    static void inputDestroyedWhileEditing();

    // Marks a text input taking the first-responder role, so that the holder it replaces does not
    // hide the keyboard on the way. When the change ends without any text input taking over, the
    // keyboard goes.
    class FocusChange {
    public:
        FocusChange();
        ~FocusChange();
        FocusChange(const FocusChange&) = delete;
        FocusChange& operator=(const FocusChange&) = delete;
    };

private:
    static void show();
    static void hide();
};

}  // namespace ui
