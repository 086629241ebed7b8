// The movie player screen over another screen, on the manual clock: it plays by itself, its
// controls follow the movie, "完成" closes it and stops the sound, a bad file says so. And the
// camera's movie: "录像" in the picker with the camera and the movie type hands over a movie file in
// the picker's own folder, the only kind of file that counts as its temporary copy.
#include "platform/kitviews/MoviePlayerViewController.h"

#include "platform/foundation/RunLoop.h"
#include "platform/foundation/support/TempFiles.h"
#include "platform/kits/support/CraftedMovies.h"
#include "platform/kits/support/SampleMovieSuite.h"
#include "platform/kits/media/MovieDecoder.h"
#include "platform/kitviews/KitWiring.h"
#include "platform/shell/Headless.h"
#include "platform/shell/VisibleViews.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImagePickerController.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

namespace fs = std::filesystem;
using kits::MoviePlaybackState;
using kitviews::MoviePlayerViewController;

class MoviePlayerScreenTest : public testsupport::SampleMovieSuite {
protected:
    void SetUp() override {
        headless.installManualClock();
        ui::setRootViewController(*headless.window(), chat);
        headless.runUntilIdle();
    }
    void TearDown() override { headless.advance(5); }

    // Source type and prepareToPlay are set before presenting, so preparation is already under way
    // while the screen slides in. movie_ comes from SampleMovieSuite.
    std::shared_ptr<MoviePlayerViewController> present(const fs::path& path) {
        auto player = std::make_shared<MoviePlayerViewController>(path, speaker);
        player->moviePlayer()->setMovieSourceType(kits::MovieSourceType::file);
        player->moviePlayer()->prepareToPlay();
        chat->presentViewController(player, true);
        headless.advance(ui::ViewController::modalTransitionDuration);
        return player;
    }

    // True when some visible entry of the window has exactly this text; used for button titles and
    // for the failure message.
    bool shows(std::string_view text) const { return shell::visibleEntryWithText(*headless.window(), text).has_value(); }

    shell::Headless headless;
    std::shared_ptr<ui::ViewController> chat = std::make_shared<ui::ViewController>();
    // Stands in for the speaker; isRunning tells whether sound is going out.
    std::shared_ptr<kits::ScriptedAudioOutput> speaker = std::make_shared<kits::ScriptedAudioOutput>();
};

// The movie is opened off the main loop: until its first picture comes the screen is black with only
// "完成", neither the controls nor the failure showing.
TEST_F(MoviePlayerScreenTest, WhileTheMovieIsPreparedOnlyDoneShows) {
    testsupport::TempDir dir;
    testsupport::spill(dir.path / "video.mp4", "no movie");
    // A playable file and a file of plain text look the same until preparation ends, and differ
    // after.
    for (const fs::path& path : {movie_, dir.path / "video.mp4"}) {
        SCOPED_TRACE(path);
        auto screen = std::make_shared<MoviePlayerViewController>(path, speaker);
        screen->moviePlayer()->setMovieSourceType(kits::MovieSourceType::file);
        screen->moviePlayer()->prepareToPlay();
        // Calling view() loads the screen's views without presenting it, so the state before
        // preparation can be checked.
        screen->view();  // loaded, as presenting loads it
        EXPECT_FALSE(screen->movieView()->picture());
        EXPECT_TRUE(screen->messageLabel()->isHidden());
        // The test checks the visibility of the containers that hold the play and done buttons,
        // not the buttons themselves.
        EXPECT_TRUE(screen->playButton()->superview()->isHidden());
        EXPECT_FALSE(screen->doneButton()->superview()->isHidden());
        // Waits until preparation succeeds or fails, at most 60 seconds.
        ASSERT_TRUE(fnd::RunLoop::main().runUntil([&] { return screen->moviePlayer()->isPreparedToPlay() || screen->moviePlayer()->error(); }, 60));
        // For the good file: a picture, the message hidden, the controls shown. For the text file
        // it is the reverse.
        const bool playable = path == movie_;
        EXPECT_EQ(bool(screen->movieView()->picture()), playable);
        EXPECT_EQ(screen->messageLabel()->isHidden(), playable);
        EXPECT_EQ(screen->playButton()->superview()->isHidden(), !playable);
    }
}

