#include "platform/kits/im/ImStore.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <future>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

class ImStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "zitong-imstore-XXXXXX").string();
        root_ = ::mkdtemp(pattern.data());
    }
    void TearDown() override { fs::remove_all(root_); }

    fs::path file() const { return root_ / "user" / "messages.sqlite"; }
    kits::ImAttachmentFolder folder() const { return kits::ImAttachmentFolder(root_ / "user" / "files"); }
    std::unique_ptr<kits::ImStore> open() {
        folder().create();
        return kits::ImStore::open(file(), folder());
    }

    static kits::ImMessageRef text(const std::string& id, const std::string& chatter, std::int64_t ts,
                                   const std::string& words = "hi") {
        auto m = std::make_shared<kits::ImMessage>();
        m->messageId = id;
        m->conversationChatter = chatter;
        m->from = chatter;
        m->to = "me";
        m->timestamp = ts;
        m->deliveryState = kits::ImDeliveryState::delivered;
        kits::ImMessageBody body;
        body.text = words;
        m->bodies.push_back(body);
        return m;
    }

    // A number the statement reads from the file, through a connection of its own (-1 for no row).
    std::int64_t numberInFile(const char* sql) const {
        sqlite3* db = nullptr;
        std::int64_t n = -1;
        if (sqlite3_open(file().c_str(), &db) == SQLITE_OK) {
            sqlite3_stmt* s = nullptr;
            if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW)
                n = sqlite3_column_int64(s, 0);
            sqlite3_finalize(s);
        }
        sqlite3_close(db);
        return n;
    }

    // Runs statements on the file through a connection of its own.
    bool execInFile(const std::string& sql) const {
        sqlite3* db = nullptr;
        const bool ran = sqlite3_open(file().c_str(), &db) == SQLITE_OK &&
                         sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
        sqlite3_close(db);
        return ran;
    }

    // A file as the first version of the store made it, with messages m1 to m<rows> of 'ann',
    // delivered but for the states given by sequence.
    bool makeFirstVersionFile(int rows, const std::map<int, int>& deliveryOf = {}) const {
        std::string states = "2";
        if (!deliveryOf.empty()) {
            states = "CASE i";
            for (const auto& [i, state] : deliveryOf) states += " WHEN " + std::to_string(i) + " THEN " + std::to_string(state);
            states += " ELSE 2 END";
        }
        fs::create_directories(file().parent_path());
        return execInFile(R"sql(
            CREATE TABLE conversations(chatter TEXT PRIMARY KEY, type INTEGER NOT NULL);
            CREATE TABLE messages(seq INTEGER PRIMARY KEY AUTOINCREMENT, id TEXT NOT NULL UNIQUE, chatter TEXT NOT NULL,
                conv_type INTEGER NOT NULL, sender TEXT NOT NULL, receiver TEXT NOT NULL, group_sender TEXT NOT NULL,
                ts INTEGER NOT NULL, is_read INTEGER NOT NULL, is_acked INTEGER NOT NULL, encrypted INTEGER NOT NULL,
                delivery INTEGER NOT NULL, bodies TEXT NOT NULL, ext TEXT);
            CREATE INDEX messages_by_time ON messages(chatter, ts, seq);
            INSERT INTO conversations VALUES('ann', 0);
            WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < )sql" +
                           std::to_string(rows) + R"sql()
            INSERT INTO messages(id, chatter, conv_type, sender, receiver, group_sender, ts, is_read, is_acked, encrypted,
                delivery, bodies) SELECT 'm' || i, 'ann', 0, 'me', 'ann', '', 1000 + i, 1, 0, 0, )sql" +
                           states + R"sql(, '[{"type":1,"text":"hi"}]' FROM n;
            PRAGMA user_version=1;
        )sql");
    }

    std::int64_t deliveryInFile(const std::string& id) const {
        return numberInFile(("SELECT delivery FROM messages WHERE id='" + id + "'").c_str());
    }

    // Holds the store's queue before its next step until it goes.
    struct HeldQueue {
        explicit HeldQueue(kits::ImStore& store) {
            store.workStepHookForTesting = [released = released] { released.wait(); };
        }
        ~HeldQueue() { release.set_value(); }
        HeldQueue(const HeldQueue&) = delete;
        HeldQueue& operator=(const HeldQueue&) = delete;
        std::promise<void> release;
        std::shared_future<void> released = release.get_future().share();
    };

    fs::path root_;
};

