/*
 * Drives the product catalogue inside a screen fixture: the list is built through its route and
 * pushed, its refresh header and footer are started as a released finger would start them, and
 * each step then waits on the fixture until a visible condition holds. The `list` member, set by
 * showCatalogue, is shared state that pullDown, pullUp and openProduct dereference, so
 * showCatalogue must run first. Product details are reached either from a list row or by pushing
 * one built from a bare sku, and both paths wait until the detail's name label has text. presented
 * looks for a modal screen in three places, and logInThroughScreen fills in whatever login screen
 * it finds there.
 */
#include "tests/projects/support/CatalogueHarness.h"

#include "app/Routes.h"
#include "platform/ui/RefreshFooter.h"
#include "platform/ui/RefreshHeader.h"
#include "projects/catalogue/BeganChipView.h"
#include "signin/LogInView.h"
#include "signin/LoginViewController.h"

namespace projects_test {

// The map kit is started in the constructor, before any screen exists, so that geocoding already
// works when a product's screen asks for it.
CatalogueHarness::CatalogueHarness(fixture::Options options) : f(options) {
    // The program starts the map kit at launch; geocoding works only while it runs.
    f.map->start("fixture-map-key", {});
}

// A null result means the route made some other controller; nothing is pushed in that case. The
// list counts as shown only when it holds rows and its header has also stopped refreshing.
std::shared_ptr<zt::CrowdListViewController> CatalogueHarness::showCatalogue() {
    list = std::dynamic_pointer_cast<zt::CrowdListViewController>(zt::routes::CrowdListViewController.make());
    if (!list) return nullptr;
    f.push(list);
    f.waitUntil([&] { return !list->dataList().empty(); });
    f.waitUntil([&] { return !ui::RefreshHeader::attachedTo(*list->tableView())->isRefreshing(); });
    return list;
}

// Returns the result of the wait, so false means the header was still refreshing when the wait
// timed out.
bool CatalogueHarness::pullDown() {
    auto header = ui::RefreshHeader::attachedTo(*list->tableView());
    header->beginRefreshing();
    return f.waitUntil([&] { return !header->isRefreshing(); });
}

bool CatalogueHarness::pullUp() {
    auto footer = ui::RefreshFooter::attachedTo(*list->tableView());
    footer->beginRefreshing();
    return f.waitUntil([&] { return !footer->isRefreshing(); });
}

// at() throws when the row is out of range. advance(1) lets the push run before the top is read,
// and the result is null when the top screen is not a detail.
std::shared_ptr<zt::CrowdDetailViewController> CatalogueHarness::openProduct(std::size_t row) {
    list->openProduct(list->dataList().at(row));
    f.h().advance(1);
    auto detail = std::dynamic_pointer_cast<zt::CrowdDetailViewController>(top());
    if (detail) waitForDescription(*detail);
    return detail;
}

// Only sku_id is set on the product; every other field keeps its default.
std::shared_ptr<zt::CrowdDetailViewController> CatalogueHarness::showProduct(const std::string& sku) {
    zt::CrowdBeganListModel product;
    product.sku_id = sku;
    auto detail = std::make_shared<zt::CrowdDetailViewController>(product);
    f.push(detail);
    waitForDescription(*detail);
    return detail;
}

// The description counts as loaded once the name label is non-empty. The wait lasts up to 20
// seconds and lets the clock move.
bool CatalogueHarness::waitForDescription(zt::CrowdDetailViewController& detail) {
    return f.waitUntil([&] { return !detail.beganView()->nameLabel()->text().empty(); }, 20, true);
}

std::shared_ptr<ui::ViewController> CatalogueHarness::top() { return f.selectedStack()->topViewController(); }

// Modal screens are checked in order: first the one presented by the top screen, then the tab
// bar's, then the stack's. The first that exists wins, and null means no screen is presented.
std::shared_ptr<ui::ViewController> CatalogueHarness::presented() {
    if (auto screen = top(); screen && screen->presentedViewController()) return screen->presentedViewController();
    if (auto tabs = f.selectedStack()->tabBarController()) return tabs->presentedViewController();
    return f.selectedStack()->presentedViewController();
}

// Returns false when no login screen is up or the tap on the log-on button fails. The half-second
// advance comes before the fields are filled in; success means nothing is presented any more.
bool CatalogueHarness::logInThroughScreen(const fixture::User& user) {
    auto login = std::dynamic_pointer_cast<zt::LoginViewController>(presented());
    if (!login) return false;
    f.h().advance(0.5);
    login->logInView()->userNameTF()->setText(user.phone);
    login->logInView()->passwordTF()->setText(user.password);
    if (!f.h().tap(*login->logInView()->logOnBtn())) return false;
    return f.waitUntil([&] { return !presented(); }, 20, true);
}

// Each received request whose `what` matches adds one, because the bool converts to 0 or 1.
int CatalogueHarness::requestsOf(std::string_view service) {
    int n = 0;
    for (const auto& r : f.gateway().received()) n += r.what == service;
    return n;
}

}  // namespace projects_test
