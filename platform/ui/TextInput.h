#pragma once
// What typing reaches: the first responder, when it takes text, implements this interface. The
// shells (window and headless driver) find it with dynamic_cast on the window's first responder.

#include "platform/ui/Keyboard.h"

#include <cstddef>
#include <string_view>

namespace ui {

// A range of a text in UTF-16 code units, the unit of every edit a delegate is asked about.
struct TextRange {
    std::size_t location = 0;
    std::size_t length = 0;
    friend constexpr bool operator==(const TextRange&, const TextRange&) = default;
};

class TextInput {
public:
    virtual ~TextInput();

    // Typing: replaces the selection (or inserts at the caret). Characters the input's keyboard
    // could not type are dropped.
    virtual void insertText(std::string_view text) = 0;
    // The delete key: removes the selection, else the whole character before the caret.
    virtual void deleteBackward() = 0;
    // The return key.
    virtual void pressReturn() = 0;
    virtual bool hasText() const = 0;
    virtual KeyboardType keyboardType() const { return KeyboardType::defaultType; }
    virtual ReturnKeyType returnKeyType() const { return ReturnKeyType::defaultType; }
};

}  // namespace ui
