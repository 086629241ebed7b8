#include "projects/catalogue/ProductDescriptionRequest.h"

#include "app/ZQViewController.h"
#include "common/KQActionManager.h"
#include "net/Services.h"
#include "net/ToolOperation.h"
#include "net/URLDeal.h"

namespace zt {
std::optional<discriptionModel> ProductDescriptionRequest::descriptionOf(const nlohmann::json& reply) {
    if (!reply.is_object()) return discriptionModel{};
    const auto result = reply.find("result");
    if (result == reply.end()) return discriptionModel{};
    if (result->is_null()) return std::nullopt;
    const auto sku = result->is_object() ? result->find("sku") : result->end();
    return URLDeal::shareURLDeal().getDiscriptionWithJsonInfo(sku != result->end() ? *sku : nlohmann::json());
}

GatewayTicket ProductDescriptionRequest::send(const std::shared_ptr<ZQViewController>& screen, const Text& skuId,
                                              std::function<void(const discriptionModel&)> show) {
    if (ToolOperation::CheckNetWorkStatus() == 0) {
        // The request this one supersedes will not answer: its box goes with it.
        screen->dismissHUDView();
        screen->toast(unreachableMessage);
        return {};
    }
    // The reply is shown also after the screen has gone out of view: the request keeps it.
    return screen->sendShowingProgress(
        loadingTitle, GatewayCall(services::productdetail).value("sku_id", skuId.value_or("")), &descriptionOf,
        [show = std::move(show)](const std::optional<discriptionModel>& description) {
            if (description && show) show(*description);
        },
        [screen](const std::optional<discriptionModel>&, const std::string&) { screen->toast(refusedMessage); },
        [screen](const GatewayError&) { screen->toast(failedMessage); });
}

}  // namespace zt
