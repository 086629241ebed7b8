#pragma once
// What the older product page takes from a product-detail reply ("morve.app.api.productdetail"):
// the "sku" object of "result" as a discriptionModel, the "dates" list as it came and one
// PriceModel per element of the "price" list, in the reply's order. A missing "result", "sku",
// "dates" or "price" gives an empty record or list; a null "result" gives nothing to show.

#include "net/PriceModel.h"
#include "net/discriptionModel.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <vector>

namespace zt {

struct OlderProductReply {
    struct Content {
        discriptionModel description;
        nlohmann::json dates = nlohmann::json::array();
        std::vector<PriceModel> prices;
    };
    // None for a null "result".
    std::optional<Content> content;

    static OlderProductReply of(const nlohmann::json& reply);
};

}  // namespace zt
