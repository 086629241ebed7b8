/*
 * Answers whether the whole text matches one run of Chinese characters.
 */
#include "common/StringValid.h"

#include "platform/foundation/Regex.h"

namespace zt {

bool StringValid::isChinese(std::string_view text) { return fnd::Regex::fullMatch("(^[一-龥]+$)", text); }

}  // namespace zt
