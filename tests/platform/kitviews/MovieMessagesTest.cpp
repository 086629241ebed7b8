// The chat screen's movie hooks: a picked movie converted for sending, with only the picker's own
// temporary files deleted, and a video file played over the screen.
#include "platform/kitviews/MovieMessages.h"

#include "platform/foundation/RunLoop.h"
#include "platform/foundation/support/TempFiles.h"
#include "platform/kits/media/CameraStandIn.h"
#include "platform/kits/media/LibavLoader.h"
#include "platform/kits/media/MovieDecoder.h"
#include "platform/kitviews/MoviePlayerViewController.h"
#include "platform/shell/Headless.h"
#include "platform/ui/Application.h"
#include "platform/ui/ImagePickerController.h"
#include "platform/kits/support/CraftedMovies.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <thread>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using kitviews::MovieMessages;

class MovieMessagesTest : public ::testing::Test {
protected:
    // The picker's temporary folder is created for each test and removed afterwards, so files left
    // by one test do not reach the next.
    void SetUp() override { fs::create_directories(pickerFolder); }
    void TearDown() override { fs::remove_all(pickerFolder); }

    struct Answer {
        std::optional<kits::ImVideo> video;
        bool fileThereDuringDone = false;
    };
    // Runs the main loop until the completion fires, for at most 60 seconds. The callback checks
    // right then whether the mp4 exists and decodes, because by the time convert returns the file
    // may already be deleted.
    Answer convert(const fs::path& movie) {
        std::optional<Answer> answer;
        MovieMessages::convert2Mp4(movie, [&](std::optional<kits::ImVideo> video) {
            answer = Answer{video, video && fs::exists(video->localPath) && kits::MovieDecoder::open(video->localPath)};
        });
        EXPECT_TRUE(fnd::RunLoop::main().runUntil([&] { return answer.has_value(); }, 60));
        // If the completion never came, an empty Answer stands for no video.
        return answer.value_or(Answer{});
    }

    static void record(const fs::path& path) {
        // A one-second 160 by 120 movie at 10 frames a second. The assertion expects recordMovie
        // to give back a false value.
        ASSERT_FALSE(kits::CameraStandIn::recordMovie(path, {.width = 160, .height = 120, .seconds = 1, .frameRate = 10}));
    }

    const fs::path pickerFolder = ui::ImagePickerController::temporaryFolder();
    // A folder outside the picker's, holding files the conversion must not delete.
    testsupport::TempDir users;
};

TEST_F(MovieMessagesTest, ThePickersMovieIsSentAsVideoMp4AndItsTemporaryFilesGo) {
    const auto picked = pickerFolder / "movie-1.mov";
    record(picked);
    const auto answer = convert(picked);
    ASSERT_TRUE(answer.video);
    // The mp4 keeps the picked file's folder and name with a new extension, and is offered as
    // video.mp4. It exists and decodes while the completion runs, and both it and the .mov are
    // gone once convert returns.
    EXPECT_EQ(answer.video->localPath, (pickerFolder / "movie-1.mp4").string());
    EXPECT_EQ(answer.video->displayName, "video.mp4");
    EXPECT_TRUE(answer.fileThereDuringDone);
    EXPECT_FALSE(fs::exists(picked));
    EXPECT_FALSE(fs::exists(answer.video->localPath)) << "the kit has its own copy by then";
}

TEST_F(MovieMessagesTest, AMovieFromElsewhereIsConvertedButNeverDeleted) {
    // The same conversion outside the picker's folder: the source and the mp4 both stay.
    const auto picked = users.path / "holiday.mov";
    record(picked);
    const auto answer = convert(picked);
    ASSERT_TRUE(answer.video);
    EXPECT_EQ(answer.video->localPath, (users.path / "holiday.mp4").string());
    EXPECT_TRUE(fs::exists(picked));
    EXPECT_TRUE(fs::exists(answer.video->localPath));
}

