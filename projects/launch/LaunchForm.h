#pragma once
// The rules of the launch form, apart from its views:
// - the checks before sending, in this order, each only for an empty text: the project name, the
//   start date, the end date, the share count (blanks count as text; everything else is for the
//   gateway to judge);
// - the values of the signed "morve.app.api.chipadd" request, in the order they are sent. Each must
//   be present: without a logged-in user's id, or with the product lacking its id, price,
//   description or pictures, there is no request (missingProductMessage).

#include "net/CrowdBeganListModel.h"
#include "net/KeyRule.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zt {

class LaunchForm {
public:
    static constexpr const char* missingProductMessage = "商品信息不完整，无法发起众筹";

    struct Input {
        std::string name;
        std::string startDate;
        std::string endDate;
        std::string shares;
    };

    // The message of the first empty field, or none.
    static std::optional<std::string> emptyFieldMessage(const Input& input);

    using Values = std::vector<std::pair<std::string, std::string>>;
    // The request's values (without the signature type), or none when one of them is missing.
    static std::optional<Values> values(const CrowdBeganListModel& product, const Text& userId,
                                        const std::string& businessId, const Input& input);
};

}  // namespace zt
