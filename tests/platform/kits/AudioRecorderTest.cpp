// Voice recording on the manual clock with a scripted microphone: what is kept, what is refused,
// and that a refused or cancelled recording leaves no file.
#include "platform/kits/AudioRecorder.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/support/TempFiles.h"
#include "platform/kits/AmrCodec.h"
#include "platform/kits/AudioSession.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

namespace {

namespace fs = std::filesystem;
namespace RecordError = kits::RecordError;

// Fixture that writes recordings into dir/voice from a scripted microphone while the manual clock
// stands in for time, so durations follow advanceBy rather than the wall clock.
class AudioRecorderTest : public ::testing::Test {
protected:
    // The manual clock is installed before each test and withdrawn with nullptr after it, so no
    // later test inherits it.
    void SetUp() override { fnd::setClock(clock); }
    void TearDown() override { fnd::setClock(nullptr); }

    // What the microphone hears during `seconds`, while the clock moves as far.
    void speak(double seconds) {
        // Speech is fed as whole frames at 50 a second, and the cast truncates: 0.99 s becomes 49
        // frames, 2.7 s becomes 135.
        const std::vector<std::int16_t> frame(kits::AmrCodec::samplesPerFrame, 1000);
        const auto frames = static_cast<int>(seconds * 50);
        // An ASSERT here returns only from speak, not from the test, so a refused feed stops the
        // feeding and the test goes on.
        for (int i = 0; i < frames; ++i) ASSERT_TRUE(input->feed(frame));
        // The clock moves only after every frame is in, so the recorder's time jumps by the whole
        // span at once.
        clock->advanceBy(seconds);
    }

    std::size_t filesInFolder() const {
        // A voice folder not yet made counts as empty; iterating a missing directory would throw.
        if (!fs::exists(dir.path / "voice")) return 0;
        return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir.path / "voice"), fs::directory_iterator()));
    }

    std::shared_ptr<fnd::ManualClock> clock = std::make_shared<fnd::ManualClock>();
    testsupport::TempDir dir;
    std::shared_ptr<kits::ScriptedAudioInput> input = std::make_shared<kits::ScriptedAudioInput>();
    // Declared after dir and input, which members are built in declaration order, so both exist
    // before the recorder is constructed.
    kits::AudioRecorder recorder{dir.path / "voice", input};
};

TEST_F(AudioRecorderTest, KeepsTheRecordingAsAmrNamedAsAskedWithItsWholeSeconds) {
    ASSERT_EQ(recorder.startRecordingWithFileName("176722560012345"), RecordError::none);
    EXPECT_TRUE(recorder.isRecording());
    speak(2.7);
    EXPECT_NEAR(recorder.currentTime(), 2.7, 1e-6);

    const kits::RecordingResult result = recorder.stopRecording();
    EXPECT_EQ(result.error, RecordError::none);
    EXPECT_TRUE(result.message.empty());
    EXPECT_EQ(result.path, dir.path / "voice" / "176722560012345.amr");
    // Whole seconds are truncated, not rounded: 2.7 s gives 2.
    EXPECT_EQ(result.duration, 2);
    EXPECT_FALSE(recorder.isRecording());
    EXPECT_FALSE(input->isRunning());
    // Masking with 0777 drops the file-type bits and leaves only the permission bits, which must
    // be owner read and write.
    EXPECT_EQ(testsupport::modeOf(result.path) & 0777, 0600u);

    const auto samples = kits::AmrCodec::decode(testsupport::slurp(result.path));
    ASSERT_TRUE(samples);
    // Every fed sample is kept: 135 frames of 160 give 21600, which is 2.7 × 8000.
    EXPECT_EQ(samples->size(), static_cast<std::size_t>(2.7 * 8000));
}