TEST_F(ImStoreTest, MessagesAndTheirStateSurviveARestart) {
    {
        auto store = open();
        ASSERT_TRUE(store);
        auto voice = text("v1", "ann", 2000);
        voice->bodies[0].type = kits::ImBodyType::voice;
        voice->bodies[0].duration = 7;
        voice->bodies[0].remotePath = "relay/voice/1";
        ASSERT_TRUE(store->insertMessages({text("t1", "ann", 1000, "你好 😀"), voice, text("b1", "bob", 1500)}));
        voice->ext = nlohmann::json{{"isPlayed", true}};
        voice->isReadAcked = true;
        ASSERT_TRUE(store->updateMessage(*voice));
        ASSERT_TRUE(store->markRead("t1"));
    }
    auto store = open();
    ASSERT_TRUE(store);
    const auto ann = store->messagesBefore("ann", INT64_MAX, INT64_MAX, 10);
    ASSERT_EQ(ann.size(), 2u);
    EXPECT_EQ(ann[0]->messageId, "t1");
    EXPECT_EQ(ann[0]->bodies[0].text, "你好 😀");
    EXPECT_TRUE(ann[0]->isRead);
    EXPECT_EQ(ann[1]->bodies[0].type, kits::ImBodyType::voice);
    EXPECT_EQ(ann[1]->bodies[0].duration, 7);
    EXPECT_EQ(ann[1]->bodies[0].remotePath, "relay/voice/1");
    ASSERT_TRUE(ann[1]->ext);
    EXPECT_EQ((*ann[1]->ext)["isPlayed"], true);
    EXPECT_TRUE(ann[1]->isReadAcked);
    EXPECT_EQ(store->unreadCount("ann"), 1);
    EXPECT_EQ(store->conversations().size(), 2u);
    EXPECT_EQ(store->latestMessage("bob")->messageId, "b1");
}

TEST_F(ImStoreTest, WritingAnExtensionFromAnOlderCopyKeepsTheReadStateStoredSince) {
    auto store = open();
    ASSERT_TRUE(store);
    auto copy = text("v1", "ann", 1000);
    ASSERT_TRUE(store->insertMessages({copy}));
    ASSERT_TRUE(store->markRead("v1"));
    copy->ext = nlohmann::json{{"isPlayed", false}};
    ASSERT_TRUE(store->updateMessageExt(*copy));
    const auto stored = store->message("v1").value();
    EXPECT_TRUE(stored->isRead);
    EXPECT_EQ(stored->ext, copy->ext);
    EXPECT_EQ(store->unreadCount("ann"), 0);
    EXPECT_FALSE(store->updateMessageExt(*text("none", "ann", 1)));
}

TEST_F(ImStoreTest, AProcessKilledInTheMiddleOfAWriteLeavesTheStoreAsItWas) {
    {
        auto store = open();
        ASSERT_TRUE(store->insertMessages({text("before", "ann", 1)}));
    }
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto store = open();
        std::vector<kits::ImMessageRef> batch;
        for (int i = 0; i < 1000; ++i) batch.push_back(text("batch" + std::to_string(i), "ann", 100 + i));
        // Dies like a killed process: no rollback, no close, no destructors.
        store->rowWrittenHookForTesting = [](std::size_t rows) {
            if (rows == 500) ::_exit(0);
        };
        store->insertMessages(batch);
        ::_exit(1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0) << "the child did not die inside the write";

    auto store = open();
    ASSERT_TRUE(store);
    EXPECT_EQ(store->messageCount("ann"), 1);
    EXPECT_EQ(store->latestMessage("ann")->messageId, "before");
    // The store takes writes again.
    EXPECT_TRUE(store->insertMessages({text("after", "ann", 2)}));
    EXPECT_EQ(store->messageCount("ann"), 2);
}

TEST_F(ImStoreTest, AThousandMessagesWithOneTimeStampPageWithoutLossOrRepeat) {
    auto store = open();
    std::vector<std::string> stored;
    for (int batch = 0; batch < 10; ++batch) {
        std::vector<kits::ImMessageRef> messages;
        for (int i = 0; i < 100; ++i) {
            const auto id = "m" + std::to_string(batch * 100 + i);
            messages.push_back(text(id, "ann", 1700000000000));
            stored.push_back(id);
            // Another conversation with the same stamp between them.
            messages.push_back(text("x" + id, "bob", 1700000000000));
        }
        ASSERT_TRUE(store->insertMessages(messages));
    }
    // Page from the newest back, always before the oldest message shown.
    std::vector<std::string> seen;
    auto page = store->messagesBefore("ann", 1700000000001, INT64_MIN, 20);
    while (!page.empty()) {
        std::vector<std::string> ids;
        for (const auto& m : page) ids.push_back(m->messageId);
        seen.insert(seen.begin(), ids.begin(), ids.end());
        page = store->messagesBefore("ann", page.front()->timestamp, page.front()->sequence, 20);
    }
    EXPECT_EQ(seen, stored);
    EXPECT_EQ(std::set<std::string>(seen.begin(), seen.end()).size(), 1000u);
}

