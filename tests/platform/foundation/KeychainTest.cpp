/*
 * Tests the Keychain types, which hold one secret per service and account. MemoryKeychain and the
 * JSON-file FileKeychain share a round-trip test through the kKinds factories. FileKeychain is
 * also checked for its file mode, damaged or overly deep files, files it cannot read and secrets
 * that are not UTF-8. The fixture captures log lines so each test can check that no secret is
 * logged, and resets the shared keychain and the Paths root afterwards. The last tests cover
 * Keychain::shared and when SecretServiceKeychain is available under different session-bus
 * settings.
 */
#include "platform/foundation/Keychain.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/Paths.h"

#include <gio/gio.h>
#include "tests/platform/foundation/support/DeepJson.h"
#include "tests/platform/foundation/support/NoFreeDescriptors.h"
#include "tests/platform/foundation/support/TempFiles.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <csignal>
#include <cstdio>
#include <sys/types.h>

#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using fnd::FileKeychain;
using fnd::Keychain;
using fnd::MemoryKeychain;

namespace {

using testsupport::TempDir;
using testsupport::modeOf;
using testsupport::nestedArrays;
using testsupport::nestedObjects;
using testsupport::slurp;
using testsupport::spill;

// Mixes characters that need escaping with non-ASCII text; its prefix pa55 is what
// expectNoSecretLogged looks for.
const std::string kSecret = "pa55-w0rd&=\"引号\"";

class KeychainTest : public ::testing::Test {
protected:
    void SetUp() override {
        fnd::setLogSink([this](std::string_view line) { logLines.emplace_back(line); });
    }
    // Undoes state that outlives a test: the log sink, the installed shared keychain and the Paths
    // root.
    void TearDown() override {
        fnd::setLogSink({});
        Keychain::setShared(nullptr);
        fnd::Paths::setRootForTesting(std::nullopt);
    }
    // Searches only for the fragments pa55 and s3cret, which cover kSecret, s3cret-2 and the
    // secret in the prepared files.
    void expectNoSecretLogged() {
        for (const auto& line : logLines) {
            EXPECT_EQ(line.find("pa55"), std::string::npos) << line;
            EXPECT_EQ(line.find("s3cret"), std::string::npos) << line;
        }
    }

    TempDir dir;
    std::vector<std::string> logLines;
};

struct Kind {
    const char* name;
    std::function<std::shared_ptr<Keychain>(const fs::path& dir)> make;
};

// The memory kind ignores the folder; the file kind puts keychain.json in it, and each loop pass
// gets a fresh TempDir.
const Kind kKinds[] = {
    {"memory", [](const fs::path&) { return std::make_shared<MemoryKeychain>(); }},
    {"file", [](const fs::path& d) { return std::make_shared<FileKeychain>(d / "keychain.json"); }},
};

}  // namespace

TEST_F(KeychainTest, StoreReadRemoveRoundTrip) {
    for (const auto& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        TempDir d;
        auto k = kind.make(d.path);

        // A missing item reads as nullopt, which differs from the empty secret stored below; that
        // one reads back as an empty string.
        EXPECT_EQ(k->read("login", "13800000000"), std::nullopt);
        EXPECT_TRUE(k->store("login", "13800000000", kSecret));
        EXPECT_EQ(k->read("login", "13800000000"), kSecret);

        // Service and account both tell items apart.
        EXPECT_TRUE(k->store("login", "13900000000", "other"));
        EXPECT_TRUE(k->store("payment", "13800000000", "third"));
        EXPECT_EQ(k->read("login", "13800000000"), kSecret);

        EXPECT_TRUE(k->store("login", "13800000000", "changed"));
        EXPECT_EQ(k->read("login", "13800000000"), "changed");

        EXPECT_TRUE(k->store("login", "empty", ""));
        EXPECT_EQ(k->read("login", "empty"), "");

        // Removing one item leaves untouched the items that share only its service or only its
        // account.
        EXPECT_TRUE(k->remove("login", "13800000000"));
        EXPECT_EQ(k->read("login", "13800000000"), std::nullopt);
        EXPECT_EQ(k->read("login", "13900000000"), "other");
        EXPECT_EQ(k->read("payment", "13800000000"), "third");

        // Removing what is not there is no failure: log-out removes whatever there is.
        EXPECT_TRUE(k->remove("login", "13800000000"));
        EXPECT_TRUE(k->remove("nothing", "here"));
    }
    expectNoSecretLogged();
}

