// The community feed's sample pictures. The feed and its detail build their posts and comments
// themselves and send no request; their pictures are three addresses on the object-storage host,
// "/test/logo/logo1.png" to "logo3.png", which the gateway serves from the pictures table like the
// other sample pictures. Each has an aspect of its own, so that the rows and the detail's pictures
// take different heights as they arrive.

#include "sandbox/Pictures.h"
#include "sandbox/Service.h"

namespace sandbox {

namespace {

void seedLogos(Database& db, double) {
    struct Logo {
        const char* path;
        PictureKind kind;
        int index;
    };
    static constexpr Logo logos[] = {
        {"/test/logo/logo1.png", PictureKind::Banner, 2},  // 750 x 300
        {"/test/logo/logo2.png", PictureKind::Cover, 5},   // 608 x 316
        {"/test/logo/logo3.png", PictureKind::Photo, 3},   // 640 x 480
    };
    for (const Logo& logo : logos) {
        db.prepare("INSERT OR IGNORE INTO pictures (path, content_type, data) VALUES (:path, 'image/png', :data)")
            .bind(":path", std::string(logo.path))
            .bindBlob(":data", drawPicture(logo.kind, logo.index))
            .run();
    }
}

}  // namespace

const ServiceModule& communityServices() {
    static const ServiceModule module{
        .name = "community",
        .schema = "",
        .seedSteps =
            {
                {.number = 1, .what = "the feed's three sample pictures under /test/logo/", .run = seedLogos},
            },
    };
    return module;
}

}  // namespace sandbox
