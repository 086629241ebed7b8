// The chat's message rows: which cell and how high for each kind of message, the links of a text
// bubble, and the events that taps on a row raise up the responder chain.
#include "chat/MessageModel.h"
#include "chat/ResponderRouter.h"
#include "chat/RobotManager.h"
#include "chat/views/ChatAudioBubbleView.h"
#include "chat/views/ChatBaseBubbleView.h"
#include "chat/views/ChatImageBubbleView.h"
#include "chat/views/ChatRouterEvents.h"
#include "chat/views/ChatTextBubbleView.h"
#include "chat/views/ChatTimeCell.h"
#include "chat/views/MessageCell.h"

#include "platform/shell/Headless.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/gfx/Canvas.h"
#include "platform/gfx/Painter.h"
#include "platform/gfx/TextSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/LongPressGestureRecognizer.h"
#include "platform/ui/TableView.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using zt::MessageModel;

// U+1F60A as four UTF-8 bytes, the value the encoder test expects for 0x1F60A; it puts a four-byte
// emoji beside links.
const std::string kSmile = "\xF0\x9F\x98\x8A";

// Builds a minimal model whose single message body and messageBody share the given type. The
// sender flag picks the username me or ann, which also fills nickName and the message's from. The
// state defaults to delivered, so only callers that pass a state get pending or failed rows.
std::shared_ptr<MessageModel> model(int type, bool sender, int state = kits::ImDeliveryState::delivered) {
    auto m = std::make_shared<MessageModel>();
    m->type = type;
    m->isSender = sender;
    m->username = sender ? "me" : "ann";
    m->nickName = m->username;
    m->message = std::make_shared<kits::ImMessage>();
    m->message->messageId = "m1";
    m->message->from = m->username;
    m->message->deliveryState = state;
    kits::ImMessageBody body;
    body.type = type;
    m->message->bodies.push_back(body);
    m->messageBody = body;
    return m;
}

// A received text unless sender is true; content is assigned as given.
std::shared_ptr<MessageModel> text(std::string content, bool sender = false) {
    auto m = model(kits::ImBodyType::text, sender);
    m->content = std::move(content);
    return m;
}

// Measures against a fresh table 375 points wide, the same width the tests give each cell's frame,
// so a measured height and a laid-out cell use one width.
double heightOf(const MessageModel& m) {
    ui::TableView table(gfx::Rect{0, 0, 375, 600});
    return zt::MessageCell::tableViewHeightForRowAtIndexPathWithObject(table, ui::IndexPath::forRow(0, 0), m);
}

TEST(MessageCellRows, EachKindAndSideHasItsOwnIdentifierAndHeight) {
    struct Case {
        int type;
        bool sender;
        std::string identifier;
        double height;  // 0: not fixed by the kind (text)
    };
    const std::vector<Case> cases = {
        {kits::ImBodyType::text, true, "chatCellSenderText", 0},
        {kits::ImBodyType::text, false, "chatCellReceiverText", 0},
        // A 240 x 120 picture shows at 120 x 60, under the 10-point padding of the row.
        {kits::ImBodyType::image, true, "chatCellSenderImage", 80},
        {kits::ImBodyType::image, false, "chatCellReceiverImage", 80},
        {kits::ImBodyType::video, true, "chatCellSenderVideo", 80},
        {kits::ImBodyType::video, false, "chatCellReceiverVideo", 80},
        {kits::ImBodyType::location, true, "chatCellSenderLocation", 164},
        {kits::ImBodyType::location, false, "chatCellReceiverLocation", 164},
        // A voice bubble is no higher than the head picture.
        {kits::ImBodyType::voice, true, "chatCellSenderAudio", 60},
        {kits::ImBodyType::voice, false, "chatCellReceiverAudio", 60},
        // Bodies that have no bubble of their own show as text.
        {kits::ImBodyType::command, false, "chatCellReceiverText", 0},
    };
    std::vector<std::string> seen;
    for (const auto& c : cases) {
        auto m = model(c.type, c.sender);
        // Both size fields are set, and time and address are filled in, so every kind of bubble in
        // the table has content to measure.
        m->size = m->thumbnailSize = {240, 120};
        m->time = 3;
        m->address = "上海市浦东新区";
        EXPECT_EQ(zt::MessageCell::cellIdentifierForMessageModel(*m), c.identifier) << c.type << c.sender;
        // Text heights depend on the content and are marked 0, so only the fixed kinds are
        // compared exactly.
        if (c.height > 0) {
            EXPECT_DOUBLE_EQ(heightOf(*m), c.height) << c.identifier;
        }
        // A cell made for the model holds a bubble and is as high as the table is told.
        auto cell = zt::MessageCell::make(m, c.identifier);
        // The frame uses the height the table would get, so the check below catches a bubble laid
        // out lower than its row allows.
        cell->setFrame({0, 0, 375, heightOf(*m)});
        cell->layoutIfNeeded();
        ASSERT_TRUE(cell->bubbleView());
        EXPECT_LE(cell->bubbleView()->frame().maxY(), heightOf(*m)) << c.identifier;
        // The cell's reuse identifier must equal the one the model maps to, so the table dequeues
        // it for the same kind and side.
        EXPECT_EQ(cell->reuseIdentifier(), c.identifier);
    }
}