TEST_F(ImStoreTest, APageBeforeATimeStampTakesOnlyEarlierMessagesOldestFirst) {
    auto store = open();
    ASSERT_TRUE(store->insertMessages({text("c", "ann", 30), text("a", "ann", 10), text("b", "ann", 20),
                                       text("b2", "ann", 20)}));
    const auto page = store->messagesBefore("ann", 20, INT64_MIN, 5);
    ASSERT_EQ(page.size(), 1u);
    EXPECT_EQ(page[0]->messageId, "a");
    const auto newest = store->messagesBefore("ann", 31, INT64_MIN, 2);
    ASSERT_EQ(newest.size(), 2u);
    EXPECT_EQ(newest[0]->messageId, "b2");
    EXPECT_EQ(newest[1]->messageId, "c");
}

TEST_F(ImStoreTest, AMessageStoredTwiceIsKeptOnce) {
    auto store = open();
    auto first = text("same", "ann", 1);
    auto again = text("same", "ann", 2, "other");
    ASSERT_TRUE(store->insertMessages({first}));
    ASSERT_TRUE(store->insertMessages({again}));
    EXPECT_GT(first->sequence, 0);
    EXPECT_EQ(again->sequence, 0);
    EXPECT_EQ(store->messageCount("ann"), 1);
    EXPECT_EQ(store->latestMessage("ann")->bodies[0].text, "hi");
}

