/*
 * Exercises fnd::NotificationCenter, where observers register by name with an optional sender
 * filter. An observer is either a callback, whose returned handle controls how long it stays
 * registered, or a method on a target held through shared_ptr. Posts are delivered at once on the
 * posting thread, or, when an observer names a RunLoop, queued on that loop and run only when the
 * loop turns. The tests check that removal, handle release or target destruction stops delivery,
 * even in the middle of a post or between a post and the loop's pass.
 */
#include "platform/foundation/NotificationCenter.h"

#include "platform/foundation/RunLoop.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using fnd::Notification;
using fnd::NotificationCenter;

// Target for the method-based observer form; it records each notification name it receives.
struct Screen {
    std::vector<std::string> received;
    std::vector<std::string>* alsoTo = nullptr;  // outlives the screen, so a call after its end shows
    void onNote(const Notification& note) {
        received.push_back(note.name);
        if (alsoTo) alsoTo->push_back(note.name);
    }
};
// Adds nothing, so registering it with &Screen::onNote checks that a base-class member pointer is
// accepted for a derived target.
struct DetailScreen : Screen {};

class NotificationCenterTest : public ::testing::Test {
protected:
    NotificationCenter center;
    // Only the tests that deliver through a loop use it; tasks queued on it run when a test calls
    // runUntilIdle or runUntil.
    fnd::RunLoop loop;
    std::vector<std::string> received;
    // Shared callback that appends each notification's name to the fixture's received list.
    std::function<void(const Notification&)> record = [this](const Notification& n) { received.push_back(n.name); };
};

TEST_F(NotificationCenterTest, DeliversByNameWithSenderAndUserInfo) {
    int sender = 0;
    std::string keyboardHeight;
    const void* seenSender = nullptr;
    // Only "keyboardWillShow" is observed, so the earlier "keyboardWillHide" post must leave
    // seenSender null; userInfo values are std::any, so the double is read back with any_cast.
    auto observation = center.addObserver("keyboardWillShow", nullptr, [&](const Notification& n) {
        seenSender = n.sender;
        keyboardHeight = std::to_string(std::any_cast<double>(n.userInfo.at("height")));
    });
    center.post("keyboardWillHide", &sender);
    EXPECT_EQ(seenSender, nullptr);
    center.post("keyboardWillShow", &sender, {{"height", 216.0}});
    EXPECT_EQ(seenSender, &sender);
    EXPECT_EQ(keyboardHeight, std::to_string(216.0));
}