TEST_F(MovieMessagesTest, AMovieThatCannotBeConvertedSendsNothing) {
    const auto picked = pickerFolder / "movie-2.mov";
    // Plain text under a .mov name makes conversion fail and no video is sent. The source still
    // goes because it lies in the picker's folder. The empty folder shows that no partial mp4 is
    // left behind.
    testsupport::spill(picked, "not a movie");
    const auto answer = convert(picked);
    EXPECT_FALSE(answer.video);
    EXPECT_FALSE(fs::exists(picked)) << "the picker's copy is of no use any more";
    EXPECT_TRUE(fs::is_empty(pickerFolder));
}

TEST_F(MovieMessagesTest, AVideoIsPlayedOverTheScreen) {
    shell::Headless headless;
    headless.installManualClock();
    auto chat = std::make_shared<ui::ViewController>();
    ui::setRootViewController(*headless.window(), chat);
    headless.runUntilIdle();
    const auto movie = users.path / "video.mp4";
    record(movie);
    MovieMessages::playVideoWithVideoPath(*chat, movie.string());
    headless.advance(ui::ViewController::modalTransitionDuration);
    // playVideoWithVideoPath presents a MoviePlayerViewController on the given screen, with a file
    // source for that path.
    auto player = std::dynamic_pointer_cast<kitviews::MoviePlayerViewController>(chat->presentedViewController());
    ASSERT_TRUE(player);
    EXPECT_EQ(player->moviePlayer()->contentPath(), movie);
    EXPECT_EQ(player->moviePlayer()->movieSourceType(), kits::MovieSourceType::file);
    // Prepared off the main loop, it plays by itself once its first picture is here.
    EXPECT_TRUE(fnd::RunLoop::main().runUntil(
        [&] { return player->moviePlayer()->playbackState() == kits::MoviePlaybackState::playing; }, 60));
    // close dismisses the player; after the transition the chat screen presents nothing.
    player->close();
    headless.advance(ui::ViewController::modalTransitionDuration);
    EXPECT_FALSE(chat->presentedViewController());
}

// The first movie tap of the program: the media libraries load on the worker that opens the movie,
// never on the main thread, which shows the screen meanwhile; the movie plays once they are in.
TEST(MovieMessagesFirstTap, TheMediaLibrariesLoadOffTheMainThread) {
    // The threadsafe style runs the death test in a freshly started copy of the test program, so
    // no earlier test has loaded the media libraries there. Exit codes: 2 means already loaded at
    // start, 3 means loaded on the main thread by the tap, 4 means never played, 5 means never
    // loaded or loaded on the main thread, 0 means success.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            // A process of its own: nothing in it has loaded the libraries yet. The movie is written
            // byte by byte, without them.
            if (kits::mediaLoadThreadForTesting()) std::_Exit(2);
            const fs::path folder = fs::temp_directory_path() / ("first-tap-" + std::to_string(::getpid()));
            fs::create_directories(folder);
            const auto movie = folder / "video.mp4";
            const std::string black = testsupport::blackPng(16, 16);
            testsupport::spill(movie, testsupport::craftedMovie({{.kind = testsupport::CraftedTrack::Kind::pngPictures,
                                                                  .width = 16, .height = 16, .pictures = {black, black}}}));
            shell::Headless headless;
            headless.installManualClock();
            auto chat = std::make_shared<ui::ViewController>();
            ui::setRootViewController(*headless.window(), chat);
            headless.runUntilIdle();
            const auto mainThread = std::this_thread::get_id();
            MovieMessages::playVideoWithVideoPath(*chat, movie.string());
            headless.advance(ui::ViewController::modalTransitionDuration);
            const bool tapLoaded = kits::mediaLoadThreadForTesting() == mainThread;
            auto player = std::dynamic_pointer_cast<kitviews::MoviePlayerViewController>(chat->presentedViewController());
            const bool plays = player && fnd::RunLoop::main().runUntil([&] {
                // Waits up to 60 seconds on the main loop for playback; a false result becomes
                // exit code 4.
                return player->moviePlayer()->playbackState() == kits::MoviePlaybackState::playing;
            }, 60);
            const auto loadedOn = kits::mediaLoadThreadForTesting();
            fs::remove_all(folder);
            std::_Exit(tapLoaded ? 3 : !plays ? 4 : !loadedOn || *loadedOn == mainThread ? 5 : 0);
        },
        testing::ExitedWithCode(0), "");
}

}  // namespace