TEST_F(ImStoreTest, TheStoreAndTheAttachmentFolderArePrivate) {
    auto store = open();
    ASSERT_TRUE(store->insertMessages({text("t", "ann", 1)}));
    struct stat info {};
    ASSERT_EQ(::stat(file().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat(folder().folder().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    const auto path = folder().newFilePath("jpg");
    const std::vector<std::uint8_t> bytes = {1, 2, 3};
    ASSERT_TRUE(folder().writeFile(path, bytes));
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(ImStoreTest, OnlyKitMadeNamesBecomePaths) {
    const auto attachments = folder();
    const auto made = attachments.newFilePath("amr");
    EXPECT_EQ(attachments.pathOfName(attachments.nameOfPath(made)), made);
    const std::vector<std::string> foreign = {
        "../../etc/passwd", "/etc/passwd", "0123456789abcdef0123456789abcdef.sh",
        "0123456789ABCDEF0123456789ABCDEF.jpg", "0123456789abcdef0123456789abcdef.jpg/..", "",
        "0123456789abcdef0123456789abcde.jpg", ".jpg", "0123456789abcdef0123456789abcdef"};
    for (const auto& name : foreign) {
        EXPECT_EQ(attachments.pathOfName(name), "") << name;
        EXPECT_EQ(attachments.nameOfPath(name), "") << name;
        EXPECT_FALSE(attachments.writeFile(name, std::vector<std::uint8_t>{1})) << name;
    }
    // A kit name in another folder is not ours either.
    EXPECT_EQ(attachments.nameOfPath("/tmp/0123456789abcdef0123456789abcdef.jpg"), "");

    // A body whose paths are not the kit's reads back without them.
    auto store = open();
    auto message = text("p", "ann", 1);
    message->bodies[0].type = kits::ImBodyType::image;
    message->bodies[0].localPath = "/etc/passwd";
    message->bodies[0].thumbnailLocalPath = made;
    ASSERT_TRUE(store->insertMessages({message}));
    const auto back = store->latestMessage("ann");
    EXPECT_EQ(back->bodies[0].localPath, "");
    EXPECT_EQ(back->bodies[0].thumbnailLocalPath, made);
}

// A store file is outside input: whatever its body lists hold, a message reads back, without the
// fields (or the bodies) that are damaged.
TEST_F(ImStoreTest, DamagedStoredBodiesReadBackWithoutWhatIsDamaged) {
    const auto body = [](int type, std::string remote = "relay/1") {
        kits::ImMessageBody b;
        b.type = type;
        b.remotePath = std::move(remote);
        return b;
    };
    struct Case {
        const char* name;
        std::string stored;
        std::optional<kits::ImMessageBody> expected;  // the first body; none when no body reads back
    };
    const std::vector<Case> cases = {
        {"sizes that are not two numbers",
         R"([{"type":2,"remote":"relay/1","size":["a",1],"thumbSize":[1]}])", body(kits::ImBodyType::image)},
        {"sizes that are an object or three numbers",
         R"([{"type":2,"remote":"relay/1","size":{"w":1,"h":2},"thumbSize":[1,2,3]}])", body(kits::ImBodyType::image)},
        {"a size of a number and null", R"([{"type":3,"remote":"relay/1","size":[1,null]}])",
         body(kits::ImBodyType::video)},
        {"a type that is a text", R"([{"type":"2","remote":"relay/1"}])", body(0)},
        {"download states out of range", R"([{"type":5,"remote":"relay/1","state":7,"thumbState":-1}])",
         body(kits::ImBodyType::voice)},
        {"a download state past any integer", R"([{"type":5,"remote":"relay/1","state":1e300,"thumbState":0.5}])",
         body(kits::ImBodyType::voice)},
        {"fields of the wrong types",
         R"([{"type":4,"remote":["relay/1"],"text":{},"duration":"7","lat":"1","lon":[2],"address":5,"file":7}])",
         body(kits::ImBodyType::location, "")},
        {"a body list nested 100,000 deep", std::string(100000, '[') + std::string(100000, ']'), std::nullopt},
        {"a body list that is an object", R"({"type":1,"text":"hi"})", std::nullopt},
        {"a body list that is a number", "5", std::nullopt},
        {"a body list that is a text", R"("[{\"type\":1}]")", std::nullopt},
        {"a body list that is not JSON", R"([{"type":1,)", std::nullopt},
    };
    {
        auto store = open();
        std::vector<kits::ImMessageRef> messages;
        for (std::size_t i = 0; i < cases.size(); ++i)
            messages.push_back(text("d" + std::to_string(i), "ann", std::int64_t(i)));
        ASSERT_TRUE(store->insertMessages(messages));
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file().c_str(), &db), SQLITE_OK);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        sqlite3_stmt* update = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db, "UPDATE messages SET bodies=?1 WHERE id=?2", -1, &update, nullptr), SQLITE_OK);
        const auto id = "d" + std::to_string(i);
        sqlite3_bind_text(update, 1, cases[i].stored.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(update, 2, id.c_str(), -1, SQLITE_TRANSIENT);
        EXPECT_EQ(sqlite3_step(update), SQLITE_DONE);
        sqlite3_finalize(update);
    }
    sqlite3_close(db);

    auto store = open();
    ASSERT_TRUE(store);
    const auto all = store->messagesBefore("ann", INT64_MAX, INT64_MAX, 100);
    ASSERT_EQ(all.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.name);
        const auto message = store->message("d" + std::to_string(i));
        ASSERT_TRUE(message);
        EXPECT_EQ(all[i]->messageId, (*message)->messageId);
        const auto& bodies = (*message)->bodies;
        if (!c.expected) {
            EXPECT_TRUE(bodies.empty());
            continue;
        }
        ASSERT_EQ(bodies.size(), 1u);
        const auto& got = bodies[0];
        const auto& want = *c.expected;
        EXPECT_EQ(got.type, want.type);
        EXPECT_EQ(got.text, want.text);
        EXPECT_EQ(got.remotePath, want.remotePath);
        EXPECT_EQ(got.localPath, "");
        EXPECT_EQ(got.attachmentDownloadState, kits::ImDownloadState::notStarted);
        EXPECT_EQ(got.thumbnailDownloadState, kits::ImDownloadState::notStarted);
        EXPECT_EQ(got.size, kits::ImSize{});
        EXPECT_EQ(got.thumbnailSize, kits::ImSize{});
        EXPECT_EQ(got.duration, 0);
        EXPECT_EQ(got.latitude, 0);
        EXPECT_EQ(got.longitude, 0);
        EXPECT_EQ(got.address, "");
    }
}

TEST_F(ImStoreTest, AnExtensionTooDeepToReadBackIsNeverWrittenAndIsLeftOutOfAnOlderStore) {
    const std::size_t deep = 5000;
    const std::string deepText = "{\"menu\":" + std::string(deep - 1, '[') + std::string(deep - 1, ']') + "}";
    {
        auto store = open();
        auto fine = text("fine", "ann", 1);
        fine->ext = nlohmann::json{{"isPlayed", true}};
        auto bomb = text("bomb", "ann", 2);
        bomb->ext = nlohmann::json::parse(deepText);
        // One message that cannot be read back fails the whole write.
        EXPECT_FALSE(store->insertMessages({fine, bomb}));
        EXPECT_EQ(store->messageCount("ann"), 0);
        ASSERT_TRUE(store->insertMessages({fine}));
        auto deeper = std::make_shared<kits::ImMessage>();
        deeper->messageId = "fine";
        deeper->deliveryState = kits::ImDeliveryState::delivered;
        deeper->ext = nlohmann::json::parse(deepText);
        EXPECT_FALSE(store->updateMessage(*deeper));
        EXPECT_FALSE(store->updateMessageExt(*deeper));
        EXPECT_EQ(store->message("fine").value()->ext, fine->ext);
    }

    // A store written before the bound holds one: the message reads back whole but without it.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file().c_str(), &db), SQLITE_OK);
    const std::string sql = "UPDATE messages SET ext='" + deepText + "' WHERE id='fine'";
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    auto store = open();
    ASSERT_TRUE(store);
    const auto back = store->latestMessage("ann");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->messageId, "fine");
    EXPECT_EQ(back->bodies.at(0).text, "hi");
    EXPECT_FALSE(back->ext);
    EXPECT_FALSE(store->message("fine").value()->ext);
}

}  // namespace

