#pragma once
// A start of the whole program without a display: the application launched with AppDelegate in a
// headless window, on temporary user defaults, an in-memory keychain and a private folder tree,
// with the kits replaced by their recording fakes. Used by the delegate and guide tests and by the
// end-to-end tests. Header only, so that it links into no test that does not include it.

#include "app/AppDelegate.h"
#include "app/ZQTabBarController.h"
#include "platform/foundation/Keychain.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/kits/MapKit.h"
#include "platform/kits/MessagingKit.h"
#include "platform/kits/PushKit.h"
#include "platform/kits/ShareKit.h"
#include "platform/shell/Headless.h"
#include "platform/ui/Application.h"
#include "platform/ui/Screen.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace app_test {

class AppLaunch {
public:
    AppLaunch() {
        std::string pattern = (std::filesystem::temp_directory_path() / "zitong-app-XXXXXX").string();
        folder = ::mkdtemp(pattern.data());
        fnd::Paths::setRootForTesting(folder);
        useFreshDefaults();
        keychain = std::make_shared<fnd::MemoryKeychain>();
        fnd::Keychain::setShared(keychain);

        push = std::make_shared<kits::RecordingPushKit>();
        share = std::make_shared<kits::RecordingShareKit>();
        messaging = std::make_shared<kits::RecordingMessagingKit>();
        map = std::make_shared<kits::RecordingMapKit>();
        kits::PushKit::setShared(push);
        kits::ShareKit::setShared(share);
        kits::MessagingKit::setShared(messaging);
        kits::MapKit::setFactory([m = map] { return m; });
        kits::PushKit::setReceiver({});

        fnd::setLogSink([this](std::string_view line) {
            std::lock_guard lock(logMutex);
            logLines.emplace_back(line);
        });
    }

    ~AppLaunch() {
        ui::Application::shared().setDelegate(nullptr);
        delegate.reset();
        headless.reset();
        fnd::RunLoop::main().runUntilIdle();
        fnd::setLogSink({});
        kits::PushKit::setShared(nullptr);
        kits::ShareKit::setShared(nullptr);
        kits::MessagingKit::setShared(nullptr);
        kits::MapKit::setFactory({});
        fnd::Keychain::setShared(nullptr);
        fnd::Settings::setCurrent(fnd::Settings{});
        ui::Screen::main().setProfile(ui::DeviceProfile::phone375x667);
        fnd::Paths::setRootForTesting(std::nullopt);
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    AppLaunch(const AppLaunch&) = delete;
    AppLaunch& operator=(const AppLaunch&) = delete;

    // A new user-defaults store on the same file: what a later start of the program reads.
    void useFreshDefaults() {
        fnd::UserDefaults::setStandardForTesting(std::make_unique<fnd::UserDefaults>(folder / "defaults.json"));
    }

    // The stored credentials as the login screen keeps them.
    void storeCredentials(const std::string& phone, const std::string& password) {
        fnd::UserDefaults::standard().setString("username", phone);
        keychain->store("zitong.login", "password", password);
    }

    // Opens a headless window of that profile and launches the application in it. True when the
    // launch answered yes.
    bool launch(ui::DeviceProfile profile = ui::DeviceProfile::phone375x667, bool manualClock = false) {
        headless = std::make_unique<shell::Headless>(profile);
        if (manualClock) headless->installManualClock();
        delegate = std::make_shared<zt::AppDelegate>();
        delegate->windowMaker = [window = headless->window()] { return window; };
        return ui::Application::shared().launch(delegate);
    }

    std::shared_ptr<ui::ViewController> root() const {
        return headless ? ui::rootViewController(*headless->window()) : nullptr;
    }
    bool showsTabBar() const {
        return delegate && delegate->rootViewController && root() == delegate->rootViewController;
    }
    // Runs the main loop (real time) until the tab bar is the window's root.
    bool waitForTabBar(double seconds = 20) {
        return fnd::RunLoop::main().runUntil([this] { return showsTabBar(); }, seconds);
    }

    bool logged(std::string_view text) {
        std::lock_guard lock(logMutex);
        for (const auto& line : logLines) {
            if (line.find(text) != std::string::npos) return true;
        }
        return false;
    }

    std::filesystem::path folder;
    std::shared_ptr<fnd::MemoryKeychain> keychain;
    std::shared_ptr<kits::RecordingPushKit> push;
    std::shared_ptr<kits::RecordingShareKit> share;
    std::shared_ptr<kits::RecordingMessagingKit> messaging;
    std::shared_ptr<kits::RecordingMapKit> map;
    std::unique_ptr<shell::Headless> headless;
    std::shared_ptr<zt::AppDelegate> delegate;

    std::mutex logMutex;
    std::vector<std::string> logLines;
};

}  // namespace app_test
