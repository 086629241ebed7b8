#pragma once
// An older profile view that nothing creates: a grouped table under the profile header
// (UserHeadView, without a delegate), with the yellow "提交" button, which does nothing, as its
// footer. It names itself the table's data source and shows no rows.

#include "account/mine/UserHeadView.h"
#include "platform/ui/Button.h"
#include "platform/ui/TableView.h"

#include <memory>

namespace zt {

class ModifyView : public ui::View, public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    static constexpr gfx::Color uploadColor() { return gfx::Color::rgb(233, 212, 14); }

    explicit ModifyView(const gfx::Rect& frame);
    ~ModifyView() override;

    // Builds the table, its header and footer; call once the view is shared.
    void initView();

    const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }
    const std::shared_ptr<UserHeadView>& headerView() const { return headerView_; }
    const std::shared_ptr<ui::View>& footView() const { return footView_; }
    const std::shared_ptr<ui::Button>& uploadBtn() const { return uploadBtn_; }

    int tableViewNumberOfRowsInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                                      const ui::IndexPath& indexPath) override;

private:
    std::shared_ptr<ui::TableView> tableView_;
    std::shared_ptr<UserHeadView> headerView_;
    std::shared_ptr<ui::View> footView_;
    std::shared_ptr<ui::Button> uploadBtn_;
};

}  // namespace zt
