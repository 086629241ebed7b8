/*
 * Cuts and counts UTF-8 text at ICU character-break (grapheme cluster) boundaries. Each function
 * converts the text to UTF-16 with Text::toUtf16, wraps it in an icu::UnicodeString, gets a
 * root-locale character iterator from characters(), and turns the chosen prefix back into UTF-8
 * with toUtf8. Boundaries are UTF-16 offsets, so limits are compared in UTF-16 units. When no
 * iterator can be made, the result is empty text or a count of 0.
 */
#include "platform/foundation/Graphemes.h"

#include "platform/foundation/Text.h"

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <memory>

namespace fnd {

namespace {

std::unique_ptr<icu::BreakIterator> characters(const icu::UnicodeString& text) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> it(icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    // ICU may report failure through status or through a null result; both give null here.
    if (U_FAILURE(status) || !it) return nullptr;
    it->setText(text);
    return it;
}

std::string toUtf8(const icu::UnicodeString& text, int32_t length) {
    std::string out;
    text.tempSubString(0, length).toUTF8String(out);
    return out;
}

}  // namespace

std::string Graphemes::prefixUtf16(std::string_view text, std::size_t maxUtf16Units) {
    const auto u16 = Text::toUtf16(text);
    // A text that fits is returned after a round trip through UTF-16, with no iterator needed.
    if (u16.size() <= maxUtf16Units) return Text::fromUtf16(u16);
    const icu::UnicodeString unicode(u16.data(), int32_t(u16.size()));
    const auto it = characters(unicode);
    if (!it) return {};
    // The last boundary at or before the limit. (ICU's preceding() moves an offset inside a UTF-16
    // pair back to the pair's start first, and so would give the boundary before that.)
    const int32_t limit = int32_t(maxUtf16Units);
    int32_t boundary = 0;
    // Example: "a" followed by "e" and a combining accent has boundaries 0, 1 and 3; a limit of 2
    // keeps boundary 1, giving "a".
    for (int32_t b = it->first(); b != icu::BreakIterator::DONE && b <= limit; b = it->next()) boundary = b;
    return toUtf8(unicode, boundary);
}

std::string Graphemes::removingLast(std::string_view text) {
    const auto u16 = Text::toUtf16(text);
    if (u16.empty()) return {};
    const icu::UnicodeString unicode(u16.data(), int32_t(u16.size()));
    const auto it = characters(unicode);
    if (!it) return {};
    it->last();
    // Stepping back from the end gives the start of the final cluster; DONE would mean no earlier
    // boundary, and then nothing is kept.
    const int32_t boundary = it->previous();
    return toUtf8(unicode, boundary == icu::BreakIterator::DONE ? 0 : boundary);
}

std::size_t Graphemes::count(std::string_view text) {
    const auto u16 = Text::toUtf16(text);
    const icu::UnicodeString unicode(u16.data(), int32_t(u16.size()));
    const auto it = characters(unicode);
    if (!it) return 0;
    std::size_t n = 0;
    // Counts the boundaries after the first one; empty text has only boundary 0, so its count is
    // 0.
    for (int32_t b = it->next(); b != icu::BreakIterator::DONE; b = it->next()) ++n;
    return n;
}

}  // namespace fnd
