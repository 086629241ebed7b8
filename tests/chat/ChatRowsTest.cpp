// The chat screen's rows apart from drawing: time rows, the seam when older messages page in, and
// deleting by identifier; the read-ack rule; the conversation list's order.
#include "chat/list/ConversationOrder.h"
#include "chat/screen/ChatReadAckRule.h"
#include "chat/screen/ChatRows.h"
#include "tests/chat/support/LoggedInKit.h"
#include "platform/kits/im/ImClient.h"
#include "platform/kits/im/ImConversation.h"
#include "platform/kits/im/ImStore.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using zt::ChatRow;
using zt::ChatRows;
using zt::FormattedMessage;

// minuteText floors (date - kBase) / 60, so kBase + 59 gives "t0", kBase + 125 gives "t2", and a
// date one second before kBase gives "t-1".
constexpr double kBase = 1767225600;  // 2026-01-01 00:00 UTC

// A time text by the minute, as the screen's texts are.
std::string minuteText(double date) { return "t" + std::to_string(static_cast<long long>(std::floor((date - kBase) / 60))); }

// A message of that date; a date within a day of 1970 is given as the kit's stamp itself (such
// small stamps read as seconds).
kits::ImMessageRef message(const std::string& id, double date) {
    auto m = std::make_shared<kits::ImMessage>();
    m->messageId = id;
    // Scaling by 1000 turns a date in seconds into the millisecond stamp, so kBase + 30 becomes
    // 1767225630000; the cast drops any fraction.
    m->timestamp = static_cast<std::int64_t>(date < 86400 ? date : date * 1000);
    return m;
}

FormattedMessage formatted(const kits::ImMessageRef& m) {
    auto model = std::make_shared<zt::MessageModel>();
    model->message = m;
    // The content is the id, so rows can be told apart in the assertions.
    model->content = m->messageId;
    // The date is read back from the message through dateOfMessage rather than taken from the
    // test's number, so small stamps and millisecond stamps go through the same reading.
    return {ChatRows::dateOfMessage(*m), model};
}

// Rows as text: "t<minute>" for a time row, the message id for a message row.
std::vector<std::string> shown(const std::vector<ChatRow>& rows) {
    std::vector<std::string> out;
    // isTimeRow is checked first; only a message row is read through its model.
    for (const auto& row : rows) out.push_back(row.isTimeRow() ? row.timeText : row.model->messageId());
    return out;
}

// A page's messages together with the rows formatted from them; tag starts at 0 and is handed to
// rowsFor and then to replace.
struct Page {
    std::vector<kits::ImMessageRef> messages;
    std::vector<ChatRow> rows;
    double tag = 0;
};

Page page(const std::vector<std::pair<std::string, double>>& stamps) {
    Page p;
    std::vector<FormattedMessage> list;
    for (const auto& [id, date] : stamps) {
        p.messages.push_back(message(id, date));
        list.push_back(formatted(p.messages.back()));
    }
    // Each page is formatted from a zero tag, so its first message opens a time row unless it lies
    // within a minute of 1970.
    p.rows = ChatRows::rowsFor(list, p.tag, minuteText);
    return p;
}

TEST(ChatRows, TimeRowsOpenWhenAMessageIsMoreThanAMinuteFromTheLastTimeRow) {
    struct Case {
        const char* name;
        std::vector<double> offsets;  // seconds after kBase
        std::vector<std::string> rows;
    };
    // Case one: c at +100 is measured against the run's time row at 0, not against b at +50, and
    // 100 exceeds 60, so it opens "t1". Exactly 60 seconds stays in the row; 61 opens a new one.
    // The last case shows the distance counts in either direction: 59 is 61 seconds before 120, so
    // "t0" follows "t2".
    const std::vector<Case> cases = {
        {"runs share a row until one is past the minute of the run's first", {0, 50, 100}, {"t0", "a", "b", "t1", "c"}},
        {"exactly sixty seconds later", {0, 60}, {"t0", "a", "b"}},
        {"sixty-one seconds later", {0, 61}, {"t0", "a", "t1", "b"}},
        {"sixty-one seconds earlier", {120, 59}, {"t2", "a", "t0", "b"}},
    };
    for (const auto& c : cases) {
        std::vector<std::pair<std::string, double>> stamps;
        // Ids are a, b, c in order, and each date is an offset from kBase.
        for (std::size_t i = 0; i < c.offsets.size(); ++i) stamps.push_back({std::string(1, char('a' + i)), kBase + c.offsets[i]});
        EXPECT_EQ(shown(page(stamps).rows), c.rows) << c.name;
    }
    // The first formatting starts from 1970: a message within a minute of it gets no time row.
    double tag = 0;
    // minuteText would print a large negative minute for this date, but no time row is made, so
    // that text never appears.
    EXPECT_EQ(shown(ChatRows::rowsFor({formatted(message("old", 30))}, tag, minuteText)), std::vector<std::string>{"old"});
}

