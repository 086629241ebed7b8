// The media libraries are opened on first use, not at start-up: by the names of the versions the
// program was built against, and a function the installed library lacks stops the program with its
// name rather than failing somewhere later.
#include "platform/kits/media/LibavLoader.h"

#include "platform/foundation/support/MappedLibraries.h"
#include "platform/foundation/support/TempFiles.h"
#include "platform/kits/media/MovieExporter.h"

extern "C" {
#include <libavcodec/version_major.h>
#include <libavformat/version_major.h>
#include <libavutil/macros.h>
}

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr const char* kCodecs = "libavcodec.so." AV_STRINGIFY(LIBAVCODEC_VERSION_MAJOR);
constexpr const char* kFormats = "libavformat.so." AV_STRINGIFY(LIBAVFORMAT_VERSION_MAJOR);

// Before any test has run: what the program's start maps.
const bool kMediaMappedAtStart = testsupport::libraryMapped("libavcodec.so");

TEST(LibavLoaderTest, TheFirstConversionLoadsTheLibrariesOfTheBuiltVersion) {
    ASSERT_FALSE(kMediaMappedAtStart) << "the program links the media libraries";
    // Each test runs in a process of its own under CTest; run by hand, an earlier one may have
    // used media already.
    if (testsupport::libraryMapped("libavcodec.so")) GTEST_SKIP() << "an earlier test in this process used media";

    testsupport::TempDir dir;
    const fs::path input = dir.path / "not-a-movie.mov";
    testsupport::spill(input, "these bytes are no movie");
    const auto error = kits::MovieExporter::convert(input, dir.path / "out.mp4", [] { return std::optional<std::string>(); });

    ASSERT_TRUE(error) << "a file that is no movie does not convert";
    EXPECT_TRUE(kits::mediaAvailable());
    EXPECT_TRUE(testsupport::libraryMapped(kCodecs));
    EXPECT_TRUE(testsupport::libraryMapped(kFormats));
    EXPECT_FALSE(fs::exists(dir.path / "out.mp4"));
}

TEST(LibavLoaderTest, AFunctionTheLibraryLacksStopsTheProgramNamingIt) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(kits::libav::resolve(kits::libav::Library::avcodec, "avcodec_no_such_function"),
                 std::string(kCodecs) + " has no function avcodec_no_such_function");
    EXPECT_NE(kits::libav::resolve(kits::libav::Library::avcodec, "avcodec_version"), nullptr);
}

}  // namespace