namespace {

// Marking a backlog read and deleting a conversation's messages change a step of rows at once and
// leave the rest to the store's queue: meanwhile every read answers as if it were done, a message
// stored after it is untouched, and a store closed before the queue is done finishes at its next
// opening.
TEST_F(ImStoreTest, ABacklogMarkedReadOrDeletedReadsAsDoneAtOnceAndIsFinishedAfterAReopening) {
    for (const bool deleting : {false, true}) {
        SCOPED_TRACE(deleting ? "deleting" : "marking read");
        TearDown();
        SetUp();
        const int backlog = 4 * kits::ImStore::kStepRows + 7;
        {
            auto store = open();
            ASSERT_TRUE(store);
            std::vector<kits::ImMessageRef> messages;
            for (int i = 0; i < backlog; ++i) messages.push_back(text("a" + std::to_string(i), "ann", 1000 + i));
            for (int i = 0; i < 5; ++i) messages.push_back(text("b" + std::to_string(i), "bob", 1000 + i));
            ASSERT_TRUE(store->insertMessages(messages));
            std::promise<void> release;
            std::shared_future<void> released = release.get_future().share();
            store->workStepHookForTesting = [released] { released.wait(); };

            ASSERT_TRUE(deleting ? store->removeMessagesOfConversation("ann") : store->markAllRead("ann"));
            const auto later = text("later", "ann", 900);  // older time stamp, stored after
            ASSERT_TRUE(store->insertMessages({later}));
            EXPECT_EQ(store->unreadCount("ann"), 1);
            EXPECT_EQ(store->unreadCount("bob"), 5);
            const auto shown = store->messagesBefore("ann", INT64_MAX, INT64_MAX, 2000);
            if (deleting) {
                EXPECT_EQ(store->messageCount("ann"), 1);
                ASSERT_EQ(shown.size(), 1u);
                EXPECT_EQ(shown[0]->messageId, "later");
                EXPECT_EQ(store->latestMessage("ann")->messageId, "later");
                EXPECT_EQ(store->latestTimestamp("ann"), 900);
                EXPECT_FALSE(store->message("a3").has_value());
                for (const auto& c : store->conversations()) {
                    if (c.chatter == "ann") {
                        EXPECT_EQ(c.latestTimestamp, 900);
                    }
                }
            } else {
                ASSERT_EQ(shown.size(), std::size_t(backlog) + 1);
                for (const auto& m : shown) EXPECT_EQ(m->isRead, m->messageId != "later") << m->messageId;
                EXPECT_TRUE(store->message("a3").value()->isRead);
            }
            release.set_value();
        }
        auto store = open();
        ASSERT_TRUE(store);
        store->finishPendingWork();
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file().c_str(), &db), SQLITE_OK);
        const auto number = [&](const char* sql) {
            sqlite3_stmt* s = nullptr;
            EXPECT_EQ(sqlite3_prepare_v2(db, sql, -1, &s, nullptr), SQLITE_OK);
            const auto n = sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_int64(s, 0) : -1;
            sqlite3_finalize(s);
            return n;
        };
        EXPECT_EQ(number("SELECT count(*) FROM pending_work"), 0);
        EXPECT_EQ(number("SELECT count(*) FROM messages WHERE chatter='ann'"), deleting ? 1 : backlog + 1);
        EXPECT_EQ(number("SELECT count(*) FROM messages WHERE chatter='ann' AND is_read=0"), 1);
        EXPECT_EQ(number("SELECT count(*) FROM messages WHERE chatter='bob' AND is_read=0"), 5);
        sqlite3_close(db);
    }
}

}  // namespace