TEST(ChatRows, APageOfOlderMessagesMeetsTheRowsShownAtTheSeam) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, double>> older, shown;
        std::vector<std::string> rows;
        std::size_t rowsBefore;
    };
    const std::vector<Case> cases = {
        {"the same minute stands once", {{"p1", kBase + 5}}, {{"s1", kBase + 30}}, {"t0", "p1", "s1"}, 1},
        {"another minute keeps its row", {{"p1", kBase + 5}}, {{"s1", kBase + 200}}, {"t0", "p1", "t3", "s1"}, 2},
        {"a minute shown earlier in the page also counts",
         {{"p1", kBase + 5}, {"p2", kBase + 125}},
         {{"s1", kBase + 10}},
         {"t0", "p1", "t2", "p2", "s1"},
         1},
    };
    // The shown page is installed first and the older page is prepended to it, so the seam is the
    // older page's last row against the shown page's first time row.
    for (const auto& c : cases) {
        ChatRows rows(minuteText);
        auto current = page(c.shown);
        rows.replace(current.messages, current.rows, current.tag);
        auto older = page(c.older);
        // In case three s1 at +10 is within the minute of the t0 shown for p1, though t2 lies
        // between them, so s1's own t0 is dropped and s1 sits under p2.
        EXPECT_EQ(rows.prependPage(older.messages, older.rows), c.rowsBefore) << c.name;
        EXPECT_EQ(shown(rows.rows()), c.rows) << c.name;
        // The message list also gains the older page at its front.
        EXPECT_EQ(rows.messages().front()->messageId, c.older.front().first) << c.name;
    }
}

TEST(ChatRows, AfterAPageTheTagIsTheNewestMessageAndNoRuleTakesRowZeroForATimeRow) {
    ChatRows rows(minuteText);
    // Rows that start with a message (one within a minute of 1970): nothing at the seam is removed.
    auto current = page({{"s1", 20}});
    rows.replace(current.messages, current.rows, current.tag);
    auto older = page({{"p1", 10}});
    rows.prependPage(older.messages, older.rows);
    EXPECT_EQ(shown(rows.rows()), (std::vector<std::string>{"p1", "s1"}));
    // tagDate holds s1's date, 20, the newer of the two, not p1's date of 10, though p1 was
    // formatted later.
    EXPECT_EQ(rows.tagDate(), 20);

    ChatRows later(minuteText);
    auto newer = page({{"s1", kBase + 300}});
    later.replace(newer.messages, newer.rows, newer.tag);
    auto page1 = page({{"p1", kBase}});
    later.prependPage(page1.messages, page1.rows);
    // The tag stays at s1's kBase + 300 after the page, although the page was formatted with its
    // own tag near kBase; so "new" at +330 shares s1's minute and adds one row.
    EXPECT_EQ(later.tagDate(), kBase + 300);
    const auto sent = message("new", kBase + 330);
    // The message list and the rows are kept separately, so a send is appended to each.
    later.appendMessage(sent);
    EXPECT_EQ(later.appendFormatted(formatted(sent)), 1u);
    EXPECT_EQ(shown(later.rows()).back(), "new");
}

