#pragma once
// The readable text of an HTML document, for showing a page without a browser engine: tags are
// dropped (with the contents of scripts, styles, the head and the like), block elements and line
// breaks start new lines, the common character references are decoded, and white space is
// collapsed. Nothing in the document is ever run.

#include <string>
#include <string_view>

namespace ui {

std::string textFromHTML(std::string_view html);

}  // namespace ui
