/*
 * Measures and edits text in UTF-16 offsets while counting in user-perceived characters. Each
 * function converts the UTF-8 input to an ICU string and, for character boundaries, uses ICU's
 * root-locale character break iterator. When that iterator cannot be created, the functions fall
 * back to code points, keeping surrogate pairs whole. clamp is the common step: deletionRange and
 * replace run every range through it before using it.
 */
#include "platform/ui/TextEditing.h"

#include "platform/foundation/Text.h"

#include <unicode/brkiter.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <memory>

namespace ui::textediting {
namespace {

// Returns null on failure; every caller then takes its surrogate-pair fallback.
std::unique_ptr<icu::BreakIterator> characterIterator(const icu::UnicodeString& text) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> it(icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    if (U_FAILURE(status) || !it) return nullptr;
    it->setText(text);
    return it;
}

// Built from UTF-16 units, so ICU offsets match the offsets used throughout.
icu::UnicodeString unicode(std::string_view text) {
    const std::u16string units = fnd::Text::toUtf16(text);
    return icu::UnicodeString(units.data(), int32_t(units.size()));
}

// A low surrogate is the second half of a pair, so an offset pointing at one lies inside a pair.
bool isLowSurrogate(char16_t c) { return c >= 0xDC00 && c < 0xE000; }

}  // namespace

TextRange characterBefore(std::string_view text, std::size_t offset) {
    const icu::UnicodeString u = unicode(text);
    const std::size_t length = std::size_t(u.length());
    offset = std::min(offset, length);
    if (offset == 0) return {0, 0};
    auto it = characterIterator(u);
    if (!it) {
        // Without ICU's rules: at least keep surrogate pairs whole.
        std::size_t start = offset - 1;
        // For "a" followed by a two-unit emoji and offset 3, start 2 is a low surrogate and moves
        // to 1, giving {1, 2}.
        if (start > 0 && isLowSurrogate(u.charAt(int32_t(start)))) --start;
        return {start, offset - start};
    }
    // The last boundary before offset; DONE means there is none, so the range starts at 0.
    const int32_t start = it->preceding(int32_t(offset));
    const std::size_t s = start == icu::BreakIterator::DONE ? 0 : std::size_t(start);
    return {s, offset - s};
}

std::size_t characterCount(std::string_view text) {
    const icu::UnicodeString u = unicode(text);
    auto it = characterIterator(u);
    if (!it) return std::size_t(u.countChar32());
    std::size_t n = 0;
    // Counts the boundaries after the first one; each ends one character.
    it->first();
    while (it->next() != icu::BreakIterator::DONE) ++n;
    return n;
}

TextRange clamp(std::string_view text, TextRange range) {
    const std::u16string units = fnd::Text::toUtf16(text);
    const std::size_t length = units.size();
    std::size_t start = std::min(range.location, length);
    // The inner min avoids overflowing start + length. Text of 5 units with {3, 10} gives start 3
    // and end 5.
    std::size_t end = std::min(length, start + std::min(range.length, length - start));
    // Start moves back and end moves forward, so the range only grows to cover a pair it cut.
    if (start > 0 && start < length && isLowSurrogate(units[start])) --start;
    if (end > 0 && end < length && isLowSurrogate(units[end])) ++end;
    return {start, end - start};
}

TextRange deletionRange(std::string_view text, TextRange selection) {
    const TextRange range = clamp(text, selection);
    return range.length > 0 ? range : characterBefore(text, range.location);
}

bool replace(std::string& text, TextRange& selection, TextRange range, const std::string& replacement,
             const std::function<bool(TextRange range)>& accepts) {
    range = clamp(text, range);
    if (!accepts(range)) return false;
    // Clamped again because the accepts callback may have changed the text.
    range = clamp(text, range);
    text = fnd::Text::replaceUtf16(text, range.location, range.length, replacement);
    // The caret lands right after the inserted text, counted in UTF-16 units.
    selection = {range.location + fnd::Text::utf16Length(replacement), 0};
    return true;
}

}  // namespace ui::textediting
