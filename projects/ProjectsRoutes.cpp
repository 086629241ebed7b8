/*
 * Fills the app's route slots for the projects screens with factories, each of which makes a new
 * controller or screen with std::make_shared whenever it is called. Three of them,
 * detailsViewController, beganCroController and BeganChipsViewController, take the CrowdInfoModel
 * row and hand it to the constructor, while the rest take nothing. Some slots and the types they
 * build differ in name: HomeCell yields an OlderHomeScreen and detailsView a DetailsViewScreen.
 */
#include "projects/ProjectsRoutes.h"

#include "app/Routes.h"
#include "projects/HomeViewController.h"
#include "projects/SellingViewController.h"
#include "projects/catalogue/CrowdListViewController.h"
#include "projects/detail/detailsViewController.h"
#include "projects/nibdetail/DetailsViewScreen.h"
#include "projects/olderhome/OlderHomeScreen.h"
#include "projects/olderproduct/beganCroController.h"
#include "projects/pictures/PictureInfoViewController.h"
#include "projects/launch/BeganChipsViewController.h"

#include <memory>

namespace zt {

void registerProjectsRoutes() {
    routes::HomeViewController.set([] { return std::make_shared<HomeViewController>(); });
    routes::SellingViewController.set([] { return std::make_shared<SellingViewController>(); });
    routes::detailsViewController.set(
        [](const CrowdInfoModel& row) { return std::make_shared<detailsViewController>(row); });
    routes::HomeCell.set([] { return std::make_shared<OlderHomeScreen>(); });
    routes::beganCroController.set(
        [](const CrowdInfoModel& row) { return std::make_shared<beganCroController>(row); });
    routes::detailsView.set([] { return std::make_shared<DetailsViewScreen>(); });
    routes::PictureInfoViewController.set([] { return std::make_shared<PictureInfoViewController>(); });
    routes::CrowdListViewController.set([] { return std::make_shared<CrowdListViewController>(); });
    routes::BeganChipsViewController.set(
        [](const CrowdInfoModel& row) { return std::make_shared<BeganChipsViewController>(row); });
}

}  // namespace zt