TEST(MessageCellRows, TextRowsGrowWithTheTextAndGroupRowsMakeRoomForTheName) {
    // The one-line baseline that the long text and the group rows below are measured against.
    const double oneLine = heightOf(*text("好的"));
    EXPECT_GE(oneLine, 60);
    // Chinese text, a URL over 300 characters long and a four-byte emoji, so the text wraps over
    // several lines and the row must grow by more than 40 points.
    const auto longText = text("很长的消息 https://zt.example/" + std::string(300, 'x') + " " + kSmile);
    EXPECT_GT(heightOf(*longText), oneLine + 40);
    // The row's bubble is as large as the height the table was told.
    auto cell = zt::MessageCell::make(longText, "chatCellReceiverText");
    cell->setFrame({0, 0, 375, heightOf(*longText)});
    cell->layoutIfNeeded();
    EXPECT_EQ(cell->bubbleView()->frame().size, zt::ChatBaseBubbleView::bubbleSizeForModel(*longText));
    // A text row's height is exactly the bubble's bottom edge plus one kCellPadding, so the
    // measured height and the layout agree.
    EXPECT_DOUBLE_EQ(cell->bubbleView()->frame().maxY() + zt::MessageCell::kCellPadding, heightOf(*longText));
    auto group = text("好的");
    // Only the conversation type changes, so any added height is room for the sender's name.
    group->messageType = kits::ImConversationType::groupChat;
    EXPECT_GT(heightOf(*group), oneLine);
    // The user's own group message shows no name.
    auto own = text("好的", true);
    own->messageType = kits::ImConversationType::groupChat;
    EXPECT_DOUBLE_EQ(heightOf(*own), oneLine);
    // Wider pictures are no higher than their fitted size; tiny ones keep a readable side.
    auto tiny = model(kits::ImBodyType::image, false);
    // A 2 x 1 thumbnail is scaled up to 120 x 60, which keeps its 2:1 aspect.
    tiny->thumbnailSize = {2, 1};
    EXPECT_EQ(zt::ChatImageBubbleView::contentSizeForModel(*tiny), (gfx::Size{120, 60}));
}

// The table asks for a row's height and then for its cell: the text is laid out once for both, and
// once more only after many other texts have been laid out since (the layouts kept are bounded).
TEST(MessageCellRows, ATextIsLaidOutOnceForItsRowHeightAndItsCell) {
    ui::TableView table(gfx::Rect{0, 0, 375, 600});
    gfx::Canvas canvas({375, 400}, 2.0);
    gfx::Painter painter(canvas);
    // Does what the table does: it asks for the height, then builds a cell for the model's
    // identifier, lays it out and draws it onto a canvas at scale 2, so that every text layout the
    // row needs is counted.
    const auto shown = [&](const std::shared_ptr<MessageModel>& m) {
        const double height =
            zt::MessageCell::tableViewHeightForRowAtIndexPathWithObject(table, ui::IndexPath::forRow(0, 0), *m);
        auto cell = zt::MessageCell::make(m, zt::MessageCell::cellIdentifierForMessageModel(*m));
        cell->setFrame({0, 0, 375, height});
        cell->layoutIfNeeded();
        cell->renderTree(painter);
        return cell;
    };
    const auto m = text("看房的资料在 https://zt.example/p/12 这里，明天见 " + std::string(2000, 'z'));
    // layoutsBuilt is a running count shared by every test, so each check compares a difference,
    // not an absolute value.
    const auto laidOut = gfx::text::layoutsBuilt();
    const auto cell = shown(m);
    EXPECT_EQ(gfx::text::layoutsBuilt() - laidOut, 1u);

    // Shown again, in the same cell or in another one, it is not laid out anew.
    cell->setMessageModel(m);
    cell->layoutIfNeeded();
    shown(m);
    EXPECT_EQ(gfx::text::layoutsBuilt() - laidOut, 1u);

    // A hundred different texts are shown in between; the check below then expects exactly one new
    // layout for m, not one for each later step.
    for (int i = 0; i < 100; ++i) shown(text("另一条消息 " + std::to_string(i)));
    const auto later = gfx::text::layoutsBuilt();
    shown(m);
    EXPECT_EQ(gfx::text::layoutsBuilt() - later, 1u);
}

