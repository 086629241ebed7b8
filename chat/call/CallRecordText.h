#pragma once
// The call screen's texts that follow rules: the running call time, the state text of a call under
// way, and the key of the record a call leaves in the chat when it ends.

#include <string>

namespace zt {

class CallRecordText {
public:
    // "00:s" under a minute, "m:s" under an hour, "h:m:s" from an hour on; no leading zeros
    // (5 -> "00:5", 65 -> "1:5", 3661 -> "1:1:1").
    static std::string timeText(int seconds);

    // The key of the state text once the call is under way: relayed, direct or plain.
    static const char* talkingStatusKey(int connectType);

    // The key of the record of an ended call: "call.failed" after an error; "call.over" once the
    // call time has counted; otherwise by the end reason: 5 "call.in", 4 "call.rejected",
    // 3 "call.cancel", any other "call.over".
    static const char* endRecordKey(bool failed, int reason, int timeLength);
};

}  // namespace zt