namespace {

// The store's queue hands its lock over between steps: calls made again and again while it marks a
// backlog read or deletes it wait behind one of its steps at most, however many it takes meanwhile.
TEST_F(ImStoreTest, ACallWhileTheQueueWorksWaitsBehindOneStepAtMost) {
    for (const bool deleting : {false, true}) {
        SCOPED_TRACE(deleting ? "deleting" : "marking read");
        TearDown();
        SetUp();
        auto store = open();
        ASSERT_TRUE(store);
        const int steps = 40;
        std::vector<kits::ImMessageRef> messages;
        for (int i = 0; i < steps * kits::ImStore::kStepRows; ++i)
            messages.push_back(text("a" + std::to_string(i), "ann", 1000 + i));
        ASSERT_TRUE(store->insertMessages(messages));
        std::atomic<int> started{0};
        store->workStepHookForTesting = [&started] { ++started; };

        ASSERT_TRUE(deleting ? store->removeMessagesOfConversation("ann") : store->markAllRead("ann"));
        // The call took the first step; the queue takes the others while the calls go on.
        int calls = 0;
        for (; started < steps - 1 && calls < 100000; ++calls) {
            EXPECT_EQ(store->unreadCount("ann"), 0);
            EXPECT_EQ(store->messagesBefore("ann", INT64_MAX, INT64_MAX, 20).size(), deleting ? 0u : 20u);
            ASSERT_TRUE(store->insertMessages({text("b" + std::to_string(calls), "bob", 1000 + calls)}));
            std::this_thread::yield();
        }
        store->finishPendingWork();
        EXPECT_EQ(store->unreadCount("bob"), calls);
        EXPECT_LE(store->mostQueueStepsWaitedBehind(), 1u) << "after " << calls << " rounds of calls";
    }
}

}  // namespace

