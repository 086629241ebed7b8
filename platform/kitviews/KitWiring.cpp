#include "platform/kitviews/KitWiring.h"

#include "platform/kits/HttpClient.h"
#include "platform/kits/ImageLoader.h"
#include "platform/kits/WebPageFetcher.h"
#include "platform/kits/media/CameraStandIn.h"
#include "platform/kitviews/KitSheetViews.h"
#include "platform/ui/ImagePickerController.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Screen.h"
#include "platform/ui/WebView.h"

#include <functional>
#include <string>
#include <utility>

namespace kitviews {

void installKitsIntoViews() {
    installKitSheets();
    // The stand-in writes its short clip at once, before anyone could ask it to stop.
    ui::ImagePickerController::setMovieRecorder([](const std::filesystem::path& output, const std::atomic<bool>&) {
        return kits::CameraStandIn::recordMovie(output);
    });
    // The loader is looked up at each load, so that a test may put one of its own in place. No view
    // is larger than the screen: a picture by address is scaled on the loader's workers to cover the
    // screen's pixels, at most, so that drawing it never resamples more than a screenful.
    ui::ImageView::setDefaultImageLoader([](const std::string& url, std::function<void(gfx::PictureRef)> done) {
        const gfx::PictureTarget target{ui::Screen::main().pixelSize(), true};
        kits::ImageLoader::shared()->load(url, target, std::move(done));
    });
    ui::WebView::setDefaultFetcher([](const std::string& url, std::function<void(ui::WebResponse)> done) {
        kits::WebPageFetcher(kits::HttpClient::shared()).fetch(url, [done = std::move(done)](kits::WebPage page) {
            done({static_cast<int>(page.status), std::move(page.body), std::move(page.error), std::move(page.mimeType)});
        });
    });
}

}  // namespace kitviews
