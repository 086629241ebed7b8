#include "projects/catalogue/ProductDescriptionRequest.h"

#include "app/ZQViewController.h"
#include "common/KQActionManager.h"
#include "net/Services.h"
#include "net/ToolOperation.h"
#include "net/URLDeal.h"

namespace zt {
namespace {

void toast(ZQViewController& screen, const std::string& title) {
    KQActionManager::sharedInstance().showAndHideHUDWithTitleDetailTextInView(title, std::nullopt, screen.view());
}

}  // namespace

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
        toast(*screen, unreachableMessage);
        return {};
    }
    screen->showHUDWithViewTitle(screen->view(), loadingTitle);
    // The reply is shown also after the screen has gone out of view: the request keeps it.
    return GatewayCall(services::productdetail)
        .value("sku_id", skuId.value_or(""))
        .send(
            &descriptionOf,
            [screen, show = std::move(show)](const std::optional<discriptionModel>& description) {
                screen->dismissHUDView();
                if (description && show) show(*description);
            },
            [screen](const std::optional<discriptionModel>&, const std::string&) {
                screen->dismissHUDView();
                toast(*screen, refusedMessage);
            },
            [screen](const GatewayError&) {
                screen->dismissHUDView();
                toast(*screen, failedMessage);
            });
}

}  // namespace zt
