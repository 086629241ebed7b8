// Every test program starts here, so that a test run by hand sees the same fixed world as under
// CTest: one font, one time zone, the C.UTF-8 locale.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

int main(int argc, char** argv) {
    setenv("FONTCONFIG_FILE", ZITONG_SOURCE_DIR "/tests/fonts.conf", 1);
    setenv("ZITONG_SOURCE_DIR", ZITONG_SOURCE_DIR, 1);
    setenv("TZ", "Asia/Shanghai", 1);
    setenv("LC_ALL", "C.UTF-8", 1);
    tzset();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