TEST_F(MoviePlayerScreenTest, ItPlaysByItselfItsControlsFollowAndDoneClosesIt) {
    auto screen = present(movie_);
    auto player = screen->moviePlayer();
    ASSERT_TRUE(fnd::RunLoop::main().runUntil([&] { return player->playbackState() == MoviePlaybackState::playing; }, 60))
        << "once prepared";
    // The sound is decoded off the main loop and joins the pictures when it comes back.
    ASSERT_TRUE(fnd::RunLoop::main().runUntil([&] { return player->hasSound(); }, 60));
    EXPECT_TRUE(speaker->isRunning());
    EXPECT_TRUE(shows("暂停"));
    const auto first = screen->movieView()->picture();
    ASSERT_TRUE(first);

    // One second on the manual clock. The new picture may still be decoding, so the test waits for
    // that before comparing.
    headless.advance(1.0);
    ASSERT_TRUE(fnd::RunLoop::main().runUntil([&] { return !player->isDecodingPicture(); }, 60));
    EXPECT_NE(screen->movieView()->picture(), first);
    // Elapsed and total time, each written as minutes:seconds.
    EXPECT_EQ(screen->timeLabel()->text(), "0:01 / 0:02");

    // Pausing stops the speaker and freezes the picture: two seconds later the same one is still
    // shown.
    ASSERT_TRUE(headless.tapText("暂停"));
    EXPECT_EQ(player->playbackState(), MoviePlaybackState::paused);
    EXPECT_FALSE(speaker->isRunning());
    const auto held = screen->movieView()->picture();
    headless.advance(2.0);
    EXPECT_EQ(screen->movieView()->picture(), held);

    // Three more seconds run past the end. The state becomes ended, the button reads 播放 again and
    // the time stands at its total.
    ASSERT_TRUE(headless.tapText("播放"));
    headless.advance(3.0);
    ASSERT_TRUE(fnd::RunLoop::main().runUntil([&] { return player->playbackState() == MoviePlaybackState::ended; }, 60));
    EXPECT_TRUE(shows("播放")) << "the end offers to play again";
    EXPECT_EQ(screen->timeLabel()->text(), "0:02 / 0:02");

    // 完成 closes the screen, silences the speaker and leaves no timer pending on the main loop.
    ASSERT_TRUE(headless.tapText("完成"));
    headless.advance(ui::ViewController::modalTransitionDuration);
    EXPECT_FALSE(chat->presentedViewController());
    EXPECT_FALSE(speaker->isRunning());
    EXPECT_FALSE(fnd::RunLoop::main().nextTimerDate()) << "nothing keeps ticking";
}

TEST_F(MoviePlayerScreenTest, AFileThatIsNoMovieSaysSoAndCanOnlyBeClosed) {
    testsupport::TempDir dir;
    testsupport::spill(dir.path / "video.mp4", "no movie");
    auto screen = present(dir.path / "video.mp4");
    ASSERT_TRUE(fnd::RunLoop::main().runUntil([&] { return screen->moviePlayer()->error().has_value(); }, 60));
    // The failure message is shown, there is no 播放 button and no picture, and 完成 still closes the
    // screen.
    EXPECT_TRUE(shows("无法播放此视频\n文件已损坏，或不是可以播放的视频"));
    EXPECT_FALSE(shows("播放"));
    EXPECT_FALSE(screen->movieView()->picture());
    ASSERT_TRUE(headless.tapText("完成"));
    headless.advance(ui::ViewController::modalTransitionDuration);
    EXPECT_FALSE(chat->presentedViewController());
}

