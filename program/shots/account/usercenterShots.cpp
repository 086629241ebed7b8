// The user centre against the sandbox: the verified and the unverified sample user, the picture
// sheet over it, and the field editor with the e-mail address.
#include "account/usercenter/AlterViewController.h"
#include "account/usercenter/UserCenterViewController.h"
#include "app/Routes.h"
#include "app/Session.h"
#include "program/fixture/Shot.h"
#include "platform/ui/ActionSheet.h"

#include <memory>

namespace {

// Shared by every shot in this file: logs in the given user, pushes the user centre and waits out
// its loading; null when the login fails or the route yields another type.
std::shared_ptr<zt::UserCenterViewController> showUserCenter(fixture::ScreenFixture& f, const fixture::User& user) {
    if (!f.logIn(user)) return nullptr;
    auto screen = std::dynamic_pointer_cast<zt::UserCenterViewController>(zt::routes::UserCenterViewController.make());
    if (!screen) return nullptr;
    f.push(screen);
    // Loading counts as finished once the indicator exists and has been taken out of the view
    // tree; while there is no indicator the wait goes on.
    f.waitUntil([&] { return screen->indicatorView && !screen->indicatorView->superview(); });
    // The head picture, as far as it comes.
    f.waitUntil([&] { return false; }, 1);
    f.h().advance(2);
    return screen;
}

void buildVerified(fixture::ScreenFixture& f) { showUserCenter(f, fixture::verifiedUser()); }

void buildUnverified(fixture::ScreenFixture& f) { showUserCenter(f, fixture::unverifiedUser()); }

void buildSheet(fixture::ScreenFixture& f) {
    auto screen = showUserCenter(f, fixture::verifiedUser());
    if (!screen) return;
    // Opens the picture sheet, then advances just past the sheet's slide duration so the capture
    // shows it fully in place.
    screen->changeHeader();
    f.h().advance(ui::ActionSheet::slideDuration + 0.1);
}

void buildEditor(fixture::ScreenFixture& f) {
    auto screen = showUserCenter(f, fixture::verifiedUser());
    if (!screen) return;
    // Opens the field editor with the session user's e-mail, or an empty text when the user has
    // none, under the title given here.
    screen->alterContentWithTitleTitle(zt::Session::user().email.value_or(""), "邮箱");
    f.h().advance(1);
}

// The small profile in this file is 320x568, not the 320x480 of the other account shots; only the
// unverified shot uses it.
const fixture::Options kDefault{.device = ui::DeviceProfile::phone375x667};
const fixture::Options kSmall{.device = ui::DeviceProfile::phone320x568};

[[maybe_unused]] const bool verifiedRegistered = fixture::addShot("usercenter-verified", buildVerified, kDefault);
[[maybe_unused]] const bool unverifiedRegistered =
    fixture::addShot("usercenter-unverified-320x568", buildUnverified, kSmall);
[[maybe_unused]] const bool sheetRegistered = fixture::addShot("usercenter-picture-sheet", buildSheet, kDefault);
[[maybe_unused]] const bool editorRegistered = fixture::addShot("usercenter-field-editor", buildEditor, kDefault);

}  // namespace
