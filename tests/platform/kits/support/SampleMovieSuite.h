#pragma once
// A suite that plays one sample movie: two seconds of the camera stand-in at 160 x 120 and ten
// pictures a second, recorded once for the suite in a temporary folder that goes with it.

#include "platform/foundation/support/TempFiles.h"
#include "platform/kits/media/CameraStandIn.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace testsupport {

class SampleMovieSuite : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = new TempDir;
        movie_ = dir_->path / "movie.mp4";
        const auto error =
            kits::CameraStandIn::recordMovie(movie_, {.width = 160, .height = 120, .seconds = 2, .frameRate = 10});
        ASSERT_FALSE(error) << *error;
    }
    static void TearDownTestSuite() {
        delete dir_;
        dir_ = nullptr;
    }

    static inline TempDir* dir_ = nullptr;
    static inline std::filesystem::path movie_;
};

}  // namespace testsupport
