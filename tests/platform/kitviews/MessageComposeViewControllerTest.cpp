// The SMS composer over a screen: what it shows, what each button tells the delegate, and what the
// message service gets.
#include "platform/kits/MessageService.h"
#include "platform/kitviews/MessageComposeViewController.h"
#include "platform/shell/Headless.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextField.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using kits::MessageComposeResult;
using kitviews::MessageComposeViewController;

// Tests look for a label with exactly this text, so the composer's body must show it unchanged.
constexpr const char* kBody = "快来加入紫桐房地产众筹吧，快乐多多，朋友多多！http://127.0.0.1:7780/invite/index.jsp?projectId=7";

// The screen that writes the message: it closes the composer when told how it ended.
class Writer : public ui::ViewController, public kitviews::MessageComposeViewControllerDelegate {
public:
    // Records the result and dismisses the composer. Each case therefore expects exactly one
    // result and no composer left after the transition.
    void messageComposeViewControllerDidFinishWithResult(MessageComposeViewController& composer,
                                                         MessageComposeResult result) override {
        results.push_back(result);
        composer.dismissViewController(true);
    }
    std::vector<MessageComposeResult> results;
};

class MessageComposerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The shared service is set before the root screen is shown and cleared only after
        // TearDown has run the clock on, so composers in this fixture use the scripted service.
        kits::MessageService::setShared(service);
        headless.installManualClock();
        ui::setRootViewController(*headless.window(), writer);
        headless.runUntilIdle();
    }
    void TearDown() override {
        headless.advance(5);
        kits::MessageService::setShared(nullptr);
    }

    // Delegate, recipients and body are set before presenting. Advancing by
    // modalTransitionDuration finishes the presentation before the test taps.
    std::shared_ptr<MessageComposeViewController> present(std::vector<std::string> recipients) {
        auto composer = std::make_shared<MessageComposeViewController>();
        composer->setMessageComposeDelegate(writer);
        composer->setRecipients(std::move(recipients));
        composer->setBody(kBody);
        writer->presentViewController(composer, true);
        headless.advance(ui::ViewController::modalTransitionDuration);
        return composer;
    }

    shell::Headless headless;
    std::shared_ptr<kits::ScriptedMessageService> service = std::make_shared<kits::ScriptedMessageService>();
    std::shared_ptr<Writer> writer = std::make_shared<Writer>();
};

TEST_F(MessageComposerTest, EachWayOutTellsTheDelegateOnceAndTheServiceGetsOnlySentMessages) {
    struct Case {
        const char* name;
        std::vector<std::string> recipients;
        std::string typed;  // added in the recipients field
        bool failSending;
        const char* button;
        MessageComposeResult result;
        std::optional<kits::TextMessage> sent;
    };
    // With typed recipients the list starts empty, so the send button starts disabled. A failing
    // service gives failed and leaves sent empty. Cancel never reaches the service.
    const Case cases[] = {
        {"sent", {"13800138000"}, "", false, "发送", MessageComposeResult::sent, kits::TextMessage{{"13800138000"}, kBody}},
        {"typed recipients", {}, "13900139000;13700137000", false, "发送", MessageComposeResult::sent,
         kits::TextMessage{{"13900139000", "13700137000"}, kBody}},
        {"failed", {"13800138000"}, "", true, "发送", MessageComposeResult::failed, std::nullopt},
        {"cancelled", {"13800138000"}, "", false, "取消", MessageComposeResult::cancelled, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture lives through all cases, so the results and the service's log are cleared
        // each time.
        writer->results.clear();
        service->sent.clear();
        service->failSending = c.failSending;
        auto composer = present(c.recipients);
        ASSERT_EQ(writer->presentedViewController(), composer);
        EXPECT_NE(headless.labelWithText(kBody), nullptr);
        // Text typed with a semicolon must reach the service as two separate recipients, in order.
        if (!c.typed.empty()) {
            EXPECT_FALSE(composer->sendButton()->isEnabled()) << "nothing goes out to nobody";
            ASSERT_TRUE(headless.tap(*composer->recipientsField()));
            ASSERT_TRUE(headless.type(c.typed));
            EXPECT_TRUE(composer->sendButton()->isEnabled());
        }
        ASSERT_TRUE(headless.tap(*headless.buttonWithTitle(c.button)));
        // This second tap comes while the composer is being dismissed; the delegate must still
        // have heard only one result.
        headless.tap(*headless.buttonWithTitle(c.button));  // a second tap changes nothing
        EXPECT_EQ(writer->results, std::vector<MessageComposeResult>{c.result});
        if (c.sent) {
            EXPECT_EQ(service->sent, std::vector<kits::TextMessage>{*c.sent});
        } else {
            EXPECT_TRUE(service->sent.empty());
        }
        headless.advance(ui::ViewController::modalTransitionDuration);
        EXPECT_EQ(writer->presentedViewController(), nullptr) << "the delegate closed it";
    }
}

TEST_F(MessageComposerTest, AvailabilityFollowsTheMessageService) {
    // isAvailable follows only the service's exists flag. canSendText needs both exists and
    // canSend, as the three states show.
    EXPECT_TRUE(MessageComposeViewController::isAvailable());
    EXPECT_TRUE(MessageComposeViewController::canSendText());
    service->canSend = false;
    EXPECT_TRUE(MessageComposeViewController::isAvailable());
    EXPECT_FALSE(MessageComposeViewController::canSendText());
    service->exists = false;
    service->canSend = true;
    EXPECT_FALSE(MessageComposeViewController::isAvailable());
    EXPECT_FALSE(MessageComposeViewController::canSendText());
}

TEST_F(MessageComposerTest, WithoutADelegateTheComposerClosesItself) {
    auto composer = present({"13800138000"});
    // With an empty delegate, tapping cancel still dismisses the composer by itself.
    composer->setMessageComposeDelegate({});
    ASSERT_TRUE(headless.tap(*composer->cancelButton()));
    headless.advance(ui::ViewController::modalTransitionDuration);
    EXPECT_EQ(writer->presentedViewController(), nullptr);
}

TEST(MessageComposeRecipients, AreSplitAtCommasSemicolonsAndBlanks) {
    // Splits at ASCII and full-width commas and semicolons, spaces and tabs. Empty pieces between
    // separators are dropped, so a string of separators alone gives no recipients.
    EXPECT_EQ(MessageComposeViewController::parseRecipients(" 138, 139；137，136;135 \t134 "),
              (std::vector<std::string>{"138", "139", "137", "136", "135", "134"}));
    EXPECT_TRUE(MessageComposeViewController::parseRecipients(" ,; ").empty());
}

}  // namespace
