#include "platform/kitviews/MovieMessages.h"

#include "platform/foundation/Log.h"
#include "platform/kits/media/MovieExporter.h"
#include "platform/kitviews/MoviePlayerViewController.h"
#include "platform/ui/ImagePickerController.h"

#include <memory>
#include <system_error>

namespace kitviews {

namespace {

// Lives as long as the program: an exporter that goes away cancels its conversions.
kits::MovieExporter& exporter() {
    static kits::MovieExporter instance;
    return instance;
}

void removeIfTemporary(const std::filesystem::path& movie) {
    if (!ui::ImagePickerController::isTemporaryMovie(movie)) return;
    std::error_code error;
    if (!std::filesystem::remove(movie, error) && error) fnd::log("failed to remove file, error:{}.", error.message());
}

}  // namespace

void MovieMessages::convert2Mp4(const std::filesystem::path& movie, Converted done) {
    exporter().exportToMp4(movie, kConversionTimeLimit, [movie, done = std::move(done)](auto output, auto error) {
        removeIfTemporary(movie);
        if (!output) {
            fnd::log("movie conversion failed: {}", error.value_or(""));
            if (done) done(std::nullopt);
            return;
        }
        if (done) done(kits::ImVideo{output->string(), kVideoDisplayName});
        // The message has its own copy by now; what was made in the picker's folder goes too.
        removeIfTemporary(*output);
    });
}

void MovieMessages::playVideoWithVideoPath(ui::ViewController& screen, const std::string& path) {
    auto player = std::make_shared<MoviePlayerViewController>(path);
    player->moviePlayer()->setMovieSourceType(kits::MovieSourceType::file);
    player->moviePlayer()->prepareToPlay();
    screen.presentViewController(player, true);
}

}  // namespace kitviews
