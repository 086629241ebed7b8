#pragma once
// "设置": "清除缓存" shows how much the downloaded pictures take on disk and empties the picture
// caches (disk and memory) when tapped, then measures again; "检测版本" does nothing.

#include "app/ZQViewController.h"
#include "platform/ui/TableView.h"

#include <cstdint>
#include <memory>
#include <string>

namespace zt {

class SettingViewController : public ZQViewController, public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    static constexpr const char* cellIdentifier = "cellIdel";
    static constexpr int cacheSizeTag = 5114;

    SettingViewController();
    ~SettingViewController() override;

    // "%.2fK" below 2 MiB, else "%.2fM" (1,536 bytes: "1.50K"; 2,097,152: "2.00M").
    static std::string cacheSizeText(std::uint64_t bytes);

    const std::shared_ptr<ui::TableView>& tableView();

    void viewDidLoad() override;
    void initView();

    int numberOfSectionsInTableView(ui::TableView& tableView) override;
    int tableViewNumberOfRowsInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                                      const ui::IndexPath& indexPath) override;
    double tableViewHeightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    double tableViewHeightForHeaderInSection(ui::TableView& tableView, int section) override;
    double tableViewHeightForFooterInSection(ui::TableView& tableView, int section) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

private:
    std::shared_ptr<ui::TableView> tableView_;
};

}  // namespace zt