TEST(ChatRows, DeletingByIdentifierTakesAnEmptiedTimeRowAlongWhereverTheRowHasMoved) {
    struct Case {
        const char* remove;
        std::vector<std::size_t> removed;
        std::vector<std::string> rows;
    };
    // t0 a b t2 c
    const std::vector<Case> cases = {
        {"a", {1}, {"t0", "b", "t2", "c"}},
        {"b", {2}, {"t0", "a", "t2", "c"}},
        {"c", {3, 4}, {"t0", "a", "b"}},
        {"unknown", {}, {"t0", "a", "b", "t2", "c"}},
    };
    // Rows are t0 a b t2 c: a and b share t0, 30 seconds apart, and c at +150 has t2. Removing a
    // or b leaves t0 with a message, so one index goes; removing c empties t2, so 3 and 4 both go.
    // An unknown id removes nothing and all three messages stay.
    for (const auto& c : cases) {
        ChatRows rows(minuteText);
        auto current = page({{"a", kBase}, {"b", kBase + 30}, {"c", kBase + 150}});
        rows.replace(current.messages, current.rows, current.tag);
        EXPECT_EQ(rows.removeMessageWithId(c.remove), c.removed) << c.remove;
        EXPECT_EQ(shown(rows.rows()), c.rows) << c.remove;
        EXPECT_EQ(rows.messages().size(), c.removed.empty() ? 3u : 2u) << c.remove;
    }
    // A page inserted above moves the rows; the message is still found by its identifier.
    ChatRows rows(minuteText);
    auto current = page({{"only", kBase + 600}});
    rows.replace(current.messages, current.rows, current.tag);
    // Before the page, "only" is at row 1, under its own time row t10.
    const auto before = *rows.rowOfMessageId("only");
    auto older = page({{"p1", kBase}, {"p2", kBase + 200}});
    rows.prependPage(older.messages, older.rows);
    EXPECT_GT(*rows.rowOfMessageId("only"), before);
    // The page rows t0 p1 t3 p2 push t10 and "only" down to indices 4 and 5; removal looks them up
    // there by id, not at the index recorded before.
    EXPECT_EQ(rows.removeMessageWithId("only"), (std::vector<std::size_t>{4, 5}));
    EXPECT_EQ(shown(rows.rows()), (std::vector<std::string>{"t0", "p1", "t3", "p2"}));
}

TEST(ChatReadAckRule, OnlyShownMessagesOfTheOtherPartyInAOneToOneChatWithTheScreenInFront) {
    struct Case {
        const char* name;
        int body;
        std::int64_t conversationType;
        bool acked;
        std::string from;
        bool background;
        bool invisible;
        bool opened;
        bool ack;
    };
    const std::vector<Case> cases = {
        {"a received text as soon as it is shown", kits::ImBodyType::text, 0, false, "ann", false, false, false, true},
        {"a received location too", kits::ImBodyType::location, 0, false, "ann", false, false, false, true},
        {"a voice only once played", kits::ImBodyType::voice, 0, false, "ann", false, false, false, false},
        {"a played voice", kits::ImBodyType::voice, 0, false, "ann", false, false, true, true},
        {"a picture only once opened", kits::ImBodyType::image, 0, false, "ann", false, false, false, false},
        {"an opened video", kits::ImBodyType::video, 0, false, "ann", false, false, true, true},
        {"a group message", kits::ImBodyType::text, 1, false, "ann", false, false, true, false},
        {"acknowledged already", kits::ImBodyType::text, 0, true, "ann", false, false, true, false},
        {"the user's own", kits::ImBodyType::text, 0, false, "me", false, false, true, false},
        {"in the background", kits::ImBodyType::text, 0, false, "ann", true, false, true, false},
        {"under a picker or a call", kits::ImBodyType::text, 0, false, "ann", false, true, true, false},
    };
    // The first six cases vary only the body type and the opened flag. Every later case sets
    // opened, so each false result comes from one other field alone: type 1, an acked message, a
    // sender equal to the context's user, background, or invisible.
    for (const auto& c : cases) {
        kits::ImMessage m;
        m.from = c.from;
        m.conversationType = c.conversationType;
        m.isReadAcked = c.acked;
        m.bodies.push_back({});
        m.bodies.back().type = c.body;
        // The context fields are the current user, the background flag and the invisible flag, in
        // that order.
        const zt::ChatReadAckContext context{std::string("me"), c.background, c.invisible};
        EXPECT_EQ(zt::ChatReadAckRule::shouldAckMessage(m, c.opened, context), c.ack) << c.name;
    }
    // Marking as read takes no message and depends on the context alone: either flag set refuses
    // it.
    EXPECT_TRUE(zt::ChatReadAckRule::shouldMarkMessageAsRead({std::string("me"), false, false}));
    EXPECT_FALSE(zt::ChatReadAckRule::shouldMarkMessageAsRead({std::string("me"), true, false}));
    EXPECT_FALSE(zt::ChatReadAckRule::shouldMarkMessageAsRead({std::string("me"), false, true}));
}