TEST(ChatTimeCellLook, ItsLabelIsCentredSmallAndGrey) {
    auto cell = zt::ChatTimeCell::make("MessageCellTime");
    cell->textLabel()->setText("昨天 12:00");
    cell->setFrame({0, 0, 375, zt::ChatTimeCell::kHeight});
    cell->layoutIfNeeded();
    EXPECT_EQ(cell->textLabel()->textAlignment(), gfx::TextAlignment::center);
    EXPECT_LE(cell->textLabel()->font().size, 13);
    // 187.5 is half of the 375-point width, so the label frame itself is centred in the row, not
    // only its text.
    EXPECT_DOUBLE_EQ(cell->textLabel()->frame().midX(), 187.5);
    EXPECT_EQ(cell->reuseIdentifier(), "MessageCellTime");
}

TEST(ChatTextLinks, OnlyHttpAndHttpsAddressesAreLinks) {
    struct Case {
        std::string text;
        std::vector<std::string> links;
    };
    // Links touch Chinese text with no space, and full-width punctuation ends them. Upper-case
    // schemes count, while other schemes must not match. A parenthesis pair inside a URL is kept,
    // but the outer closing one and the full stop are not. Schemes with no host, a scheme after a
    // letter, and empty text give no links.
    const std::vector<Case> cases = {
        {"看看http://example.com/a?b=1好吗", {"http://example.com/a?b=1"}},
        {"两个：https://a.cn/x，和 HTTP://B.com。", {"https://a.cn/x", "HTTP://B.com"}},
        {"ftp://files.example.com javascript:alert(1) file:///etc/passwd", {}},
        {kSmile + "https://zt.example/p/1" + kSmile, {"https://zt.example/p/1"}},
        {"(see http://example.com/wiki/A_(b)).", {"http://example.com/wiki/A_(b)"}},
        {"http:// 没有主机 https://", {}},
        {"xhttp://example.com 不是链接开头", {}},
        {"", {}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> found;
        for (const auto& link : zt::ChatTextBubbleView::detectLinks(c.text)) {
            // location and length are byte offsets into the UTF-8 text, so substr must return url
            // exactly, including after the emoji in the fourth case shifts offsets by four bytes.
            EXPECT_EQ(c.text.substr(link.location, link.length), link.url) << c.text;
            found.push_back(link.url);
        }
        EXPECT_EQ(found, c.links) << c.text;
    }
}

// Every link costs each line of its text a look at the links while it is laid out: a text of
// thousands of links would take seconds. The first 100 are links; the rest show as plain text.
TEST(ChatTextLinks, AtMostTheFirstHundredAddressesOfATextAreLinks) {
    std::string many;
    // 150 addresses, 50 more than the cap, numbered so that the first and last kept links can be
    // recognised.
    for (int i = 1; i <= 150; ++i) many += "见 https://zt.example/p/" + std::to_string(i) + " ";
    const auto links = zt::ChatTextBubbleView::detectLinks(many);
    // front and back show that the kept links are the first hundred in text order.
    ASSERT_EQ(links.size(), zt::ChatTextBubbleView::kMaxLinks);
    EXPECT_EQ(links.front().url, "https://zt.example/p/1");
    EXPECT_EQ(links.back().url, "https://zt.example/p/100");
}

// A view above the cell that answers router events, as the chat screen does.
struct Listener : ui::View, zt::RouterEventResponder {
    // Records every event that reaches it. Each cell in these tests is its subview, so events the
    // cell sends up the responder chain end here.
    void routerEventWithNameUserInfo(const std::string& eventName, const fnd::UserInfo& userInfo) override {
        events.push_back({eventName, userInfo});
    }
    struct Heard {
        std::string name;
        fnd::UserInfo info;
    };
    std::vector<Heard> events;
};

class MessageCellTaps : public ::testing::Test {
protected:
    void SetUp() override {
        // Installed before any view is added; time then moves only when a test calls advance().
        headless_.installManualClock();
        listener_ = std::make_shared<Listener>();
        headless_.setRootView(listener_);
    }
    // RobotManager is a shared instance, so clearing its robot source stops a robot added in one
    // test from turning later texts into menus.
    void TearDown() override { zt::RobotManager::sharedInstance().robotSource.clear(); }

    // Removes the previous cell so only one sits under the listener, and clears the recorded
    // events so each test counts only its own taps.
    std::shared_ptr<zt::MessageCell> show(const std::shared_ptr<MessageModel>& m) {
        if (cell_) cell_->removeFromSuperview();
        cell_ = zt::MessageCell::make(m, zt::MessageCell::cellIdentifierForMessageModel(*m));
        // The y offset of 100 moves the cell away from the root's origin, so taps must be
        // converted through the view hierarchy.
        cell_->setFrame({0, 100, 375, heightOf(*m)});
        listener_->addSubview(cell_);
        cell_->layoutIfNeeded();
        listener_->events.clear();
        return cell_;
    }
    std::shared_ptr<MessageModel> heardModel(std::size_t i = 0) const {
        // Events carry the model as a shared_ptr under kMessageKey; any_cast throws if the stored
        // type differs, and events.at throws if there is no such event, so a malformed event fails
        // the test.
        return std::any_cast<std::shared_ptr<MessageModel>>(listener_->events.at(i).info.at(zt::kMessageKey));
    }

    shell::Headless headless_;
    std::shared_ptr<Listener> listener_;
    std::shared_ptr<zt::MessageCell> cell_;
};

TEST_F(MessageCellTaps, ATapOnEachBubbleRaisesItsEventWithTheModel) {
    struct Case {
        int type;
        const char* event;
    };
    // Each kind is tried from both sides, since sender and receiver rows use different identifiers
    // and so different cells.
    for (const auto& c : {Case{kits::ImBodyType::image, zt::kRouterEventImageBubbleTapEventName},
                          Case{kits::ImBodyType::video, zt::kRouterEventChatCellVideoTapEventName},
                          Case{kits::ImBodyType::location, zt::kRouterEventLocationBubbleTapEventName},
                          Case{kits::ImBodyType::voice, zt::kRouterEventAudioBubbleTapEventName}}) {
        for (bool sender : {false, true}) {
            auto m = model(c.type, sender);
            show(m);
            ASSERT_TRUE(headless_.tap(*cell_->bubbleView()));
            ASSERT_EQ(listener_->events.size(), 1u) << c.event;
            EXPECT_EQ(listener_->events[0].name, c.event);
            // The event's model must be the very object the cell was given, compared by pointer.
            EXPECT_EQ(heardModel(), m);
            // Moves the manual clock on by one unit between taps, so consecutive taps are separate
            // in time.
            headless_.advance(1);
        }
    }
}

TEST_F(MessageCellTaps, ALongPressThatOpensTheMenuIsNoTapOfTheBubble) {
    int pressed = 0;
    // The recognizer sits on the listener, above the cell, and counts only the began state, so one
    // press counts once however long it is held.
    auto longPress = ui::GestureRecognizer::make<ui::LongPressGestureRecognizer>([&](ui::LongPressGestureRecognizer& r) {
        if (r.state() == ui::GestureState::began) ++pressed;
    });
    listener_->addGestureRecognizer(longPress);
    show(model(kits::ImBodyType::image, false));
    // The press must begin the recognizer once and raise no bubble event.
    ASSERT_TRUE(headless_.longPress(*cell_->bubbleView(), 1.0));
    EXPECT_EQ(pressed, 1);
    EXPECT_TRUE(listener_->events.empty());
    headless_.advance(1);
    // A later plain tap still reaches the bubble and does not begin the long press again.
    ASSERT_TRUE(headless_.tap(*cell_->bubbleView()));
    EXPECT_EQ(pressed, 1);
    EXPECT_EQ(listener_->events.size(), 1u);
}

TEST_F(MessageCellTaps, AHeadTapRaisesItsEventAndPlainTextRaisesNothing) {
    // Text with no link, so a tap on its bubble has nothing to raise.
    auto m = text("你好，没有链接");
    show(m);
    ASSERT_TRUE(headless_.tap(*cell_->bubbleView()));
    EXPECT_TRUE(listener_->events.empty());
    headless_.advance(1);
    // The head image raises its own event carrying the model, separate from the bubble's.
    ASSERT_TRUE(headless_.tap(*cell_->headImageView()));
    ASSERT_EQ(listener_->events.size(), 1u);
    EXPECT_EQ(listener_->events[0].name, zt::kRouterEventChatHeadImageTapEventName);
    EXPECT_EQ(heardModel(), m);
}

TEST_F(MessageCellTaps, ATapOnALinkRaisesTheUrl) {
    // The text is nothing but the address, so the tapped bubble holds only link text.
    show(text("https://example.com/a-long-enough-address-to-fill"));
    ASSERT_TRUE(headless_.tap(*cell_->bubbleView()));
    ASSERT_EQ(listener_->events.size(), 1u);
    EXPECT_EQ(listener_->events[0].name, zt::kRouterEventTextURLTapEventName);
    // The address arrives as a std::string under kUrlKey.
    EXPECT_EQ(std::any_cast<std::string>(listener_->events[0].info.at(zt::kUrlKey)),
              "https://example.com/a-long-enough-address-to-fill");
}

// The layout gives a long run of letters break opportunities of its own: a point still finds the
// link after it.
TEST_F(MessageCellTaps, ATapOnALinkAfterALongRunFindsTheLink) {
    std::string run;
    // 1000 letters cycling from a to z with no space, far wider than a line, so the layout has to
    // break inside the run.
    for (int i = 0; i < 1000; ++i) run += char('a' + i % 26);
    show(text(run + " https://example.com/after"));
    const auto bubble = std::dynamic_pointer_cast<zt::ChatTextBubbleView>(cell_->bubbleView());
    ASSERT_TRUE(bubble);
    // bottom is the inner bottom edge above the bubble's bottom margin. A point 4 above it lies on
    // the last line, where the link is, and kMarginPointer + 2 sits just past the pointer margin.
    const double bottom = bubble->bounds().size.height - zt::ChatBaseBubbleView::kMarginBottom;
    const auto* link = bubble->linkAtPoint({zt::ChatBaseBubbleView::kMarginPointer + 2, bottom - 4});
    ASSERT_TRUE(link);
    EXPECT_EQ(link->url, "https://example.com/after");
    // 40 points higher lies on the letter run, so no link is found there.
    EXPECT_FALSE(bubble->linkAtPoint({zt::ChatBaseBubbleView::kMarginPointer + 2, bottom - 40}));
}

// A letter carrying 60,000 accents shows with a few of them, in time linear in the text: a point
// still finds the link after it in the text as received.
TEST_F(MessageCellTaps, ATapOnALinkAfterALongClusterFindsTheLink) {
    std::string cluster = "e";
    // CC 81 is the UTF-8 form of U+0301, a combining acute accent; 60,000 of them after one e make
    // a single cluster.
    for (int i = 0; i < 60000; ++i) cluster += "\xCC\x81";
    const auto m = text("看 " + cluster + "\nhttps://example.com/after");
    show(m);
    const auto bubble = std::dynamic_pointer_cast<zt::ChatTextBubbleView>(cell_->bubbleView());
    ASSERT_TRUE(bubble);
    // The bubble keeps the received text whole, even though only a few accents are drawn.
    EXPECT_EQ(bubble->text(), m->content);
    ASSERT_EQ(bubble->links().size(), 1u);
    EXPECT_EQ(bubble->links()[0].location, m->content.find("https://"));
    const double bottom = bubble->bounds().size.height - zt::ChatBaseBubbleView::kMarginBottom;
    // The point is converted to root coordinates by passing nullptr, then tapped through the
    // hierarchy instead of being looked up with linkAtPoint.
    headless_.tapAt(bubble->convertPointTo({zt::ChatBaseBubbleView::kMarginPointer + 30, bottom - 4}, nullptr));
    ASSERT_EQ(listener_->events.size(), 1u);
    EXPECT_EQ(std::any_cast<std::string>(listener_->events[0].info.at(zt::kUrlKey)), "https://example.com/after");
}

TEST_F(MessageCellTaps, ARobotMenuShowsItsEntriesAndATapSendsTheEntry) {
    // Registers an account named Helper; the message below comes from helper in lower case and
    // must still be recognised as a robot.
    zt::RobotManager::sharedInstance().addRobotsToMemory(std::vector<kits::ImRobot>{{"Helper", "小助手"}});
    auto m = text("");
    m->message->from = "helper";
    // The choice menu's title and each list entry become lines of the bubble text, and each entry
    // becomes one of the two links.
    m->message->ext = nlohmann::json{
        {"em_robot_message", true},
        {"msgtype", {{"choice", {{"title", "请选择"}, {"list", {"查询余额", "人工服务"}}}}}}};
    show(m);
    auto bubble = std::dynamic_pointer_cast<zt::ChatTextBubbleView>(cell_->bubbleView());
    ASSERT_TRUE(bubble);
    EXPECT_EQ(bubble->text(), "请选择\n查询余额\n人工服务");
    ASSERT_EQ(bubble->links().size(), 2u);
    // The last line is the second entry.
    const auto frame = bubble->convertRectTo(bubble->bounds(), nullptr);
    // 6 points above the inner bottom lies on the last line, the second entry, and x is 30 points
    // inside the bubble's left edge.
    headless_.tapAt({frame.minX() + 30, frame.maxY() - zt::ChatTextBubbleView::kMarginBottom - 6});
    ASSERT_EQ(listener_->events.size(), 1u);
    EXPECT_EQ(listener_->events[0].name, zt::kRouterEventMenuTapEventName);
    EXPECT_EQ(std::any_cast<std::string>(listener_->events[0].info.at(zt::kTextKey)), "人工服务");

    // The same menu from an account that is no robot is plain text.
    m->message->from = "stranger";
    show(m);
    EXPECT_EQ(std::dynamic_pointer_cast<zt::ChatTextBubbleView>(cell_->bubbleView())->text(), "");
}

TEST_F(MessageCellTaps, OnlyAFailedOwnMessageOffersResendAndItsTapCarriesTheCell) {
    struct Case {
        bool sender;
        int state;
        bool resend;
        bool spinning;
    };
    // Only the user's own message shows its state: pending and delivering spin, and failed shows
    // the resend button; a received failed message shows neither.
    for (const auto& c : {Case{true, kits::ImDeliveryState::pending, false, true},
                          Case{true, kits::ImDeliveryState::delivering, false, true},
                          Case{true, kits::ImDeliveryState::delivered, false, false},
                          Case{true, kits::ImDeliveryState::failed, true, false},
                          Case{false, kits::ImDeliveryState::failed, false, false}}) {
        show(model(kits::ImBodyType::voice, c.sender, c.state));
        EXPECT_EQ(!cell_->retryButton()->isHidden(), c.resend) << c.sender << c.state;
        EXPECT_EQ(cell_->activityView()->isAnimating(), c.spinning) << c.sender << c.state;
    }
    auto m = text("发不出去", true);
    m->message->deliveryState = kits::ImDeliveryState::failed;
    show(m);
    ASSERT_TRUE(headless_.tap(*cell_->retryButton()));
    ASSERT_EQ(listener_->events.size(), 1u);
    EXPECT_EQ(listener_->events[0].name, zt::kResendButtonTapEventName);
    // The resend event carries the cell itself, not the model, compared by pointer with the one
    // shown.
    EXPECT_EQ(std::any_cast<std::shared_ptr<zt::MessageCell>>(listener_->events[0].info.at(zt::kShouldResendCell)),
              cell_);
    // Once resent, the row shows the new state at its next layout.
    m->message->deliveryState = kits::ImDeliveryState::delivering;
    cell_->setNeedsLayout();
    cell_->layoutIfNeeded();
    EXPECT_TRUE(cell_->retryButton()->isHidden());
    EXPECT_TRUE(cell_->activityView()->isAnimating());
}

TEST_F(MessageCellTaps, AReceivedVoiceShowsItsUnplayedDotUntilPlayed) {
    auto m = model(kits::ImBodyType::voice, false);
    m->time = 7;
    show(m);
    auto bubble = std::dynamic_pointer_cast<zt::ChatAudioBubbleView>(cell_->bubbleView());
    ASSERT_TRUE(bubble);
    EXPECT_TRUE(bubble->showsUnplayedDot());
    // time 7 reads as 7' in the label.
    EXPECT_EQ(bubble->timeLabel()->text(), "7'");
    EXPECT_FALSE(bubble->wavesView()->isAnimating());
    m->isPlayed = true;
    m->isPlaying = true;
    // The bubble was captured before, so the same bubble object must pick up both flags from
    // setMessageModel.
    cell_->setMessageModel(m);
    EXPECT_FALSE(bubble->showsUnplayedDot());
    EXPECT_TRUE(bubble->wavesView()->isAnimating());
    // The user's own voice never carries the dot.
    show(model(kits::ImBodyType::voice, true));
    EXPECT_FALSE(std::dynamic_pointer_cast<zt::ChatAudioBubbleView>(cell_->bubbleView())->showsUnplayedDot());
}

TEST_F(MessageCellTaps, AReusedCellTakesTheBubbleOfItsNewModel) {
    auto cell = show(text("文字"));
    const auto location = model(kits::ImBodyType::location, false);
    // A location model given to a cell built for text replaces the bubble, so it is no longer a
    // text bubble.
    cell->setMessageModel(location);
    EXPECT_TRUE(std::dynamic_pointer_cast<zt::ChatTextBubbleView>(cell->bubbleView()) == nullptr);
    // The frame is resized to the location row's height before layout, as the table does when it
    // reuses a cell.
    cell->setFrame({0, 100, 375, heightOf(*location)});
    cell->layoutIfNeeded();
    ASSERT_TRUE(headless_.tap(*cell->bubbleView()));
    ASSERT_EQ(listener_->events.size(), 1u);
    EXPECT_EQ(listener_->events[0].name, zt::kRouterEventLocationBubbleTapEventName);
}

}  // namespace

