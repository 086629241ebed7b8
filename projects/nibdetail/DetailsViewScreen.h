#pragma once
// A plain screen around the interface-file figures view, so that a route can show it: no screen of
// the program creates the view. It shows the view's own sample texts, or a project's figures once
// given one.

#include "app/ZQViewController.h"
#include "net/CrowdDetailInfoModel.h"

#include <memory>
#include <optional>

namespace ui {
class ScrollView;
}

namespace zt {

class detailsView;

class DetailsViewScreen : public ZQViewController {
public:
    explicit DetailsViewScreen(std::optional<CrowdDetailInfoModel> project = std::nullopt);
    ~DetailsViewScreen() override;

    const std::shared_ptr<detailsView>& figures() const { return figures_; }
    void viewDidLoad() override;

private:
    std::optional<CrowdDetailInfoModel> project_;
    std::shared_ptr<ui::ScrollView> scroll_;
    std::shared_ptr<detailsView> figures_;
};

}  // namespace zt
