// The program: the application with AppDelegate, shown in a desktop window at a phone's size.
//
//   ZITONG_DEVICE=320x480 | 320x568 | 375x667 | 414x736   the device profile (default 375x667)
//
// Settings come from zt::FirmSettings (the gateway) and fnd::Settings (the kits' keys); tools/run-local writes local
// ones and starts the sandbox gateway beside the program.

#include "app/AppDelegate.h"
#include "program/registerAppScreens.h"
#include "platform/foundation/Log.h"
#include "platform/kits/PushKit.h"
#include "platform/kitviews/KitWiring.h"
#include "platform/shell/DesktopWindow.h"
#include "platform/ui/Application.h"
#include "platform/ui/Screen.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

ui::DeviceProfile profileFromEnvironment() {
    const char* name = std::getenv("ZITONG_DEVICE");
    if (!name || !*name) return ui::DeviceProfile::phone375x667;
    if (auto profile = ui::Screen::profileNamed(name)) return *profile;
    fnd::log("zitong: unknown device profile in ZITONG_DEVICE; using 375x667");
    return ui::DeviceProfile::phone375x667;
}

}  // namespace

int main() {
    zt::registerAppScreens();
    // The payment, share and SMS stand-ins show what would happen in sheets of their own; image and
    // web views fetch through the kits.
    kitviews::installKitsIntoViews();

    // The platform hands the device token (or why there is none) to the application, which hands it
    // to its delegate.
    kits::PushKit::setReceiver({
        [](const kits::DeviceToken& token) { ui::Application::shared().deliverDeviceToken(token); },
        [](const std::string& error) { ui::Application::shared().deliverRegistrationFailure(error); },
    });

    shell::DesktopWindow::Options options;
    options.profile = profileFromEnvironment();
    std::string error;
    auto desktop = shell::DesktopWindow::open(options, &error);
    if (!desktop) {
        std::fprintf(stderr, "zitong: cannot open the window: %s\n", error.c_str());
        return 1;
    }

    auto delegate = std::make_shared<zt::AppDelegate>();
    delegate->windowMaker = [window = desktop->window()] { return window; };

    auto& app = ui::Application::shared();
    app.setLoopRunner([&desktop] {
        desktop->run();
        return 0;
    });
    const int status = app.run(delegate);
    app.setLoopRunner({});
    // Picture downloads may still be under way on the kits' threads, and the libraries they use
    // (OpenSSL, cairo) tear themselves down at exit: leave without the exit handlers. Everything the
    // program keeps (user defaults, keychain) is written when it changes, not at exit.
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(status);
}