namespace {

// A row still waiting on the store's queue to be deleted is gone for every write as for every read:
// no write changes it, and a message stored again under its identifier is kept, after the queue
// has deleted what it had to.
TEST_F(ImStoreTest, AWriteFindsARowWaitingToBeDeletedGoneAsAReadDoes) {
    auto store = open();
    ASSERT_TRUE(store);
    std::vector<kits::ImMessageRef> messages;
    for (int i = 0; i < kits::ImStore::kStepRows + 10; ++i)
        messages.push_back(text("a" + std::to_string(i), "ann", 1000 + i));
    const auto waiting = text("w", "ann", 5000, "first");
    waiting->deliveryState = kits::ImDeliveryState::failed;
    waiting->bodies[0].remotePath = "relay/w";
    messages.push_back(waiting);
    ASSERT_TRUE(store->insertMessages(messages));
    {
        const HeldQueue held(*store);
        ASSERT_TRUE(store->removeMessagesOfConversation("ann"));
        ASSERT_FALSE(store->message("w").has_value());
        ASSERT_EQ(numberInFile("SELECT count(*) FROM messages WHERE id='w'"), 1) << "deleted in the first step";

        auto changed = std::make_shared<kits::ImMessage>(*waiting);
        changed->isRead = true;
        changed->ext = nlohmann::json{{"k", 1}};
        changed->deliveryState = kits::ImDeliveryState::delivering;
        EXPECT_FALSE(store->updateMessage(*changed));
        EXPECT_FALSE(store->updateMessageExt(*changed));
        EXPECT_FALSE(store->updateDelivery("w", kits::ImDeliveryState::delivered, 9000));
        EXPECT_FALSE(store->updateDownload("w", false, kits::ImDownloadState::downloaded));
        store->markRead("w");
        store->markReadAcked("w");
        EXPECT_EQ(store->failUnsentMessages(), 0);
        EXPECT_EQ(numberInFile("SELECT count(*) FROM messages WHERE id='w' AND is_read=0 AND is_acked=0 AND "
                               "delivery=3 AND ts=5000 AND ext IS NULL AND json_extract(bodies, '$[0].state') = 3"),
                  1);

        // Delivered again by the relay: stored as after the work was done.
        const auto again = text("w", "ann", 6000, "again");
        ASSERT_TRUE(store->insertMessages({again}));
        EXPECT_NE(again->sequence, 0);
        ASSERT_TRUE(store->message("w").has_value());
        EXPECT_EQ(store->message("w").value()->bodies.at(0).text, "again");
        EXPECT_EQ(store->messageCount("ann"), 1);
        EXPECT_EQ(store->unreadCount("ann"), 1);
        // And written to as any live row.
        EXPECT_TRUE(store->updateDelivery("w", kits::ImDeliveryState::delivered, 7000));
    }
    store->finishPendingWork();
    const auto kept = store->message("w");
    ASSERT_TRUE(kept.has_value());
    EXPECT_EQ(kept.value()->bodies.at(0).text, "again");
    EXPECT_EQ(kept.value()->timestamp, 7000);
    EXPECT_EQ(numberInFile("SELECT count(*) FROM messages WHERE chatter='ann'"), 1);
}

// The file's version says what it holds. One with the table of work still to do is of a version that
// a store of the first version refuses as newer (it would not do that work and would show deleted messages
// again); a file of the first version is taken on, and one newer than this store is refused untouched.
TEST_F(ImStoreTest, AFileWithTheWorkTableIsOfAVersionTheFirstVersionRefuses) {
    constexpr std::int64_t kFirstVersion = 1;
    ASSERT_TRUE(open());
    EXPECT_EQ(numberInFile("SELECT count(*) FROM sqlite_master WHERE name='pending_work'"), 1);
    const auto version = numberInFile("PRAGMA user_version");
    EXPECT_GT(version, kFirstVersion);

    // Claimed newer than this store: refused, and nothing is written to it.
    TearDown();
    SetUp();
    fs::create_directories(file().parent_path());
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file().c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, ("PRAGMA user_version=" + std::to_string(version + 1)).c_str(), nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    EXPECT_FALSE(open());
    EXPECT_EQ(numberInFile("SELECT count(*) FROM sqlite_master"), 0);

    // Of the first version, without the work table or the table of unsent messages: taken on.
    TearDown();
    SetUp();
    ASSERT_TRUE(makeFirstVersionFile(1, {{1, kits::ImDeliveryState::delivering}}));
    auto store = open();
    ASSERT_TRUE(store);
    EXPECT_EQ(numberInFile("PRAGMA user_version"), version);
    store->finishPendingWork();
    ASSERT_TRUE(store->message("m1").has_value());
    EXPECT_EQ(store->message("m1").value()->bodies.at(0).text, "hi");
    EXPECT_EQ(store->message("m1").value()->deliveryState, kits::ImDeliveryState::failed);
    EXPECT_TRUE(store->removeMessagesOfConversation("ann"));
    EXPECT_EQ(store->messageCount("ann"), 0);
}

// Opening a file from before the store kept its unsent rows apart reads none of its messages (an
// index of them would read the whole table, hundreds of milliseconds at a million messages, on the
// thread that logs in): the store's queue looks the rows through a step at a time and fails those
// still unsent. From then on the table of unsent rows is kept as rows are written.
TEST_F(ImStoreTest, AFileFromBeforeTheUnsentTableOpensWithoutReadingItsMessagesAndTheQueueFailsItsUnsentRows) {
    constexpr int kRows = 2 * kits::ImStore::kCheckRows + 10;
    constexpr int kMiddle = kits::ImStore::kCheckRows + 1;
    namespace ImDeliveryState = kits::ImDeliveryState;
    ASSERT_TRUE(makeFirstVersionFile(kRows, {{1, ImDeliveryState::pending},
                                             {2, ImDeliveryState::failed},
                                             {kMiddle, ImDeliveryState::delivering},
                                             {kRows, ImDeliveryState::delivering}}));
    auto store = open();
    ASSERT_TRUE(store);
    EXPECT_EQ(numberInFile("SELECT count(*) FROM sqlite_master WHERE type='index' AND sql LIKE '%delivery%'"), 0)
        << "an index over the messages was built while opening";

    store->finishPendingWork();
    for (const auto& id : std::vector<std::string>{"m1", "m2", "m" + std::to_string(kMiddle), "m" + std::to_string(kRows)})
        EXPECT_EQ(deliveryInFile(id), ImDeliveryState::failed) << id;
    EXPECT_EQ(numberInFile("SELECT count(*) FROM messages WHERE delivery <> 2"), 4);
    EXPECT_EQ(numberInFile("SELECT count(*) FROM unsent_check"), 0);
    EXPECT_EQ(store->failUnsentMessages(), 0);

    // Kept from now on: a new message still sending, one sent again, one deleted while sending.
    auto fresh = text("new", "ann", 90000);
    fresh->deliveryState = ImDeliveryState::pending;
    auto gone = text("gone", "ann", 90001);
    gone->deliveryState = ImDeliveryState::delivering;
    ASSERT_TRUE(store->insertMessages({fresh, gone}));
    ASSERT_TRUE(store->updateDelivery("m2", ImDeliveryState::delivering, std::nullopt));
    ASSERT_TRUE(store->removeMessage("gone"));
    EXPECT_EQ(numberInFile("SELECT count(*) FROM unsent_messages"), 2);
    EXPECT_EQ(store->failUnsentMessages(), 2);
    EXPECT_EQ(deliveryInFile("new"), ImDeliveryState::failed);
    EXPECT_EQ(deliveryInFile("m2"), ImDeliveryState::failed);
    EXPECT_EQ(numberInFile("SELECT count(*) FROM unsent_messages"), 0);
}

// A look-through cut short goes on at the next opening from where it stopped; a row that this
// session sent again is in flight and stays as it is.
TEST_F(ImStoreTest, ALookThroughCutShortGoesOnFromWhereItStoppedAndSparesRowsSentAgain) {
    constexpr int kRows = 2 * kits::ImStore::kCheckRows + 10;
    constexpr int kChecked = kits::ImStore::kCheckRows;
    ASSERT_TRUE(makeFirstVersionFile(kRows));
    {
        auto store = open();
        ASSERT_TRUE(store);
        store->finishPendingWork();
    }
    const auto m = [](int i) { return "m" + std::to_string(i); };
    // As the file is when the process ended with the first step done: rows past it still unsent
    // and never looked at (so not in the table of unsent rows), and one sent again (so in it).
    const std::string neverLookedAt = fmt::format("3, {}, {}", kChecked + 5, kRows - 1);
    ASSERT_TRUE(execInFile(fmt::format("UPDATE messages SET delivery=1 WHERE seq IN ({}, {});"
                                       "DELETE FROM unsent_messages WHERE seq IN ({});"
                                       "INSERT INTO unsent_check VALUES({}, {});",
                                       neverLookedAt, kChecked + 6, neverLookedAt, kChecked, kRows)));
    auto store = open();
    ASSERT_TRUE(store);
    store->finishPendingWork();
    EXPECT_EQ(deliveryInFile(m(kChecked + 5)), kits::ImDeliveryState::failed);
    EXPECT_EQ(deliveryInFile(m(kRows - 1)), kits::ImDeliveryState::failed);
    EXPECT_EQ(deliveryInFile(m(kChecked + 6)), kits::ImDeliveryState::delivering) << "sent again";
    EXPECT_EQ(deliveryInFile(m(3)), kits::ImDeliveryState::delivering) << "looked at already";
    EXPECT_EQ(numberInFile("SELECT count(*) FROM unsent_check"), 0);
}

// A file whose unsent rows had an index of their own has them copied through it at the opening, and
// log-in fails them at once.
TEST_F(ImStoreTest, AFileWithTheIndexOfUnsentRowsHasThemFailedAtTheFirstLogIn) {
    ASSERT_TRUE(makeFirstVersionFile(100));
    {
        auto store = open();
        ASSERT_TRUE(store);
        store->finishPendingWork();
    }
    ASSERT_TRUE(execInFile(R"sql(
        DROP TRIGGER unsent_on_insert; DROP TRIGGER unsent_on_update; DROP TRIGGER unsent_on_delete;
        DROP TABLE unsent_messages; DROP TABLE unsent_check;
        CREATE INDEX messages_unsent ON messages(delivery) WHERE delivery IN (0, 1);
        UPDATE messages SET delivery=1 WHERE seq IN (5, 50, 99);
    )sql"));
    auto store = open();
    ASSERT_TRUE(store);
    EXPECT_EQ(numberInFile("SELECT count(*) FROM sqlite_master WHERE name='messages_unsent'"), 0);
    EXPECT_EQ(numberInFile("SELECT count(*) FROM unsent_check"), 0);
    EXPECT_EQ(store->failUnsentMessages(), 3);
    EXPECT_EQ(numberInFile("SELECT count(*) FROM messages WHERE delivery=3"), 3);
}

}  // namespace
