/*
 * Maps a reply in two steps: ProductDescriptionRequest::descriptionOf decides whether there is
 * content at all, and "dates" and "price" are then read only when "result" is an object.
 */
#include "projects/olderproduct/OlderProductReply.h"

#include "projects/catalogue/ProductDescriptionRequest.h"

namespace zt {

OlderProductReply OlderProductReply::of(const nlohmann::json& reply) {
    OlderProductReply mapped;
    auto description = ProductDescriptionRequest::descriptionOf(reply);
    // Without a description the record holds no content, whatever dates or prices the reply has.
    if (!description) return mapped;
    Content content;
    content.description = std::move(*description);
    const auto result = reply.is_object() ? reply.find("result") : reply.end();
    if (reply.is_object() && result != reply.end() && result->is_object()) {
        const auto dates = result->find("dates");
        if (dates != result->end() && dates->is_array()) content.dates = *dates;
        const auto prices = result->find("price");
        if (prices != result->end() && prices->is_array()) {
            for (const auto& element : *prices) {
                PriceModel price;
                // Each element, whatever its JSON type, adds one PriceModel filled by fillByKey.
                fillByKey(price, element);
                content.prices.push_back(std::move(price));
            }
        }
    }
    mapped.content = std::move(content);
    return mapped;
}

}  // namespace zt
