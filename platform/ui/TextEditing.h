#pragma once
// Character arithmetic shared by the text inputs: user-perceived characters (grapheme clusters, so
// an emoji with its modifiers or a flag is one) and range clamping, in UTF-16 units.

#include "platform/ui/TextInput.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace ui::textediting {

// The range of the whole character that ends at `offset` (the one the delete key removes); an
// empty range at 0 when there is none.
TextRange characterBefore(std::string_view text, std::size_t offset);
// Number of user-perceived characters.
std::size_t characterCount(std::string_view text);
// The range cut to the text, its ends moved outward off the middle of a surrogate pair.
TextRange clamp(std::string_view text, TextRange range);

}  // namespace ui::textediting
