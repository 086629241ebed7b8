// The platform's part of the settings: loaded once, replaced in place. The settings file and the
// environment as a whole are tested where every key is known (tests/net/SettingsTest.cpp).

#include "platform/foundation/Settings.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/Paths.h"

#include "tests/platform/foundation/support/TempFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

using fnd::Settings;

namespace {

TEST(SettingsTest, CurrentIsLoadedOnceAndReplacedInPlace) {
    testsupport::TempDir root;
    fnd::Paths::setRootForTesting(root.path);
    ::unsetenv("ZITONG_CONFIG");
    ::setenv("ZITONG_STORAGE_BUCKET", "first-bucket", 1);
    const Settings& current = Settings::current();
    EXPECT_EQ(current.storageBucket, "first-bucket");

    ::setenv("ZITONG_STORAGE_BUCKET", "second-bucket", 1);
    EXPECT_EQ(Settings::current().storageBucket, "first-bucket");

    Settings replacement;
    replacement.storageMaxRetryCount = 7;
    Settings::setCurrent(replacement);
    EXPECT_EQ(current.storageMaxRetryCount, 7);  // the reference taken before still reads the new values
    EXPECT_EQ(&Settings::current(), &current);
    ::unsetenv("ZITONG_STORAGE_BUCKET");
    fnd::Paths::setRootForTesting(std::nullopt);
}

}  // namespace
