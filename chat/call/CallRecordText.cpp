/*
 * Turns call numbers into the call screen's texts and keys: elapsed seconds into hours, minutes
 * and seconds, a connect type into a state key, and an end outcome into a record key.
 */
#include "chat/call/CallRecordText.h"

#include <fmt/format.h>

namespace zt {

std::string CallRecordText::timeText(int seconds) {
    const int h = seconds / 3600;
    const int rest = seconds % 3600;
    const int m = rest / 60;
    const int s = rest % 60;
    // 3725 gives h 1, rest 125, m 2 and s 5: "1:2:5".
    if (seconds >= 3600) return fmt::format("{}:{}:{}", h, m, s);
    if (seconds < 60) return fmt::format("00:{}", s);
    return fmt::format("{}:{}", m, s);
}

const char* CallRecordText::talkingStatusKey(int connectType) {
    switch (connectType) {
    case 2: return "call.speak.relay";
    case 1: return "call.speak.direct";
    default: return "call.speak";
    }
}

const char* CallRecordText::endRecordKey(bool failed, int reason, int timeLength) {
    if (failed) return "call.failed";
    // A counted time outranks the reason: reason 4 after 30 s gives "call.over".
    if (timeLength != 0) return "call.over";
    switch (reason) {
    case 5: return "call.in";
    case 4: return "call.rejected";
    case 3: return "call.cancel";
    default: return "call.over";
    }
}

}  // namespace zt
