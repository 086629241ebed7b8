#pragma once
// Text made safe to place in HTML, in an element's content or in a quoted attribute value.

#include <string>
#include <string_view>

namespace fnd {

// "&", "<", ">", '"' and "'" become character references; every other byte stays as it is.
std::string escapeHtml(std::string_view text);

}  // namespace fnd
