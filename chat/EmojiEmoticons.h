/*
 * Offers the chat's emoji as text through static accessors. There are two whole lists for the face
 * keyboard: one of strings, built afresh on every call, and one of code points, held behind a
 * reference. There is also one accessor for each emoji of the block. The class declares no data
 * members and no constructor, so callers use it without an instance, and no call depends on an
 * earlier one.
 */
#pragma once
// The face list of the chat's face keyboard, and each emoji of U+1F600 to U+1F64F (less U+1F641 to
// U+1F644) by its Unicode name.

#include <string>
#include <vector>

namespace zt {

class EmojiEmoticons {
public:
    // The 35 faces of the face keyboard, in keyboard order; a new list on every call.
    static std::vector<std::string> allEmoticons();
    // The code points of the face list, in keyboard order.
    static const std::vector<char32_t>& faceCodes();

    // Each accessor from here to personWithFoldedHands returns one emoji as a std::string by
    // value. The block's 80 code points, less the 4 left out, give the 76 accessors declared here.
    static std::string grinningFace();
    static std::string grinningFaceWithSmilingEyes();
    static std::string faceWithTearsOfJoy();
    static std::string smilingFaceWithOpenMouth();
    static std::string smilingFaceWithOpenMouthAndSmilingEyes();
    static std::string smilingFaceWithOpenMouthAndColdSweat();
    static std::string smilingFaceWithOpenMouthAndTightlyClosedEyes();
    static std::string smilingFaceWithHalo();
    static std::string smilingFaceWithHorns();
    static std::string winkingFace();
    static std::string smilingFaceWithSmilingEyes();
    static std::string faceSavouringDeliciousFood();
    static std::string relievedFace();
    static std::string smilingFaceWithHeartShapedEyes();
    static std::string smilingFaceWithSunglasses();
    static std::string smirkingFace();
    static std::string neutralFace();
    static std::string expressionlessFace();
    static std::string unamusedFace();
    static std::string faceWithColdSweat();
    static std::string pensiveFace();
    static std::string confusedFace();
    static std::string confoundedFace();
    static std::string kissingFace();
    static std::string faceThrowingAKiss();
    static std::string kissingFaceWithSmilingEyes();
    static std::string kissingFaceWithClosedEyes();
    static std::string faceWithStuckOutTongue();
    static std::string faceWithStuckOutTongueAndWinkingEye();
    static std::string faceWithStuckOutTongueAndTightlyClosedEyes();
    static std::string disappointedFace();
    static std::string worriedFace();
    static std::string angryFace();
    static std::string poutingFace();
    static std::string cryingFace();
    static std::string perseveringFace();
    static std::string faceWithLookOfTriumph();
    static std::string disappointedButRelievedFace();
    static std::string frowningFaceWithOpenMouth();
    static std::string anguishedFace();
    static std::string fearfulFace();
    static std::string wearyFace();
    static std::string sleepyFace();
    static std::string tiredFace();
    static std::string grimacingFace();
    static std::string loudlyCryingFace();
    static std::string faceWithOpenMouth();
    static std::string hushedFace();
    static std::string faceWithOpenMouthAndColdSweat();
    static std::string faceScreamingInFear();
    static std::string astonishedFace();
    static std::string flushedFace();
    static std::string sleepingFace();
    static std::string dizzyFace();
    static std::string faceWithoutMouth();
    static std::string faceWithMedicalMask();
    static std::string grinningCatFaceWithSmilingEyes();
    static std::string catFaceWithTearsOfJoy();
    static std::string smilingCatFaceWithOpenMouth();
    static std::string smilingCatFaceWithHeartShapedEyes();
    static std::string catFaceWithWrySmile();
    static std::string kissingCatFaceWithClosedEyes();
    static std::string poutingCatFace();
    static std::string cryingCatFace();
    static std::string wearyCatFace();
    static std::string faceWithNoGoodGesture();
    static std::string faceWithOkGesture();
    static std::string personBowingDeeply();
    static std::string seeNoEvilMonkey();
    static std::string hearNoEvilMonkey();
    static std::string speakNoEvilMonkey();
    static std::string happyPersonRaisingOneHand();
    static std::string personRaisingBothHandsInCelebration();
    static std::string personFrowning();
    static std::string personWithPoutingFace();
    static std::string personWithFoldedHands();
};

}  // namespace zt
