#pragma once
// The checks of the real-name form and the values its request sends. No views here.
//
// Each value goes as its check saw it: the checks of the identity number and the e-mail address
// trim them first, and the gateway takes no blank in either, so a blank the user cannot see would
// pass here and be refused there. So the name is trimmed (blanks alone are no name); the identity
// number trimmed, a final "x" upper-case; the card number without its blanks; the e-mail address
// trimmed. Nothing is sent without the user's id and the chosen bank's code.

#include "net/KeyRule.h"

#include <optional>
#include <string>

namespace zt {

class RealNameForm {
public:
    struct Input {
        std::string name;
        std::string idNumber;
        std::string cardNo;
        std::string email;
        Text bankName;  // the chosen bank, lower-cased; none until one is chosen
        Text bankCode;
        Text userId;  // the account being verified
    };

    struct Values {
        std::string username;
        std::string id_number;
        std::string card_no;
        std::string bankcode;
        std::string bankname;
        std::string email;  // empty: not sent
        std::string user_id;
        friend bool operator==(const Values&, const Values&) = default;
    };

    // The first failing check's message; none when the request may go.
    static std::optional<std::string> problem(const Input& input);
    static Values values(const Input& input);
};

}  // namespace zt
