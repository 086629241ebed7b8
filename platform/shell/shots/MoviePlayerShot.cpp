// The movie player over a chat-like page, a second into the camera stand-in's test movie: the
// picture fitted on black, "完成" above, and below the pause button, the progress and the time.
#include "platform/foundation/Log.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/RunLoop.h"
#include "platform/kits/AudioOutput.h"
#include "platform/kits/media/CameraStandIn.h"
#include "platform/kitviews/MoviePlayerViewController.h"
#include "platform/shell/shots/Shots.h"
#include "platform/ui/Application.h"
#include "platform/ui/ViewController.h"

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

namespace shell::shots {
namespace {

namespace fs = std::filesystem;

struct MovieFolder {
    fs::path path;
    MovieFolder() {
        std::string pattern = (fnd::Paths::temp() / "zitong-movie-shot-XXXXXX").string();
        if (::mkdtemp(pattern.data())) path = pattern;
    }
    ~MovieFolder() {
        std::error_code ignored;
        if (!path.empty()) fs::remove_all(path, ignored);
    }
};

std::shared_ptr<void> buildMoviePlayer(Headless& h) {
    auto folder = std::make_shared<MovieFolder>();
    const auto movie = folder->path / "video.mp4";
    if (auto error = kits::CameraStandIn::recordMovie(movie, {.width = 640, .height = 480, .seconds = 3, .frameRate = 15}))
        fnd::log("movie player shot: {}", *error);
    auto page = std::make_shared<ui::ViewController>();
    page->view()->setBackgroundColor(gfx::Color::rgb(235, 235, 235));
    ui::setRootViewController(*h.window(), page);
    h.runUntilIdle();
    // The shot is silent: the scripted speaker is never pulled.
    auto player = std::make_shared<kitviews::MoviePlayerViewController>(movie, std::make_shared<kits::ScriptedAudioOutput>());
    player->moviePlayer()->setMovieSourceType(kits::MovieSourceType::file);
    player->moviePlayer()->prepareToPlay();
    page->presentViewController(player, true);
    h.advance(ui::ViewController::modalTransitionDuration);
    // Its pictures are decoded off the main loop: the shot waits for them as a person would.
    const auto& moviePlayer = player->moviePlayer();
    fnd::RunLoop::main().runUntil([&] { return moviePlayer->playbackState() == kits::MoviePlaybackState::playing || moviePlayer->error(); }, 10);
    h.advance(1.2);
    fnd::RunLoop::main().runUntil([&] { return !moviePlayer->isDecodingPicture(); }, 10);
    return folder;
}

[[maybe_unused]] const bool moviePlayerRegistered = addHolding("kit-movie-player", buildMoviePlayer);

}  // namespace
}  // namespace shell::shots
