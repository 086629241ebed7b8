/*
 * Measures text with the platform's layout, reads the system version as a number and turns strict
 * Base64 text into a picture. decodeStrictBase64 checks the length and the alphabet itself, hands
 * the text to OpenSSL's EVP_DecodeBlock, then trims the bytes that the padding stood for.
 * getDataFromBase64ImageString returns nullptr for a failed or empty decoding before any picture
 * decoding is tried, and getSystemVersion sends the platform's version text through
 * systemVersionNumber.
 */
#include "net/ToolOperationUi.h"

#include "platform/foundation/Text.h"
#include "platform/gfx/TextLayout.h"
#include "platform/gfx/TextStyle.h"
#include "platform/ui/Application.h"

#include <openssl/evp.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace zt {

namespace {

bool isBase64Alphabet(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

// Standard Base64: whole groups of four, "=" only as the last one or two characters.
std::optional<std::vector<std::uint8_t>> decodeStrictBase64(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    std::size_t padding = 0;
    while (padding < 2 && padding < text.size() && text[text.size() - 1 - padding] == '=') ++padding;
    for (std::size_t i = 0; i < text.size() - padding; ++i) {
        if (!isBase64Alphabet(text[i])) return std::nullopt;
    }
    // Three bytes per group of four is the most the decoder writes; a four-character text ending
    // in one "=" reserves 3 bytes and keeps 2.
    std::vector<std::uint8_t> out(text.size() / 4 * 3);
    // An empty text is valid Base64 with no bytes; the caller then gives no picture.
    if (text.empty()) return out;
    const int written = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(text.data()),
                                        static_cast<int>(text.size()));
    if (written < 0) return std::nullopt;
    // The decoder writes whole groups; the padding stood for bytes that are not there.
    out.resize(static_cast<std::size_t>(written) - padding);
    return out;
}

}  // namespace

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

gfx::PictureRef ToolOperationUi::getDataFromBase64ImageString(std::string_view base64) const {
    const auto bytes = decodeStrictBase64(base64);
    if (!bytes || bytes->empty()) return nullptr;
    return gfx::Picture::decode(*bytes);
}

float systemVersionNumber(std::string_view versionText) { return fnd::Text::leadingFloat(versionText); }

}  // namespace zt
