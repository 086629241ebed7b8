#pragma once
// The rules of the two forms that set a password against an SMS code: registration and password
// reset. Keystroke rules per field (by the fields' tags) and the checks made before a request goes
// out; each answers the message the screen shows, or none. No views here.
//
// Lengths are counted in UTF-16 units, as the text fields count them. Phone and code fields take
// ASCII digits only: the wider registration form's decimal pad would let "." in.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace zt {

class AccountForm {
public:
    // The tags the screens give their four fields.
    static constexpr int phoneTag = 10;
    static constexpr int codeTag = 11;
    static constexpr int passwordTag = 12;
    static constexpr int repeatTag = 13;

    // A phone text this long or longer is refused; so is a code text.
    static constexpr std::size_t phoneLimit = 12;
    static constexpr std::size_t codeLimit = 7;
    // A password this short or shorter is told about while typing.
    static constexpr std::size_t shortPassword = 5;
    static constexpr std::size_t minPassword = 6;
    static constexpr std::size_t maxPassword = 20;

    struct Edit {
        bool accepted = true;
        // A message for the user (the edit may be accepted all the same).
        std::optional<std::string> message;
        friend bool operator==(const Edit&, const Edit&) = default;
    };
    // The rule for a proposed text `next` of the field with `tag`; `password` is what the password
    // field holds (the repeated password is compared with it). An unknown tag is refused quietly.
    static Edit edit(int tag, std::string_view next, std::string_view password);

    struct Values {
        std::string phone;
        std::string code;
        std::string password;
        std::string repeat;
    };
    // Registration: the first failing check's message, none when the request may go.
    static std::optional<std::string> registrationProblem(const Values& values, bool agreed);
    // Password reset: the same checks, the phone number's pattern too, without the agreement.
    static std::optional<std::string> resetProblem(const Values& values);

    static bool isDigits(std::string_view text);
};

}  // namespace zt
