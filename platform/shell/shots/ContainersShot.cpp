// The containers with tables in them: a tab bar of navigation stacks, one with a screen pushed over
// a plain table, and a grouped table of settings-like rows.
#include "platform/gfx/Assets.h"
#include "platform/shell/shots/Shots.h"
#include "platform/ui/Application.h"
#include "platform/ui/Label.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TabBarItem.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/ViewController.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace shell::shots {
namespace {

// Shared by the banner header's background and the tab bar's tint.
constexpr gfx::Color kAccent = gfx::Color::fromHex(0xe64a19);
constexpr gfx::Color kInk = gfx::Color::fromHex(0x333333);
constexpr gfx::Color kMuted = gfx::Color::fromHex(0x999999);

// One row of fixed text; whether its detail is empty decides which cell style and reuse identifier
// the data source picks for it.
struct Row {
    std::string title;
    std::string detail;  // shown under the title (plain list) or at the right (grouped)
    ui::TableViewCellAccessoryType accessory = ui::TableViewCellAccessoryType::none;
};

// A nullopt title leaves the section with no header text, because the data source returns it
// unchanged.
struct Section {
    std::optional<std::string> title;
    std::vector<Row> rows;
};

// Rows of fixed text; a row with a detail gets the table's detail style.
class FixedRows : public ui::TableViewDataSource {
public:
    // The sections are moved in and never changed, so the counts the table asks for stay the same
    // for its life; detailStyle applies only to rows whose detail is non-empty.
    FixedRows(std::vector<Section> sections, ui::TableViewCellStyle detailStyle)
        : sections_(std::move(sections)), detailStyle_(detailStyle) {}

    // An empty section list, as both tab roots use, gives a table with no sections and no rows to
    // ask for.
    int numberOfSectionsInTableView(ui::TableView&) override { return int(sections_.size()); }
    int tableViewNumberOfRowsInSection(ui::TableView&, int section) override {
        // The section index is taken from the table as given and is not range-checked here.
        return int(sections_[std::size_t(section)].rows.size());
    }
    std::optional<std::string> tableViewTitleForHeaderInSection(ui::TableView&, int section) override {
        return sections_[std::size_t(section)].title;
    }
    std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& table,
                                                                      const ui::IndexPath& indexPath) override {
        const Row& row = sections_[std::size_t(indexPath.section)].rows[std::size_t(indexPath.row)];
        const bool detailed = !row.detail.empty();
        // Two identifiers keep the two kinds of cell apart in the reuse queue: a dequeued "detail"
        // cell was always made with detailStyle_ and a "plain" one with the default style, so a
        // reused cell never has the other layout.
        const std::string identifier = detailed ? "detail" : "plain";
        auto cell = table.dequeueReusableCellWithIdentifier(identifier);
        // A new cell is made only when the queue holds none for this identifier.
        if (!cell) {
            cell = ui::View::create<ui::TableViewCell>(detailed ? detailStyle_ : ui::TableViewCellStyle::defaultStyle,
                                                       identifier);
        }
        // Every property is set on every call because a dequeued cell still carries the last row's
        // title, detail and accessory; for a plain row the empty detail clears the old text.
        cell->textLabel()->setText(row.title);
        cell->textLabel()->setTextColor(kInk);
        cell->detailTextLabel()->setText(row.detail);
        cell->detailTextLabel()->setTextColor(kMuted);
        cell->setAccessoryType(row.accessory);
        return cell;
    }

private:
    std::vector<Section> sections_;
    ui::TableViewCellStyle detailStyle_;
};

// A screen whose view is one table filling it.
class TableScreen : public ui::ViewController {
public:
    // The header is optional; with the null default the table gets no header view.
    TableScreen(std::string title, ui::TableViewStyle style, std::shared_ptr<FixedRows> rows,
                std::shared_ptr<ui::View> header = nullptr)
        : style_(style), rows_(std::move(rows)), header_(std::move(header)) {
        setTitle(std::move(title));
    }

    void viewDidLoad() override {
        // The table starts at the view's size when the view loads, and the flexible-size mask
        // keeps it filling the view if the container later resizes it.
        auto table = ui::View::create<ui::TableView>(view()->bounds(), style_);
        table->setAutoresizingMask(ui::AutoresizingMask::flexibleSize);
        // One FixedRows can back several tables: the two tab roots share the same empty one.
        table->setDataSource(rows_);
        if (header_) table->setTableHeaderView(header_);
        view()->addSubview(table);
    }

private:
    ui::TableViewStyle style_;
    std::shared_ptr<FixedRows> rows_;
    std::shared_ptr<ui::View> header_;
};

