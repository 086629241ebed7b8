#pragma once
// What the call screen's tests share: a headless 375x667 window on the manual clock, a base screen
// that presents the call screen, user defaults of their own, the tests' camera, and the call
// records and closes the screen posts.

#include "chat/call/CallViewController.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/kits/CameraSource.h"
#include "platform/kits/im/ImMessage.h"
#include "platform/shell/Headless.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace zt::testing {

class CallScreenHarness {
public:
    CallScreenHarness();
    ~CallScreenHarness();

    // A call session as the kit would hand it: "c1" with "ann" unless told otherwise.
    static kits::CallSessionRef session(int type, int status = 1, std::string id = "c1", std::string chatter = "ann");

    // Makes the screen over `manager` and presents it without animation on the base screen.
    std::shared_ptr<CallViewController> present(const kits::CallSessionRef& session, bool incoming,
                                                std::shared_ptr<kits::CallManager> manager);

    // The texts of the records written so far, in order, and the closes posted.
    std::vector<std::string> recordTexts() const;
    const std::vector<kits::ImMessageRef>& records() const { return records_; }
    int closes() const { return closes_; }

    // The tests' cameras: every camera opened while the harness lives is one; the last one opened.
    std::shared_ptr<kits::ScriptedCameraSource> camera() const { return cameras_.empty() ? nullptr : cameras_.back(); }
    const std::vector<std::shared_ptr<kits::ScriptedCameraSource>>& cameras() const { return cameras_; }

    shell::Headless headless{ui::DeviceProfile::phone375x667};
    std::shared_ptr<ui::ViewController> base = std::make_shared<ui::ViewController>();
    std::filesystem::path folder;

private:
    std::vector<kits::ImMessageRef> records_;
    int closes_ = 0;
    std::shared_ptr<fnd::NotificationCenter::Observation> recordObserver_;
    std::shared_ptr<fnd::NotificationCenter::Observation> closeObserver_;
    std::vector<std::shared_ptr<kits::ScriptedCameraSource>> cameras_;
};

}  // namespace zt::testing
