#pragma once
// The product catalogue in the screen fixture, against the in-process sandbox gateway: the list on
// the home tab's stack, its pull controls driven as a finger releases them, a product opened from
// a row, and the login screen filled in when the login gate goes up.

#include "program/fixture/ScreenFixture.h"
#include "projects/catalogue/CrowdDetailViewController.h"
#include "projects/catalogue/CrowdListViewController.h"
#include "projects/launch/StartUpCrowdViewController.h"

#include <memory>
#include <string>
#include <string_view>

namespace projects_test {

class CatalogueHarness {
public:
    explicit CatalogueHarness(fixture::Options options = {});

    fixture::ScreenFixture f;

    // Pushes the list (through its route) and waits until page 1 is in.
    std::shared_ptr<zt::CrowdListViewController> showCatalogue();
    // The pull controls: each starts refreshing as a released finger does; waits until it has ended.
    bool pullDown();
    bool pullUp();
    // Opens the product of the row and waits for its description.
    std::shared_ptr<zt::CrowdDetailViewController> openProduct(std::size_t row);
    // The detail of one product by its sku, pushed directly; waits for its description.
    std::shared_ptr<zt::CrowdDetailViewController> showProduct(const std::string& sku);
    bool waitForDescription(zt::CrowdDetailViewController& detail);

    std::shared_ptr<ui::ViewController> top();
    std::shared_ptr<ui::ViewController> presented();
    // Fills in the login screen that is up with the sample user and waits until it has gone.
    bool logInThroughScreen(const fixture::User& user);
    // How many requests of the service the gateway has had.
    int requestsOf(std::string_view service);

    std::shared_ptr<zt::CrowdListViewController> list;
};

}  // namespace projects_test