namespace {

// Replaces the image views' default loader so no request leaves the test. Each request records its
// address and keeps its completion for the test to call.
class ChatImageBubblePictures : public ::testing::Test {
protected:
    void SetUp() override {
        ui::ImageView::setDefaultImageLoader(
            [this](const std::string& url, std::function<void(gfx::PictureRef)> done) {
                asked.push_back(url);
                pending.push_back(std::move(done));
            });
    }
    void TearDown() override { ui::ImageView::setDefaultImageLoader({}); }

    std::vector<std::string> asked;
    std::vector<std::function<void(gfx::PictureRef)>> pending;
};

TEST_F(ChatImageBubblePictures, OwnPicturesShowTheSentImageReceivedOnesTheThumbnailOrTheAddress) {
    // The pictures are compared by identity, so their drawn content doesn't matter.
    const auto sent = gfx::Picture::draw({4, 2}, 1.0, [](gfx::Painter&) {});
    const auto thumb = gfx::Picture::draw({4, 2}, 1.0, [](gfx::Painter&) {});
    const auto loaded = gfx::Picture::draw({8, 4}, 1.0, [](gfx::Painter&) {});
    zt::ChatImageBubbleView bubble;

    auto own = model(kits::ImBodyType::image, true);
    own->image = sent;
    own->thumbnailImage = thumb;
    // For the user's own message the sent image is shown, not the thumbnail.
    bubble.setModel(own);
    EXPECT_EQ(bubble.imageView()->picture(), sent);

    auto received = model(kits::ImBodyType::image, false);
    received->thumbnailImage = thumb;
    bubble.setModel(received);
    EXPECT_EQ(bubble.imageView()->picture(), thumb);

    // No thumbnail yet: the placeholder while the address loads, then the picture; a failed
    // load keeps the placeholder.
    received->thumbnailImage = nullptr;
    received->imageRemoteURL = "https://relay.example/p/1.jpg";
    bubble.setModel(received);
    EXPECT_EQ(asked, std::vector<std::string>{"https://relay.example/p/1.jpg"});
    EXPECT_EQ(bubble.imageView()->picture(), zt::ChatImageBubbleView::placeholder());
    // Completing the newest request with a picture puts it in place of the placeholder.
    pending.back()(loaded);
    EXPECT_EQ(bubble.imageView()->picture(), loaded);
    // Setting the same model again asks for the address a second time, so asked now holds two
    // entries; a null completion then restores the placeholder.
    bubble.setModel(received);
    pending.back()(nullptr);
    EXPECT_EQ(bubble.imageView()->picture(), zt::ChatImageBubbleView::placeholder());

    // An address of another kind is never asked for.
    received->imageRemoteURL = "file:///etc/passwd";
    bubble.setModel(received);
    // Still the two requests made above.
    EXPECT_EQ(asked.size(), 2u);
    EXPECT_EQ(bubble.imageView()->picture(), zt::ChatImageBubbleView::placeholder());
}

}  // namespace