TEST_F(KeychainTest, FileIsPrivateSurvivesANewInstanceAndHoldsNoOtherFiles) {
    fs::path file = dir.path / "keychain.json";
    // With the umask cleared, the 0600 mode checked below must come from FileKeychain itself, not
    // from the process mask.
    mode_t old = ::umask(0);
    FileKeychain(file).store("login", "13800000000", kSecret);
    ::umask(old);

    EXPECT_EQ(modeOf(file), 0600u);
    EXPECT_EQ(FileKeychain(file).read("login", "13800000000"), kSecret);
    // A single directory entry means no temporary or backup file is left beside the keychain.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path), fs::directory_iterator{}), 1);
    expectNoSecretLogged();
}

namespace {

// A sound item beside `value`, which nests two levels below the top.
std::string keychainBeside(const std::string& value) {
    return "{\"login\": {\"13800000000\": \"s3cret\"}, \"other\": {\"x\": " + value + "}}";
}

// The cases below use kBound - 1 as just past the bound and kBound - 2 as within it, one level
// apart.
constexpr std::size_t kBound = FileKeychain::kMaxFileDepth;

}  // namespace

// Each damaged file must be read as empty with one log line and must accept a new store. It must
// also be kept exactly once, byte for byte, under a name with the keychain.json.damaged- prefix.
TEST_F(KeychainTest, DamagedFileIsSetAsideWithoutLoggingItsContents) {
    struct Case {
        const char* name;
        std::string contents;
    };
    const Case cases[] = {
        {"cut short", "{\"login\": {\"13800000000\": \"s3cret"},
        // Printing a value this deep at the next store would overflow the stack.
        {"objects 100,000 deep", keychainBeside(nestedObjects(100'000))},
        {"arrays 100,000 deep", keychainBeside(nestedArrays(100'000))},
        {"objects just past the bound", keychainBeside(nestedObjects(kBound - 1))},
        {"arrays just past the bound", keychainBeside(nestedArrays(kBound - 1))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir caseDir;
        fs::path file = caseDir.path / "keychain.json";
        spill(file, c.contents);
        logLines.clear();

        FileKeychain k(file);
        EXPECT_EQ(k.read("login", "13800000000"), std::nullopt);
        EXPECT_EQ(logLines.size(), 1u);
        EXPECT_TRUE(k.store("login", "13800000000", kSecret));
        EXPECT_EQ(k.read("login", "13800000000"), kSecret);

        int damaged = 0;
        for (const auto& e : fs::directory_iterator(caseDir.path)) {
            // rfind at position 0 matches only when the name starts with the prefix.
            if (e.path().filename().string().rfind("keychain.json.damaged-", 0) != 0) continue;
            ++damaged;
            EXPECT_TRUE(slurp(e.path()) == c.contents);  // kept beside, not printed: it holds a secret
        }
        EXPECT_EQ(damaged, 1);
    }
    expectNoSecretLogged();
}

// Values just within the bound survive. The sound item reads, nothing is logged or set aside, and
// the rewritten file parses equal to the original plus the new payment item.
TEST_F(KeychainTest, NestedValuesWithinTheBoundAreKeptAndRewrittenIntact) {
    for (const std::string& contents : {keychainBeside(nestedObjects(kBound - 2)), keychainBeside(nestedArrays(kBound - 2))}) {
        TempDir caseDir;
        fs::path file = caseDir.path / "keychain.json";
        spill(file, contents);
        logLines.clear();

        FileKeychain k(file);
        EXPECT_EQ(k.read("login", "13800000000"), "s3cret");
        EXPECT_TRUE(k.store("payment", "13800000000", kSecret));
        EXPECT_TRUE(logLines.empty());
        EXPECT_EQ(std::distance(fs::directory_iterator(caseDir.path), fs::directory_iterator{}), 1);
        auto expected = nlohmann::json::parse(contents);
        expected["payment"]["13800000000"] = kSecret;
        EXPECT_TRUE(nlohmann::json::parse(slurp(file)) == expected);
    }
}

// Inside this scope read gives nothing and store fails. Afterwards the directory still holds only
// the file and the first secret still reads back, so the failure was never taken as an empty
// keychain to overwrite.
TEST_F(KeychainTest, AFileThatCannotBeReadNowKeepsEverySecret) {
    fs::path file = dir.path / "keychain.json";
    FileKeychain k(file);
    ASSERT_TRUE(k.store("login", "13800000000", kSecret));
    {
        testsupport::NoFreeDescriptors noneLeft;
        EXPECT_EQ(k.read("login", "13800000000"), std::nullopt);
        EXPECT_FALSE(k.store("other", "account", "s3cret-2"));
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path), fs::directory_iterator{}), 1);
    EXPECT_EQ(k.read("login", "13800000000"), kSecret);
    expectNoSecretLogged();
}

TEST_F(KeychainTest, SecretThatIsNotUtf8IsRefusedAndTheOldOneKept) {
    fs::path file = dir.path / "keychain.json";
    FileKeychain k(file);
    ASSERT_TRUE(k.store("login", "13800000000", kSecret));
    // The trailing bytes make the text invalid UTF-8, so store fails and the earlier secret stays.
    EXPECT_FALSE(k.store("login", "13800000000", std::string("pa55\xff\xfe")));
    EXPECT_EQ(k.read("login", "13800000000"), kSecret);
    expectNoSecretLogged();
}

TEST_F(KeychainTest, SharedIsWhatTestsInstall) {
    auto memory = std::make_shared<MemoryKeychain>();
    Keychain::setShared(memory);
    // shared returns the very instance installed, and stores through it land in that instance.
    EXPECT_EQ(Keychain::shared(), memory);
    Keychain::shared()->store("login", "a", "b");
    EXPECT_EQ(memory->read("login", "a"), "b");
}

TEST_F(KeychainTest, WithoutASessionBusTheSharedKeychainIsTheFileInTheDataFolder) {
    // Saves both variables, removes the bus address and points the runtime folder at the test
    // directory, so no session bus can be found; the Paths root moves to the same directory.
    const char* savedBus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    const char* savedRuntime = std::getenv("XDG_RUNTIME_DIR");
    std::optional<std::string> bus = savedBus ? std::optional<std::string>(savedBus) : std::nullopt;
    std::optional<std::string> runtime = savedRuntime ? std::optional<std::string>(savedRuntime) : std::nullopt;
    ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
    ::setenv("XDG_RUNTIME_DIR", dir.path.c_str(), 1);  // no bus socket in it
    fnd::Paths::setRootForTesting(dir.path);

    EXPECT_FALSE(fnd::SecretServiceKeychain::available());
    Keychain::setShared(nullptr);
    // With nothing installed, shared falls back to a FileKeychain at keychain.json in the
    // documents folder, and the first store creates that folder with mode 0700.
    auto shared = Keychain::shared();
    auto* file = dynamic_cast<FileKeychain*>(shared.get());
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->file(), fnd::Paths::documents() / "keychain.json");
    EXPECT_TRUE(shared->store("login", "13800000000", kSecret));
    EXPECT_EQ(modeOf(fnd::Paths::documents()), 0700u);

    // Puts the environment back as it was, unsetting variables that were absent before.
    if (bus) ::setenv("DBUS_SESSION_BUS_ADDRESS", bus->c_str(), 1);
    if (runtime) ::setenv("XDG_RUNTIME_DIR", runtime->c_str(), 1);
    else ::unsetenv("XDG_RUNTIME_DIR");
    expectNoSecretLogged();
}

TEST_F(KeychainTest, BusWithoutASecretServiceIsNotAvailable) {
    // A bus address where nothing listens answers at once rather than hanging.
    fs::path socket = dir.path / "bus";
    const char* saved = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    std::optional<std::string> bus = saved ? std::optional<std::string>(saved) : std::nullopt;
    ::setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + socket.string()).c_str(), 1);
    EXPECT_FALSE(fnd::SecretServiceKeychain::available());
    if (bus) ::setenv("DBUS_SESSION_BUS_ADDRESS", bus->c_str(), 1);
    else ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
}

namespace {

// A private session bus for one test, when the machine has dbus-daemon.
struct PrivateBus {
    std::string address;
    pid_t pid = 0;
    PrivateBus() {
        FILE* p = ::popen("dbus-daemon --session --fork --print-address=1 --print-pid=1 2>/dev/null", "r");
        if (p == nullptr) return;
        char line[512];
        // strcspn stops at the newline, trimming it from the address.
        if (std::fgets(line, sizeof line, p) != nullptr) address = std::string(line, std::strcspn(line, "\n"));
        if (std::fgets(line, sizeof line, p) != nullptr) pid = static_cast<pid_t>(std::atol(line));
        ::pclose(p);
        if (pid <= 0) address.clear();
    }
    ~PrivateBus() {
        if (pid > 0) ::kill(pid, SIGTERM);
    }
};

// Asks the bus daemon for the name with no flags. True means a reply arrived within 2000 ms; the
// result code inside the reply is not read.
bool claimName(GDBusConnection* bus, const char* name) {
    GVariant* reply = g_dbus_connection_call_sync(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                  "org.freedesktop.DBus", "RequestName", g_variant_new("(su)", name, 0u),
                                                  G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, 2000, nullptr, nullptr);
    if (reply == nullptr) return false;
    g_variant_unref(reply);
    return true;
}

}  // namespace

TEST_F(KeychainTest, SecretServiceIsAvailableOnlyWhileItsNameIsOwned) {
    PrivateBus daemon;
    if (daemon.address.empty()) GTEST_SKIP() << "no dbus-daemon on this machine";
    const char* saved = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    std::optional<std::string> bus = saved ? std::optional<std::string>(saved) : std::nullopt;
    ::setenv("DBUS_SESSION_BUS_ADDRESS", daemon.address.c_str(), 1);

    // On the fresh bus nobody owns org.freedesktop.secrets yet.
    EXPECT_FALSE(fnd::SecretServiceKeychain::available());

    // The flags make the connection authenticate and register with the bus daemon, which it must
    // do before it may request a name.
    GDBusConnection* owner = g_dbus_connection_new_for_address_sync(
        daemon.address.c_str(),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, nullptr);
    ASSERT_NE(owner, nullptr);
    ASSERT_TRUE(claimName(owner, "org.freedesktop.secrets"));
    // available turns true once the name has an owner.
    EXPECT_TRUE(fnd::SecretServiceKeychain::available());
    g_dbus_connection_close_sync(owner, nullptr, nullptr);
    g_object_unref(owner);

    if (bus) ::setenv("DBUS_SESSION_BUS_ADDRESS", bus->c_str(), 1);
    else ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
}

TEST_F(KeychainTest, SecretServiceRoundTripWhereOneRuns) {
    if (!fnd::SecretServiceKeychain::available()) GTEST_SKIP() << "no Secret Service on this session bus";
    fnd::SecretServiceKeychain k;
    // The account is made unique per run from the temporary folder's name, and the item is removed
    // again before the test ends.
    const std::string account = "test-" + dir.path.filename().string();
    ASSERT_TRUE(k.store("zitong-test", account, kSecret));
    EXPECT_EQ(k.read("zitong-test", account), kSecret);
    EXPECT_TRUE(k.remove("zitong-test", account));
    EXPECT_EQ(k.read("zitong-test", account), std::nullopt);
    expectNoSecretLogged();
}
