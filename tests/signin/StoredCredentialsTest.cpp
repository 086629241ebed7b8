// The stored credentials of the automatic login: the phone number in the user defaults, the
// password in the keychain, both gone at log-out.
#include "net/StoredCredentials.h"

#include "platform/foundation/Keychain.h"
#include "platform/foundation/UserDefaults.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

using zt::StoredCredentials;

// A keychain that keeps nothing, as a locked or broken one does.
class RefusingKeychain : public fnd::Keychain {
public:
    // Each method reports failure: nothing is read, stored or removed.
    std::optional<std::string> read(std::string_view, std::string_view) override { return std::nullopt; }
    bool store(std::string_view, std::string_view, std::string_view) override { return false; }
    bool remove(std::string_view, std::string_view) override { return false; }
};

class StoredCredentialsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the six X's in place, so pattern's writable buffer then holds the
        // folder's real name.
        std::string pattern = (std::filesystem::temp_directory_path() / "signin-credentials-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        // Each test gets its own defaults file in a new folder, so values never carry over between
        // tests.
        fnd::UserDefaults::setStandardForTesting(std::make_unique<fnd::UserDefaults>(folder / "defaults.json"));
        // Credentials go to this test's in-memory keychain, which the tests can read directly.
        fnd::Keychain::setShared(keychain);
    }
    void TearDown() override {
        // The shared keychain is cleared before the folder is removed; a failed removal is
        // ignored.
        fnd::Keychain::setShared(nullptr);
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    // Reads the defaults file as raw text, to check what actually reached the disk.
    std::string defaultsFileText() const {
        std::ifstream in(folder / "defaults.json");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::filesystem::path folder;
    std::shared_ptr<fnd::MemoryKeychain> keychain = std::make_shared<fnd::MemoryKeychain>();
};

TEST_F(StoredCredentialsTest, PhoneNumberGoesToTheDefaultsAndThePasswordOnlyToTheKeychain) {
    // Nothing is stored yet, so a fresh read is incomplete.
    EXPECT_FALSE(StoredCredentials::read().isComplete());
    ASSERT_TRUE(StoredCredentials::store("13800000001", "zitong2026"));

    const StoredCredentials stored = StoredCredentials::read();
    EXPECT_EQ(stored.username, std::optional<std::string>("13800000001"));
    EXPECT_EQ(stored.password, std::optional<std::string>("zitong2026"));
    EXPECT_TRUE(stored.isComplete());
    // The keychain holds the password under the two names "zitong.login" and "password".
    EXPECT_EQ(keychain->read("zitong.login", "password"), std::optional<std::string>("zitong2026"));

    const std::string file = defaultsFileText();
    EXPECT_NE(file.find("13800000001"), std::string::npos);
    // The file holds the phone number but not the password.
    EXPECT_EQ(file.find("zitong2026"), std::string::npos);

    // A later login replaces both.
    ASSERT_TRUE(StoredCredentials::store("13800000002", "second"));
    EXPECT_EQ(StoredCredentials::read().username, std::optional<std::string>("13800000002"));
    EXPECT_EQ(StoredCredentials::read().password, std::optional<std::string>("second"));
}

TEST_F(StoredCredentialsTest, RemoveForgetsBothPartsAndAnOldPlainPassword) {
    ASSERT_TRUE(StoredCredentials::store("13800000001", "zitong2026"));
    // A password kept in plain text in the defaults under "password", alongside the stored pair.
    fnd::UserDefaults::standard().setString("password", "plain");

    EXPECT_TRUE(StoredCredentials::remove());
    const StoredCredentials stored = StoredCredentials::read();
    EXPECT_FALSE(stored.username);
    EXPECT_FALSE(stored.password);
    EXPECT_FALSE(fnd::UserDefaults::standard().stringForKey("password"));
    EXPECT_EQ(defaultsFileText().find("plain"), std::string::npos);
    // Removing again, with nothing left, still reports success.
    EXPECT_TRUE(StoredCredentials::remove());
}

TEST_F(StoredCredentialsTest, APlainPasswordGoesOnceTheKeychainHoldsOne) {
    struct Case {
        const char* name;
        bool keychainKeeps;
        bool plainLeft;
    };
    // Each case installs its own keychain and first puts a plain password back into the defaults.
    for (const Case c : {Case{"kept", true, false}, Case{"refused", false, true}}) {
        SCOPED_TRACE(c.name);
        if (c.keychainKeeps) {
            fnd::Keychain::setShared(keychain);
        } else {
            fnd::Keychain::setShared(std::make_shared<RefusingKeychain>());
        }
        fnd::UserDefaults::standard().setString("password", "plain-old");
        // store() returns false when the keychain refuses, and the plain password then stays both
        // in the defaults and on disk.
        EXPECT_EQ(StoredCredentials::store("13800000001", "zitong2026"), c.keychainKeeps);
        EXPECT_EQ(fnd::UserDefaults::standard().stringForKey("password").has_value(), c.plainLeft);
        EXPECT_EQ(defaultsFileText().find("plain-old") != std::string::npos, c.plainLeft);
    }
    // Called with the refusing keychain still installed, it removes the plain password all the
    // same.
    StoredCredentials::removeLegacyPassword();
    EXPECT_FALSE(fnd::UserDefaults::standard().stringForKey("password"));
}

TEST_F(StoredCredentialsTest, CompleteOnlyWithBothPartsNotEmpty) {
    struct Case {
        std::optional<std::string> username;
        std::optional<std::string> password;
        bool complete;
    };
    // A credential is complete only when both parts are present and non-empty; an empty string
    // counts as missing, just like nullopt.
    const Case cases[] = {{"13800000001", "p", true},     {"13800000001", "", false}, {"", "p", false},
                          {std::nullopt, "p", false}, {"13800000001", std::nullopt, false}};
    for (const auto& c : cases) {
        StoredCredentials stored{c.username, c.password};
        EXPECT_EQ(stored.isComplete(), c.complete) << c.username.value_or("(none)") << "/" << c.password.value_or("(none)");
    }
}

TEST_F(StoredCredentialsTest, KeychainThatKeepsNothingIsReported) {
    fnd::Keychain::setShared(std::make_shared<RefusingKeychain>());
    // With the keychain refusing, store reports failure and does not put the password in the
    // defaults file instead.
    EXPECT_FALSE(StoredCredentials::store("13800000001", "zitong2026"));
    EXPECT_FALSE(StoredCredentials::read().isComplete());
    EXPECT_EQ(defaultsFileText().find("zitong2026"), std::string::npos);
}

}  // namespace