// A movie larger than its view: the pictures the main thread is handed are the view's pixels (the
// movie's aspect kept, never enlarged), also after the view changes size.
TEST_F(MoviePlayerScreenTest, PicturesComeAtTheSizeOfTheirViewInPixels) {
    testsupport::TempDir dir;
    const std::string picture = testsupport::blackPng(1280, 720);
    testsupport::spill(dir.path / "video.mp4",
                       testsupport::craftedMovie({{.kind = testsupport::CraftedTrack::Kind::pngPictures, .width = 1280,
                                                   .height = 720, .pictures = std::vector(12, picture), .timescale = 2}}));
    auto screen = present(dir.path / "video.mp4");
    auto player = screen->moviePlayer();
    ASSERT_TRUE(fnd::RunLoop::main().runUntil([&] { return player->playbackState() == MoviePlaybackState::playing; }, 60))
        << player->error().value_or("");
    EXPECT_EQ(player->naturalSize(), (gfx::Size{1280, 720}));
    // The pixel cases below assume a 2x screen.
    ASSERT_EQ(ui::Screen::main().scale(), 2);

    // Points are doubled, then fitted inside while keeping 16:9, rounded, and never beyond 1280 by
    // 720. 160 by 90 gives 320 by 180. 100 by 200 gives 200 wide and 200·720/1280 = 112.5, so 113
    // high. 1000 by 1000 would give 2000 by 1125 but stays 1280 by 720. The whole screen, 750
    // wide, gives 750·9/16 = 421.875, so 422.
    const struct {
        gfx::Size view;  // points
        int width, height;
    } cases[] = {
        {ui::Screen::main().bounds().size, 750, 422},  // the whole screen, 750 pixels wide
        {{160, 90}, 320, 180},
        {{100, 200}, 200, 113},
        {{1000, 1000}, 1280, 720},  // larger than the movie: its own size
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.view.width << " x " << c.view.height);
        screen->movieView()->setFrame({{0, 0}, c.view});
        // Layout is forced so the new view size is in place before the next pictures are asked
        // for.
        screen->view()->layoutIfNeeded();
        // The picture decoded ahead is drawn before the change; the one after it is not.
        for (int i = 0; i < 2; ++i) {
            // Waits for two picture changes half a second apart, since the first one may have been
            // decoded for the old size.
            const auto shown = screen->movieView()->picture();
            headless.advance(0.5);
            ASSERT_TRUE(fnd::RunLoop::main().runUntil([&] { return screen->movieView()->picture() != shown; }, 60));
        }
        const auto shown = screen->movieView()->picture();
        EXPECT_EQ(shown->pixelWidth(), c.width);
        EXPECT_EQ(shown->pixelHeight(), c.height);
    }
}

TEST_F(MoviePlayerScreenTest, TimeTexts) {
    // Seconds are floored (1.99 gives 0:01), negatives show as 0:00, and minutes go past 59
    // without hours (600 gives 10:00).
    const std::pair<double, const char*> cases[] = {{0, "0:00"}, {1.99, "0:01"}, {61, "1:01"}, {-3, "0:00"}, {600, "10:00"}};
    for (const auto& [seconds, text] : cases) EXPECT_EQ(MoviePlayerViewController::timeText(seconds), text) << seconds;
}

// The picker's delegate: the chat screen's part.
class Picking : public ui::ImagePickerControllerDelegate {
public:
    // Keeps what was picked and dismisses the picker.
    void imagePickerControllerDidFinishPickingPicture(ui::ImagePickerController& picker, const ui::PickedPicture& p) override {
        picked = p;
        picker.dismissViewController(true);
    }
    std::optional<ui::PickedPicture> picked;
};