TEST_F(NotificationCenterTest, SenderFiltering) {
    int a = 0, b = 0;
    struct Case {
        const char* name;
        const void* observed;
        const void* posted;
        bool delivered;
    };
    // A null observed sender means any sender; a non-null one matches only the same posted
    // pointer, and a null posted sender does not match it.
    const Case cases[] = {
        {"any sender, from a", nullptr, &a, true},
        {"any sender, from none", nullptr, nullptr, true},
        {"a only, from a", &a, &a, true},
        {"a only, from b", &a, &b, false},
        {"a only, from none", &a, nullptr, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        received.clear();
        // The handle lives for one iteration only, so each case's observer is gone before the next
        // case posts and the count stays at zero or one.
        auto observation = center.addObserver("n", c.observed, record);
        center.post("n", c.posted);
        EXPECT_EQ(received.size(), c.delivered ? 1u : 0u);
    }
}

TEST_F(NotificationCenterTest, EmptyNameObservesEveryName) {
    // An empty name matches every posted name, delivered in posting order.
    auto all = center.addObserver("", nullptr, record);
    center.post("one");
    center.post("two");
    EXPECT_EQ(received, (std::vector<std::string>{"one", "two"}));
}

TEST_F(NotificationCenterTest, ReleasedObservationIsNeverCalled) {
    auto kept = center.addObserver("n", nullptr, record);
    // Two ways to end an observation are covered, calling remove() and dropping the last handle,
    // and neither observer may run afterwards.
    auto removed = center.addObserver("n", nullptr, [](const Notification&) { FAIL() << "removed observer called"; });
    removed->remove();
    auto destroyed = center.addObserver("n", nullptr, [](const Notification&) { FAIL() << "destroyed observer called"; });
    destroyed.reset();
    center.post("n");
    EXPECT_EQ(received.size(), 1u);
}

TEST_F(NotificationCenterTest, ObserverRemovedDuringAPostIsNotCalled) {
    std::shared_ptr<NotificationCenter::Observation> second;
    // The first observer drops the second one's handle mid-post, so the post must skip an observer
    // removed after it started; this relies on observers running in the order they were added.
    auto first = center.addObserver("n", nullptr, [&](const Notification&) { second.reset(); });
    second = center.addObserver("n", nullptr, [](const Notification&) { FAIL() << "removed during the post"; });
    center.post("n");

    auto target = std::make_shared<Screen>();
    auto remover = center.addObserver("m", nullptr, [&](const Notification&) { center.removeObserver(target.get()); });
    // No handle is kept for the target form; the registration is ended by removeObserver, called
    // from the earlier observer during the same post.
    center.addObserver(target, "m", nullptr, &Screen::onNote);
    center.post("m");
    EXPECT_TRUE(target->received.empty());
}

TEST_F(NotificationCenterTest, TargetIsKeptWeaklyAndNotCalledOnceGone) {
    auto screen = std::make_shared<Screen>();
    screen->alsoTo = &received;
    std::weak_ptr<Screen> watch = screen;
    // Only a weak reference to the screen is kept, as the expired weak_ptr below confirms, so
    // later posts skip the vanished target.
    center.addObserver(screen, "KNotificationUpdateConversion", nullptr, &Screen::onNote);
    center.post("KNotificationUpdateConversion");
    EXPECT_EQ(received.size(), 1u);

    screen.reset();
    EXPECT_TRUE(watch.expired());
    center.post("KNotificationUpdateConversion");
    center.post("KNotificationUpdateConversion");
    EXPECT_EQ(received.size(), 1u);

    // Destroyed by an earlier observer of the same post.
    auto doomed = std::make_shared<Screen>();
    doomed->alsoTo = &received;
    auto killer = center.addObserver("close", nullptr, [&](const Notification&) { doomed.reset(); });
    center.addObserver(doomed, "close", nullptr, &Screen::onNote);
    center.post("close");
    // killer runs first and destroys doomed, so the count stays at the single delivery from
    // before.
    EXPECT_EQ(received.size(), 1u);
}

TEST_F(NotificationCenterTest, RemoveObserverDropsEveryObservationOfTheTarget) {
    auto screen = std::make_shared<Screen>();
    auto other = std::make_shared<DetailScreen>();  // observes through its base class's method
    center.addObserver(screen, "show", nullptr, &Screen::onNote);
    center.addObserver(screen, "hide", nullptr, &Screen::onNote);
    center.addObserver(other, "show", nullptr, &Screen::onNote);
    // Removes both of screen's registrations but not other's, since removal goes by target
    // pointer.
    center.removeObserver(screen.get());
    center.post("show");
    center.post("hide");
    EXPECT_TRUE(screen->received.empty());
    EXPECT_EQ(other->received, (std::vector<std::string>{"show"}));
}

TEST_F(NotificationCenterTest, DeliveryOnALoopWaitsForThatLoop) {
    // Passing a loop makes delivery wait for that loop, for both the callback and the target
    // forms.
    auto observation = center.addObserver("n", nullptr, record, &loop);
    auto screen = std::make_shared<Screen>();
    center.addObserver(screen, "n", nullptr, &Screen::onNote, &loop);
    center.post("n");
    EXPECT_TRUE(received.empty());
    EXPECT_TRUE(screen->received.empty());
    loop.runUntilIdle();
    EXPECT_EQ(received.size(), 1u);
    EXPECT_EQ(screen->received.size(), 1u);

    // Removed between the post and the loop's pass: nothing arrives.
    center.post("n");
    observation.reset();
    screen.reset();
    loop.runUntilIdle();
    EXPECT_EQ(received.size(), 1u);
}

TEST_F(NotificationCenterTest, PostFromAWorkerIsDeliveredOnTheLoopThread) {
    bool onLoop = false;
    auto observation = center.addObserver(
        "done", nullptr,
        [&](const Notification&) {
            onLoop = loop.isCurrentThread();
            received.push_back("done");
        },
        &loop);
    // Posts from another thread; the observer still runs on the loop thread once runUntil turns
    // the loop.
    std::thread worker([&] { center.post("done"); });
    // Waits up to 60 seconds for the delivery; runUntil returns false if the time runs out.
    EXPECT_TRUE(loop.runUntil([&] { return !received.empty(); }, 60.0));
    worker.join();
    EXPECT_TRUE(onLoop);
}

TEST(DefaultNotificationCenter, IsOneCentre) {
    // defaultCenter returns the same instance on every call, so an observer added through one call
    // sees a post made through another.
    EXPECT_EQ(&NotificationCenter::defaultCenter(), &NotificationCenter::defaultCenter());
    int calls = 0;
    auto observation = NotificationCenter::defaultCenter().addObserver(
        "DeleteButtonClicked", nullptr, [&](const Notification&) { ++calls; });
    NotificationCenter::defaultCenter().post("DeleteButtonClicked");
    EXPECT_EQ(calls, 1);
}

}  // namespace
