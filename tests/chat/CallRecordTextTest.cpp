// The call screen's rule texts: the running call time, the talking state by connect type, and the
// record of an ended call by how it ended.
#include "chat/call/CallRecordText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using zt::CallRecordText;

TEST(CallTimeText, HasNoLeadingZerosAndGainsAPartAtAMinuteAndAnHour) {
    // Under a minute the minutes part is "00"; past that no part is padded, and an hour adds a
    // third part: 3661 is 1 hour, 1 minute and 1 second, so "1:1:1".
    const std::pair<int, const char*> cases[] = {
        {0, "00:0"},   {5, "00:5"},       {59, "00:59"},     {60, "1:0"},       {65, "1:5"},
        {3599, "59:59"}, {3600, "1:0:0"}, {3661, "1:1:1"},   {36000, "10:0:0"},
    };
    for (const auto& [seconds, text] : cases) EXPECT_EQ(CallRecordText::timeText(seconds), text) << seconds;
}

TEST(CallTalkingStatus, NamesTheConnectType) {
    // 1 and 2 have their own keys; any other value, such as 0 or 7, falls back to the plain
    // talking key.
    EXPECT_STREQ(CallRecordText::talkingStatusKey(1), "call.speak.direct");
    EXPECT_STREQ(CallRecordText::talkingStatusKey(2), "call.speak.relay");
    EXPECT_STREQ(CallRecordText::talkingStatusKey(0), "call.speak");
    EXPECT_STREQ(CallRecordText::talkingStatusKey(7), "call.speak");
}

TEST(CallEndRecord, AnErrorFailsAndCountedTimeIsOverWhateverTheReason) {
    struct Case {
        bool failed;
        int reason;
        int timeLength;
        const char* key;
    };
    // A failure wins over any time, and any counted time gives "call.over". Only with no time does
    // the reason choose: 5, 4 and 3 have their own keys, and others such as 0 or 9 give
    // "call.over". {false, 4, 1} is "call.over" because one second counts.
    const Case cases[] = {
        {true, 3, 0, "call.failed"},    {true, 0, 42, "call.failed"},
        {false, 5, 0, "call.in"},       {false, 4, 0, "call.rejected"},
        {false, 3, 0, "call.cancel"},   {false, 0, 0, "call.over"},
        {false, 9, 0, "call.over"},     {false, 4, 1, "call.over"},
        {false, 3, 65, "call.over"},    {false, 5, 3600, "call.over"},
    };
    for (const auto& c : cases) {
        EXPECT_STREQ(CallRecordText::endRecordKey(c.failed, c.reason, c.timeLength), c.key)
            << "failed " << c.failed << " reason " << c.reason << " time " << c.timeLength;
    }
}

}  // namespace