class CameraMovieTest : public MoviePlayerScreenTest {
protected:
    void SetUp() override {
        MoviePlayerScreenTest::SetUp();
        // installKitsIntoViews runs before any picker is made, and every picker source is reported
        // available.
        kitviews::installKitsIntoViews();
        ui::ImagePickerController::setAvailability([](ui::ImagePickerSourceType) { return true; });
    }
    void TearDown() override {
        // Availability is reset before the base TearDown runs the clock on.
        ui::ImagePickerController::setAvailability(nullptr);
        MoviePlayerScreenTest::TearDown();
    }

    std::shared_ptr<ui::ImagePickerController> presentCamera(std::vector<ui::ImagePickerMediaType> types) {
        auto picker = std::make_shared<ui::ImagePickerController>();
        picker->setSourceType(ui::ImagePickerSourceType::camera);
        picker->setMediaTypes(std::move(types));
        // The photo library lives in the test's temporary directory.
        picker->setLibrary(ui::PhotoLibrary::create(dir.path / "library"));
        picker->setDelegate(delegate);
        chat->presentViewController(picker, true);
        headless.advance(ui::ViewController::modalTransitionDuration);
        return picker;
    }

    testsupport::TempDir dir;
    std::shared_ptr<Picking> delegate = std::make_shared<Picking>();
};

TEST_F(CameraMovieTest, RecordingGivesAMovieInThePickersOwnFolder) {
    auto picker = presentCamera({ui::ImagePickerMediaType::image, ui::ImagePickerMediaType::movie});
    // 录像 is offered here because the movie type is in the list; the next test shows it missing
    // without it.
    ASSERT_TRUE(headless.tapText("录像"));
    ASSERT_TRUE(fnd::RunLoop::main().runUntil([&] { return delegate->picked.has_value(); }, 60));
    EXPECT_EQ(delegate->picked->mediaType, ui::ImagePickerMediaType::movie);
    const fs::path movie = delegate->picked->path;
    EXPECT_EQ(movie.extension(), ".mov");
    EXPECT_TRUE(ui::ImagePickerController::isTemporaryMovie(movie));
    // The recording decodes with both video and audio and lasts over a second. The file is removed
    // before the test ends.
    auto decoder = kits::MovieDecoder::open(movie);
    ASSERT_TRUE(decoder);
    EXPECT_TRUE(decoder->info().hasVideo);
    EXPECT_TRUE(decoder->info().hasAudio);
    EXPECT_GT(decoder->info().duration, 1.0);
    fs::remove(movie);
}

TEST_F(CameraMovieTest, WithoutTheMovieTypeNoRecordingIsOffered) {
    presentCamera({ui::ImagePickerMediaType::image});
    EXPECT_FALSE(shows("录像"));
}

TEST_F(CameraMovieTest, OnlyAFileDirectlyInThePickersFolderIsItsTemporaryCopy) {
    const fs::path folder = ui::ImagePickerController::temporaryFolder();
    fs::create_directories(folder / "inner");
    testsupport::spill(folder / "own.mov", "m");
    testsupport::spill(folder / "inner" / "deeper.mov", "m");
    testsupport::spill(dir.path / "users.mov", "m");
    // A link inside the picker's folder that points at a file outside it.
    fs::create_symlink(dir.path / "users.mov", folder / "link.mov");
    const struct {
        fs::path path;
        bool temporary;
    } cases[] = {
        {folder / "own.mov", true},
        {folder / "inner" / ".." / "own.mov", true},
        {folder / "inner" / "deeper.mov", false},
        {dir.path / "users.mov", false},
        {folder / "link.mov", false},  // a link to the user's file
        {folder / "missing.mov", false},
        {folder, false},
        {"", false},
    };
    // The path through ".." resolves to own.mov and counts. deeper.mov is one level down,
    // users.mov lies outside, and the link leads outside. A missing file, the folder itself and an
    // empty path are all false.
    for (const auto& c : cases) EXPECT_EQ(ui::ImagePickerController::isTemporaryMovie(c.path), c.temporary) << c.path;
    // The folder and everything put into it here are removed before the test ends.
    fs::remove_all(folder);
}

}  // namespace
