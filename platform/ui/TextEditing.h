#pragma once
// Character arithmetic shared by the text inputs: user-perceived characters (grapheme clusters, so
// an emoji with its modifiers or a flag is one) and range clamping, in UTF-16 units.

#include "platform/ui/TextInput.h"

#include <cstddef>
#include <functional>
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
// What the delete key removes: the selection, else the character before the caret; empty when
// there is nothing before it.
TextRange deletionRange(std::string_view text, TextRange selection);
// Offers the change of `range` to `accepts` (the delegate's question) and, unless it refuses, makes
// it in `text` and puts the caret after the replacement. The range is cut to the text before the
// question and again after it, as whoever answers may change the text while deciding.
bool replace(std::string& text, TextRange& selection, TextRange range, const std::string& replacement,
             const std::function<bool(TextRange range)>& accepts);

}  // namespace ui::textediting