// A 375x64 accent block for the project table's header: a bold white title at y 10 and a smaller,
// slightly transparent line at y 36.
std::shared_ptr<ui::View> bannerHeader() {
    auto banner = ui::View::create(gfx::Rect{0, 0, 375, 64});
    banner->setBackgroundColor(kAccent);
    auto title = ui::View::create<ui::Label>(gfx::Rect{15, 10, 345, 24});
    title->setText("北京朝阳公寓众筹");
    title->setFont(gfx::Font::boldSystem(17));
    title->setTextColor(gfx::Color::white());
    banner->addSubview(title);
    auto line = ui::View::create<ui::Label>(gfx::Rect{15, 36, 345, 18});
    line->setText("已筹 68% · 剩余 12 天");
    line->setFont(gfx::Font::system(13));
    line->setTextColor(gfx::Color::white(1, 0.85));
    banner->addSubview(line);
    return banner;
}

// Twelve rows in one untitled section in subtitle style, enough to run past the bottom of the
// screen; rows with an empty detail fall back to the plain style, and only the first has a
// disclosure indicator.
std::shared_ptr<FixedRows> projectRows() {
    using Accessory = ui::TableViewCellAccessoryType;
    std::vector<Row> rows = {
        {"项目简介", "", Accessory::disclosureIndicator},
        {"项目地址", "北京市朝阳区建国路 88 号"},
        {"认购起点", "每份 1,000 元，最多 50 份"},
        {"预期年化收益", "8.5%，按季度分红"},
        {"托管银行", ""},
        {"项目进度", "主体结构已封顶"},
        {"房源数量", "一百二十套"},
        {"认购须知", ""},
        {"风险提示", "投资有风险，认购需谨慎"},
        {"常见问题", ""},
        {"联系客服", "400-800-1234"},
        {"项目公告", "第三季度分红已发放"},
    };
    return std::make_shared<FixedRows>(std::vector<Section>{{std::nullopt, std::move(rows)}},
                                       ui::TableViewCellStyle::subtitle);
}

// Gives the root a tab item titled with the root's own title, its pictures looked up by asset
// name, then wraps the root in a navigation stack of its own and returns that stack as the tab's
// controller.
std::shared_ptr<ui::ViewController> tab(std::shared_ptr<ui::ViewController> root, const char* picture,
                                        const char* selectedPicture) {
    auto item = std::make_shared<ui::TabBarItem>(root->title(), gfx::Assets::named(picture),
                                                 gfx::Assets::named(selectedPicture));
    root->setTabBarItem(std::move(item));
    return std::make_shared<ui::NavigationController>(std::move(root));
}

void buildContainers(Headless& h) {
    // Neither tab root shows rows in this shot, so both share one empty data source.
    auto emptyList = std::make_shared<FixedRows>(std::vector<Section>{}, ui::TableViewCellStyle::subtitle);
    auto home = std::make_shared<TableScreen>("首页", ui::TableViewStyle::plain, emptyList);
    auto mine = std::make_shared<TableScreen>("我的众筹", ui::TableViewStyle::plain, emptyList);

    auto tabs = std::make_shared<ui::TabBarController>();
    // Each tab's controller is a navigation stack whose root is the screen, which is what lets
    // home be pushed onto below.
    tabs->setViewControllers({tab(home, "首页", "首页a"), tab(mine, "我的众筹", "我的众筹点击")});
    tabs->tabBar()->setTintColor(kAccent);
    // The tabs go on screen and the loop is drained before the push, so the detail screen slides
    // over a table that is already laid out.
    ui::setRootViewController(*h.window(), tabs);
    h.runUntilIdle();

    auto detail = std::make_shared<TableScreen>("项目详情", ui::TableViewStyle::plain, projectRows(), bannerHeader());
    // An animated push: the shot is taken only after the wait below, not at idle.
    home->navigationController()->pushViewController(detail, true);
    // Past the slide, so the bar shows the settled back button.
    h.advance(ui::NavigationController::transitionDuration + 0.05);
}

// A settings-style screen: a grouped table of three titled sections with their details at the
// right, one disclosure indicator and one checkmark, inside a navigation stack.
void buildGroupedTable(Headless& h) {
    using Accessory = ui::TableViewCellAccessoryType;
    std::vector<Section> sections = {
        {"账户信息", {{"用户名", "zhangsan"}, {"手机号", "138****5678"}, {"实名认证", "已认证"}}},
        {"安全设置", {{"登录密码", "修改", Accessory::disclosureIndicator}, {"手势密码", "未设置"}}},
        {"消息提醒", {{"项目进度", "推送", Accessory::checkmark}, {"分红到账", "短信"}, {"系统公告", "关闭"}}},
    };
    // Every row here has a detail, so every cell is made in value1 style under the "detail"
    // identifier.
    auto rows = std::make_shared<FixedRows>(std::move(sections), ui::TableViewCellStyle::value1);
    auto screen = std::make_shared<TableScreen>("账户设置", ui::TableViewStyle::grouped, rows);
    ui::setRootViewController(*h.window(), std::make_shared<ui::NavigationController>(screen));
    h.runUntilIdle();
}

// The calls run during static initialisation; the bools exist only so that they run. Each string
// is the name its shot is registered under.
[[maybe_unused]] const bool containersRegistered = add("containers", buildContainers);
[[maybe_unused]] const bool groupedTableRegistered = add("grouped-table", buildGroupedTable);

}  // namespace
}  // namespace shell::shots
