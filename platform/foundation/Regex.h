#pragma once
// Regular expressions (ICU syntax, as the phone platform's predicates use).
//
// Compiled patterns are cached for the life of the process and shared by all threads. A pattern that
// does not compile matches nothing: it is logged once and never throws.

#include <string_view>

namespace fnd {

class Regex {
public:
    // True when the whole text matches the pattern, as "SELF MATCHES pattern" answers: the pattern
    // is anchored at both ends whether or not it writes "^" and "$".
    static bool fullMatch(std::string_view pattern, std::string_view text);
    static bool isValid(std::string_view pattern);
};

}  // namespace fnd
