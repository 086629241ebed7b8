/*
 * Runs the settings screen's table: two grouped sections of one row each, in a table built lazily
 * with this controller as its data source and delegate. The first row shows the image loader's
 * disk size, formatted by cacheSizeText, in a right-aligned label. Selecting that row clears the
 * loader's disk and memory caches and reloads the row, which measures the size again. Rows are
 * built fresh on every request and are never dequeued.
 */
#include "account/settings/SettingViewController.h"

#include "account/mine/MineLayout.h"
#include "platform/gfx/Assets.h"
#include "platform/kits/ImageLoader.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

#include <fmt/format.h>

namespace zt {

SettingViewController::SettingViewController() = default;

SettingViewController::~SettingViewController() = default;

std::string SettingViewController::cacheSizeText(std::uint64_t bytes) {
    // Below 2 MiB the size stays in kilobytes, so 1 MiB (1,048,576 bytes) reads "1024.00K", while
    // 3,145,728 bytes reads "3.00M".
    constexpr std::uint64_t megabytesFrom = 2 * 1024 * 1024;
    const float kilobytes = static_cast<float>(bytes) * (1.0f / 1024.0f);
    if (bytes < megabytesFrom) return fmt::format("{:.2f}K", kilobytes);
    return fmt::format("{:.2f}M", kilobytes * (1.0f / 1024.0f));
}

// The table is created on the first call and returned on every later one, so the two calls in
// initView both get the same table.
const std::shared_ptr<ui::TableView>& SettingViewController::tableView() {
    if (!tableView_) {
        const auto screen = minelayout::screen();
        tableView_ = ui::View::create<ui::TableView>(gfx::Rect{0, 0, screen.width, screen.height - 64},
                                                     ui::TableViewStyle::grouped);
        tableView_->setDataSource(sharedAs<SettingViewController>());
        tableView_->setDelegate(sharedAs<SettingViewController>());
    }
    return tableView_;
}

void SettingViewController::viewDidLoad() {
    ZQViewController::viewDidLoad();
    initView();
}

void SettingViewController::initView() {
    view()->setBackgroundColor(gfx::Color::white());
    setTitle("设置");
    view()->addSubview(tableView());
    tableView()->reloadData();
}

int SettingViewController::numberOfSectionsInTableView(ui::TableView&) { return 2; }

int SettingViewController::tableViewNumberOfRowsInSection(ui::TableView&, int) { return 1; }

std::shared_ptr<ui::TableViewCell> SettingViewController::tableViewCellForRowAtIndexPath(ui::TableView&,
                                                                                         const ui::IndexPath& indexPath) {
    // A new cell on every call means the size label added below never piles up on a reused cell.
    auto cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::defaultStyle, std::string(cellIdentifier));
    cell->setAccessoryType(ui::TableViewCellAccessoryType::disclosureIndicator);
    if (indexPath.section == 0) {
        cell->imageView()->setPicture(gfx::Assets::named("检测版本"));
        cell->textLabel()->setText("清除缓存");
        const auto s = minelayout::scale();
        // The label is 100 scaled points wide and ends 30 scaled points short of the screen edge.
        // On a 320-point screen at scale 1 it starts at x = 190.
        auto size = ui::View::create<ui::Label>(
            gfx::Rect{minelayout::screen().width - 100 * s.x - 30 * s.x, 7 * s.y, 100 * s.x, 30 * s.y});
        size->setTextAlignment(gfx::TextAlignment::right);
        size->setTag(cacheSizeTag);
        size->setText(cacheSizeText(kits::ImageLoader::shared()->diskSize()));
        cell->addSubview(size);
    } else {
        cell->imageView()->setPicture(gfx::Assets::named("iconfont-banbengengxin"));
        cell->textLabel()->setText("检测版本");
    }
    return cell;
}

double SettingViewController::tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
    return 44 * minelayout::scale().y;
}

double SettingViewController::tableViewHeightForHeaderInSection(ui::TableView&, int) {
    return 10 * minelayout::scale().y;
}

double SettingViewController::tableViewHeightForFooterInSection(ui::TableView&, int) {
    return 10 * minelayout::scale().y;
}

void SettingViewController::tableViewDidSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) {
    // Only the cache row reacts to a tap. The version row does nothing.
    if (indexPath.section != 0) return;
    auto loader = kits::ImageLoader::shared();
    // The disk is emptied before this returns, so the rebuilt row measures what is left.
    loader->clearDisk();
    loader->clearMemory();
    // Reloading rebuilds the row through tableViewCellForRowAtIndexPath, which reads diskSize
    // again after the clear.
    tableView.reloadRowsAtIndexPaths({indexPath}, ui::TableViewRowAnimation::automatic);
}

}  // namespace zt