TEST_F(AudioRecorderTest, ARecordingShorterThanTheMinimumIsRefusedWithItsTextAndLeavesNoFile) {
    struct Case {
        double seconds;
        int error;
    };
    // The cases sit around the one-second minimum: 0.99 s is refused, while exactly 1.0 s is kept
    // with a duration of 1.
    const Case cases[] = {{0.0, RecordError::tooShort}, {0.5, RecordError::tooShort}, {0.99, RecordError::tooShort},
                          {1.0, RecordError::none}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        const std::size_t before = filesInFolder();
        // Each round reuses the name "take", which works only because refused takes leave no file
        // behind.
        ASSERT_EQ(recorder.startRecordingWithFileName("take"), RecordError::none);
        speak(c.seconds);
        const auto result = recorder.stopRecording();
        EXPECT_EQ(result.error, c.error);
        if (c.error == RecordError::tooShort) {
            EXPECT_EQ(result.message, "录音时间太短");
            // Checking against tooShortText pins that constant to the exact literal above.
            EXPECT_EQ(result.message, kits::AudioRecorder::tooShortText);
            EXPECT_TRUE(result.path.empty());
            EXPECT_EQ(filesInFolder(), before);
        } else {
            EXPECT_EQ(result.duration, 1);
            EXPECT_TRUE(fs::exists(result.path));
        }
        EXPECT_FALSE(input->isRunning());
    }
}

TEST_F(AudioRecorderTest, CancelLeavesNoFileAndAStopWithoutARecordingIsRefused) {
    ASSERT_EQ(recorder.startRecordingWithFileName("cancelled"), RecordError::none);
    speak(3);
    recorder.cancelCurrentRecording();
    EXPECT_FALSE(recorder.isRecording());
    EXPECT_FALSE(input->isRunning());
    EXPECT_EQ(filesInFolder(), 0u);

    const auto result = recorder.stopRecording();
    EXPECT_EQ(result.error, RecordError::notRecording);
    EXPECT_FALSE(result.message.empty());
    EXPECT_EQ(filesInFolder(), 0u);

    // Samples of the cancelled take do not leak into the next one.
    ASSERT_EQ(recorder.startRecordingWithFileName("next"), RecordError::none);
    // One second must decode to exactly 8000 samples, none of them from the 150 frames that were
    // cancelled.
    speak(1);
    const auto next = recorder.stopRecording();
    ASSERT_EQ(next.error, RecordError::none);
    EXPECT_EQ(kits::AmrCodec::decode(testsupport::slurp(next.path))->size(), 8000u);
}

TEST_F(AudioRecorderTest, RefusesToStartTwiceWithoutAMicrophoneOrOutsideItsFolder) {
    // Empty names, path separators, a leading dot, a parent reference and absolute paths are all
    // refused before the microphone is started, as the zero start count shows.
    for (const char* name : {"", "../escape", "a/b", ".hidden", "..", "/etc/passwd"}) {
        EXPECT_EQ(recorder.startRecordingWithFileName(name), RecordError::badName) << name;
    }
    EXPECT_EQ(input->starts, 0);

    ASSERT_EQ(recorder.startRecordingWithFileName("one"), RecordError::none);
    EXPECT_EQ(recorder.startRecordingWithFileName("two"), RecordError::busy);
    recorder.cancelCurrentRecording();

    // A microphone that refuses to start yields noDevice and leaves nothing recording for
    // stopRecording to end.
    input->startAnswer = false;
    EXPECT_EQ(recorder.startRecordingWithFileName("deaf"), RecordError::noDevice);
    EXPECT_FALSE(recorder.isRecording());
    EXPECT_EQ(recorder.stopRecording().error, RecordError::notRecording);
    // The "../escape" attempt must not have written anything beside the voice folder.
    EXPECT_FALSE(fs::exists(dir.path / "escape.amr"));
    EXPECT_EQ(filesInFolder(), 0u);
}

TEST(AudioSession, TheMicrophonePermissionIsAnsweredBeforeTheRequestReturns) {
    auto& session = kits::AudioSession::shared();
    std::vector<bool> answers;
    // The callback runs before requestRecordPermission returns; the first answer comes from the
    // default permission, the second from the overridden field.
    session.requestRecordPermission([&](bool granted) { answers.push_back(granted); });
    session.recordPermission = false;
    session.requestRecordPermission([&](bool granted) { answers.push_back(granted); });
    EXPECT_EQ(answers, (std::vector<bool>{true, false}));
    // The shared session is reset so its permission setting does not leak into other tests.
    session.reset();
}

}  // namespace
