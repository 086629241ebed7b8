/*
 * Keeps the face list as a table of code points and encodes it into UTF-8 strings through
 * Emoji::emojiWithCode each time the list is asked for. Beside it, a set of accessors each return
 * one fixed UTF-8 literal. The two parts share no data: the accessors never read the table, so
 * editing one leaves the other unchanged. allEmoticons keeps the table's order, which is the index
 * order a caller of the list sees.
 */
#include "chat/EmojiEmoticons.h"

#include "chat/Emoji.h"

namespace zt {

// A function-local static, so the table is built once on first call, thread-safely by the
// language's rule, and the returned reference stays valid for the rest of the program.
const std::vector<char32_t>& EmojiEmoticons::faceCodes() {
    // The emoticon table's order, except that its rows 30 and 31 change places.
    static const std::vector<char32_t> codes = {
        0x1F60A, 0x1F603, 0x1F609, 0x1F62E, 0x1F60B, 0x1F60E, 0x1F621,
        0x1F616, 0x1F633, 0x1F61E, 0x1F62D, 0x1F610, 0x1F607, 0x1F62C,
        0x1F606, 0x1F631, 0x1F385, 0x1F634, 0x1F615, 0x1F637, 0x1F62F,
        0x1F60F, 0x1F611, 0x1F496, 0x1F494, 0x1F319, 0x1F31F, 0x1F31E,
        0x1F308, 0x1F60D, 0x1F61A, 0x1F48B, 0x1F339, 0x1F342, 0x1F44D,
    };
    return codes;
}

// A new vector on every call, so callers may change it without touching the table.
std::vector<std::string> EmojiEmoticons::allEmoticons() {
    std::vector<std::string> list;
    // Any code emojiWithCode refuses becomes an empty entry rather than being dropped, so the list
    // always has one entry per table code, 35, at the same index.
    for (const auto code : faceCodes()) list.push_back(Emoji::emojiWithCode(code).value_or(""));
    return list;
}

// Each accessor returns a new std::string of four bytes written as hex escapes. A C++ hex escape
// takes every hex digit that follows it, so text ending in a hex-digit character can't be appended
// to one of these literals inside the same quotes; it needs a separate adjacent literal.
std::string EmojiEmoticons::grinningFace() { return "\xf0\x9f\x98\x80"; }
std::string EmojiEmoticons::grinningFaceWithSmilingEyes() { return "\xf0\x9f\x98\x81"; }
std::string EmojiEmoticons::faceWithTearsOfJoy() { return "\xf0\x9f\x98\x82"; }
std::string EmojiEmoticons::smilingFaceWithOpenMouth() { return "\xf0\x9f\x98\x83"; }
std::string EmojiEmoticons::smilingFaceWithOpenMouthAndSmilingEyes() { return "\xf0\x9f\x98\x84"; }
std::string EmojiEmoticons::smilingFaceWithOpenMouthAndColdSweat() { return "\xf0\x9f\x98\x85"; }
std::string EmojiEmoticons::smilingFaceWithOpenMouthAndTightlyClosedEyes() { return "\xf0\x9f\x98\x86"; }
std::string EmojiEmoticons::smilingFaceWithHalo() { return "\xf0\x9f\x98\x87"; }
std::string EmojiEmoticons::smilingFaceWithHorns() { return "\xf0\x9f\x98\x88"; }
std::string EmojiEmoticons::winkingFace() { return "\xf0\x9f\x98\x89"; }
std::string EmojiEmoticons::smilingFaceWithSmilingEyes() { return "\xf0\x9f\x98\x8a"; }
std::string EmojiEmoticons::faceSavouringDeliciousFood() { return "\xf0\x9f\x98\x8b"; }
std::string EmojiEmoticons::relievedFace() { return "\xf0\x9f\x98\x8c"; }
std::string EmojiEmoticons::smilingFaceWithHeartShapedEyes() { return "\xf0\x9f\x98\x8d"; }
std::string EmojiEmoticons::smilingFaceWithSunglasses() { return "\xf0\x9f\x98\x8e"; }
std::string EmojiEmoticons::smirkingFace() { return "\xf0\x9f\x98\x8f"; }
std::string EmojiEmoticons::neutralFace() { return "\xf0\x9f\x98\x90"; }
std::string EmojiEmoticons::expressionlessFace() { return "\xf0\x9f\x98\x91"; }
std::string EmojiEmoticons::unamusedFace() { return "\xf0\x9f\x98\x92"; }
std::string EmojiEmoticons::faceWithColdSweat() { return "\xf0\x9f\x98\x93"; }
std::string EmojiEmoticons::pensiveFace() { return "\xf0\x9f\x98\x94"; }
std::string EmojiEmoticons::confusedFace() { return "\xf0\x9f\x98\x95"; }
std::string EmojiEmoticons::confoundedFace() { return "\xf0\x9f\x98\x96"; }
std::string EmojiEmoticons::kissingFace() { return "\xf0\x9f\x98\x97"; }
std::string EmojiEmoticons::faceThrowingAKiss() { return "\xf0\x9f\x98\x98"; }
std::string EmojiEmoticons::kissingFaceWithSmilingEyes() { return "\xf0\x9f\x98\x99"; }
std::string EmojiEmoticons::kissingFaceWithClosedEyes() { return "\xf0\x9f\x98\x9a"; }
std::string EmojiEmoticons::faceWithStuckOutTongue() { return "\xf0\x9f\x98\x9b"; }
std::string EmojiEmoticons::faceWithStuckOutTongueAndWinkingEye() { return "\xf0\x9f\x98\x9c"; }
std::string EmojiEmoticons::faceWithStuckOutTongueAndTightlyClosedEyes() { return "\xf0\x9f\x98\x9d"; }
std::string EmojiEmoticons::disappointedFace() { return "\xf0\x9f\x98\x9e"; }
std::string EmojiEmoticons::worriedFace() { return "\xf0\x9f\x98\x9f"; }
std::string EmojiEmoticons::angryFace() { return "\xf0\x9f\x98\xa0"; }
std::string EmojiEmoticons::poutingFace() { return "\xf0\x9f\x98\xa1"; }
std::string EmojiEmoticons::cryingFace() { return "\xf0\x9f\x98\xa2"; }
std::string EmojiEmoticons::perseveringFace() { return "\xf0\x9f\x98\xa3"; }
std::string EmojiEmoticons::faceWithLookOfTriumph() { return "\xf0\x9f\x98\xa4"; }
std::string EmojiEmoticons::disappointedButRelievedFace() { return "\xf0\x9f\x98\xa5"; }
std::string EmojiEmoticons::frowningFaceWithOpenMouth() { return "\xf0\x9f\x98\xa6"; }
std::string EmojiEmoticons::anguishedFace() { return "\xf0\x9f\x98\xa7"; }
std::string EmojiEmoticons::fearfulFace() { return "\xf0\x9f\x98\xa8"; }
std::string EmojiEmoticons::wearyFace() { return "\xf0\x9f\x98\xa9"; }
std::string EmojiEmoticons::sleepyFace() { return "\xf0\x9f\x98\xaa"; }
std::string EmojiEmoticons::tiredFace() { return "\xf0\x9f\x98\xab"; }
std::string EmojiEmoticons::grimacingFace() { return "\xf0\x9f\x98\xac"; }
std::string EmojiEmoticons::loudlyCryingFace() { return "\xf0\x9f\x98\xad"; }
std::string EmojiEmoticons::faceWithOpenMouth() { return "\xf0\x9f\x98\xae"; }
std::string EmojiEmoticons::hushedFace() { return "\xf0\x9f\x98\xaf"; }
std::string EmojiEmoticons::faceWithOpenMouthAndColdSweat() { return "\xf0\x9f\x98\xb0"; }
std::string EmojiEmoticons::faceScreamingInFear() { return "\xf0\x9f\x98\xb1"; }
std::string EmojiEmoticons::astonishedFace() { return "\xf0\x9f\x98\xb2"; }
std::string EmojiEmoticons::flushedFace() { return "\xf0\x9f\x98\xb3"; }
std::string EmojiEmoticons::sleepingFace() { return "\xf0\x9f\x98\xb4"; }
std::string EmojiEmoticons::dizzyFace() { return "\xf0\x9f\x98\xb5"; }
std::string EmojiEmoticons::faceWithoutMouth() { return "\xf0\x9f\x98\xb6"; }
std::string EmojiEmoticons::faceWithMedicalMask() { return "\xf0\x9f\x98\xb7"; }
std::string EmojiEmoticons::grinningCatFaceWithSmilingEyes() { return "\xf0\x9f\x98\xb8"; }
std::string EmojiEmoticons::catFaceWithTearsOfJoy() { return "\xf0\x9f\x98\xb9"; }
std::string EmojiEmoticons::smilingCatFaceWithOpenMouth() { return "\xf0\x9f\x98\xba"; }
std::string EmojiEmoticons::smilingCatFaceWithHeartShapedEyes() { return "\xf0\x9f\x98\xbb"; }
std::string EmojiEmoticons::catFaceWithWrySmile() { return "\xf0\x9f\x98\xbc"; }
std::string EmojiEmoticons::kissingCatFaceWithClosedEyes() { return "\xf0\x9f\x98\xbd"; }
std::string EmojiEmoticons::poutingCatFace() { return "\xf0\x9f\x98\xbe"; }
std::string EmojiEmoticons::cryingCatFace() { return "\xf0\x9f\x98\xbf"; }
std::string EmojiEmoticons::wearyCatFace() { return "\xf0\x9f\x99\x80"; }
std::string EmojiEmoticons::faceWithNoGoodGesture() { return "\xf0\x9f\x99\x85"; }
std::string EmojiEmoticons::faceWithOkGesture() { return "\xf0\x9f\x99\x86"; }
std::string EmojiEmoticons::personBowingDeeply() { return "\xf0\x9f\x99\x87"; }
std::string EmojiEmoticons::seeNoEvilMonkey() { return "\xf0\x9f\x99\x88"; }
std::string EmojiEmoticons::hearNoEvilMonkey() { return "\xf0\x9f\x99\x89"; }
std::string EmojiEmoticons::speakNoEvilMonkey() { return "\xf0\x9f\x99\x8a"; }
std::string EmojiEmoticons::happyPersonRaisingOneHand() { return "\xf0\x9f\x99\x8b"; }
std::string EmojiEmoticons::personRaisingBothHandsInCelebration() { return "\xf0\x9f\x99\x8c"; }
std::string EmojiEmoticons::personFrowning() { return "\xf0\x9f\x99\x8d"; }
std::string EmojiEmoticons::personWithPoutingFace() { return "\xf0\x9f\x99\x8e"; }
std::string EmojiEmoticons::personWithFoldedHands() { return "\xf0\x9f\x99\x8f"; }

}  // namespace zt
