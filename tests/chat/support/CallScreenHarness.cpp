/*
 * Builds and tears down the shared setup for call-screen tests. It provides a headless window on a
 * manual clock and user defaults stored in a temporary folder. A camera factory keeps every
 * scripted camera it makes, and observers collect the call records and count the closes that
 * CallViewController posts. The constructor installs all of this before making base the root
 * screen. The destructor dismisses any presented screen and drains the run loop before removing
 * the camera factory, the cameras and the folder.
 */
#include "chat/support/CallScreenHarness.h"

#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/kits/AudioSession.h"
#include "platform/ui/Application.h"

#include <any>
#include <cstdlib>

namespace zt::testing {

CallScreenHarness::CallScreenHarness() {
    headless.installManualClock();
    // mkdtemp rewrites the XXXXXX in place, which is why the string's own buffer is passed. Each
    // harness gets its own folder, and so its own defaults.json.
    std::string pattern = (std::filesystem::temp_directory_path() / "zitong-call-XXXXXX").string();
    folder = ::mkdtemp(pattern.data());
    fnd::UserDefaults::setStandardForTesting(std::make_unique<fnd::UserDefaults>(folder / "defaults.json"));
    kits::AudioSession::shared().reset();
    // The factory captures this. The destructor clears it before the harness goes away, so no
    // camera can be pushed into a destroyed harness.
    kits::CameraSource::setFactory([this](kits::CameraPosition position) {
        cameras_.push_back(std::make_shared<kits::ScriptedCameraSource>(position));
        return cameras_.back();
    });
    auto& center = fnd::NotificationCenter::defaultCenter();
    recordObserver_ = center.addObserver(CallViewController::insertCallMessageNotification, nullptr,
                                         [this](const fnd::Notification& note) {
                                             const auto it = note.userInfo.find(CallViewController::messageKey);
                                             // Notifications without a message entry are ignored.
                                             // any_cast throws std::bad_any_cast if the entry
                                             // holds any other type.
                                             if (it == note.userInfo.end()) return;
                                             records_.push_back(std::any_cast<kits::ImMessageRef>(it->second));
                                         });
    closeObserver_ = center.addObserver(CallViewController::callControllerCloseNotification, nullptr,
                                        [this](const fnd::Notification&) { ++closes_; });
    ui::setRootViewController(*headless.window(), base);
    headless.runUntilIdle();
}

CallScreenHarness::~CallScreenHarness() {
    // Dismissing and running until idle first lets work queued by the dismissal run while the
    // observers and the camera factory are still installed.
    base->dismissViewController(false);
    headless.runUntilIdle();
    ui::setRootViewController(*headless.window(), nullptr);
    fnd::RunLoop::main().runUntilIdle();
    kits::CameraSource::setFactory(nullptr);
    cameras_.clear();
    kits::AudioSession::shared().reset();
    std::filesystem::remove_all(folder);
}

// Only these four fields are set; the rest of the session keeps the CallSession defaults.
kits::CallSessionRef CallScreenHarness::session(int type, int status, std::string id, std::string chatter) {
    auto s = std::make_shared<kits::CallSession>();
    s->sessionId = std::move(id);
    s->remoteUsername = std::move(chatter);
    s->type = type;
    s->status = status;
    return s;
}

std::shared_ptr<CallViewController> CallScreenHarness::present(const kits::CallSessionRef& session, bool incoming,
                                                               std::shared_ptr<kits::CallManager> manager) {
    auto screen = CallViewController::initWithSessionIsIncoming(session, incoming, std::move(manager));
    base->presentViewController(screen, false);
    headless.runUntilIdle();
    return screen;
}

std::vector<std::string> CallScreenHarness::recordTexts() const {
    std::vector<std::string> texts;
    // A record without a first body becomes "(no body)", so each text keeps the same index as its
    // entry in records().
    for (const auto& m : records_) texts.push_back(m->firstBody() ? m->firstBody()->text : "(no body)");
    return texts;
}

}  // namespace zt::testing