TEST(ConversationOrder, NewestFirstAndEqualTimesByChatterWhateverTheOrderGiven) {
    using Key = zt::ConversationOrder::Key;
    // Newer times come first (300, then 200, then 0); equal times fall back to the chatter in
    // ascending order, so amy comes before zed.
    const std::vector<Key> expected = {{300, "bob"}, {200, "ann"}, {200, "cat"}, {200, "dan"}, {0, "amy"}, {0, "zed"}};
    std::vector<Key> keys = {{200, "dan"}, {0, "zed"}, {200, "ann"}, {300, "bob"}, {0, "amy"}, {200, "cat"}};
    // Six rotations put each key first once, so a result that depended on the input order would
    // fail in some round.
    for (int round = 0; round < 6; ++round) {
        std::rotate(keys.begin(), keys.begin() + 1, keys.end());
        auto sorted = keys;
        std::sort(sorted.begin(), sorted.end(), zt::ConversationOrder::before);
        std::vector<std::string> names, want;
        for (const auto& k : sorted) names.push_back(k.chatter);
        for (const auto& k : expected) want.push_back(k.chatter);
        EXPECT_EQ(names, want);
    }
    // A strict weak ordering: nothing goes before itself, and of two equal keys neither goes first.
    for (const auto& k : expected) EXPECT_FALSE(zt::ConversationOrder::before(k, k));
}

// The list reads every conversation's latest time stamp in one statement: it must be the newest
// message's, also where messages share a time stamp or were stored out of order, and 0 for a
// conversation without messages.
using ConversationListing = zt::testing::LoggedInKit;

TEST_F(ConversationListing, IsInTheOrderOfTheLatestMessagesWithEqualTimesByChatter) {
    // The latest per chatter is cat 5000 (stored before its 1000), eve 4000 (twice), bob 3000
    // (stored before its 2000) and amy 3000. bob and amy tie, so amy goes first by name.
    const std::vector<std::pair<std::string, std::int64_t>> stored = {
        {"bob", 3000}, {"cat", 5000}, {"bob", 2000}, {"amy", 3000}, {"cat", 1000}, {"eve", 4000}, {"eve", 4000}};
    std::vector<kits::ImMessageRef> messages;
    for (std::size_t i = 0; i < stored.size(); ++i) {
        auto m = std::make_shared<kits::ImMessage>();
        m->messageId = "l" + std::to_string(i);
        m->conversationChatter = m->from = stored[i].first;
        m->to = "me";
        m->timestamp = stored[i].second;
        m->bodies.push_back(kits::ImClient::textBody("x"));
        messages.push_back(m);
    }
    ASSERT_TRUE(client_->store()->insertMessages(messages));
    // dan gets a conversation with no messages, which lists with time 0 and so sorts last.
    client_->conversationForChatter("dan", kits::ImConversationType::chat);

    auto listed = client_->conversations();
    zt::ConversationOrder::sort(listed);
    std::vector<std::string> order;
    for (const auto& conversation : listed) {
        order.push_back(conversation->chatter());
        const auto latest = conversation->latestMessage();
        // Each conversation's listed time must equal the stamp of the message it reports as
        // latest, or 0 where it has none.
        EXPECT_EQ(conversation->latestTimestamp(), latest ? latest->timestamp : 0) << conversation->chatter();
    }
    EXPECT_EQ(order, (std::vector<std::string>{"cat", "eve", "amy", "bob", "dan"}));
}

}  // namespace
