find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(CURL REQUIRED)
find_package(OpenSSL REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(ICU REQUIRED COMPONENTS uc i18n)
find_package(nlohmann_json 3 REQUIRED)
find_package(simdjson REQUIRED)
find_package(fmt REQUIRED)
find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)

pkg_check_modules(CAIRO REQUIRED IMPORTED_TARGET cairo)
pkg_check_modules(PANGO REQUIRED IMPORTED_TARGET pangocairo pangoft2 fontconfig)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(PNG REQUIRED IMPORTED_TARGET libpng)
pkg_check_modules(JPEG REQUIRED IMPORTED_TARGET libjpeg)
pkg_check_modules(SECRET REQUIRED IMPORTED_TARGET libsecret-1)
pkg_check_modules(AMRNB REQUIRED IMPORTED_TARGET opencore-amrnb)
# Movies (reading, converting to MP4, playing), the call service's video codec and the display
# view's pixel conversion.
# Their headers only: the kits library opens the libraries when media is first used
# (platform/kits/media/LibavLoader.h), so a run that never touches a movie does not map them.
pkg_check_modules(LIBAV REQUIRED libavformat libavcodec libswscale libswresample libavutil)
add_library(zitong_libav_headers INTERFACE)
target_include_directories(zitong_libav_headers SYSTEM INTERFACE ${LIBAV_INCLUDE_DIRS})
target_compile_options(zitong_libav_headers INTERFACE ${LIBAV_CFLAGS_OTHER})
target_link_libraries(zitong_libav_headers INTERFACE ${CMAKE_DL_LIBS})

pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
# The sandbox's HTTP server.
pkg_check_modules(MHD REQUIRED IMPORTED_TARGET libmicrohttpd)
find_package(ZLIB REQUIRED)

# fmt as a shared library, except under the sanitizers: there its inline code in our programs and
# the library's own calls into it would meet objects whose types the checker cannot see.
add_library(zitong_fmt INTERFACE)
if(ZITONG_SANITIZE OR ZITONG_TSAN)
  target_link_libraries(zitong_fmt INTERFACE fmt::fmt-header-only)
else()
  target_link_libraries(zitong_fmt INTERFACE fmt::fmt)
endif()

# libyuv (the call screen's camera frames): Debian ships no pkg-config file for it.
find_path(YUV_INCLUDE_DIR libyuv.h REQUIRED)
find_library(YUV_LIBRARY yuv REQUIRED)
add_library(zitong_yuv INTERFACE)
target_include_directories(zitong_yuv INTERFACE ${YUV_INCLUDE_DIR})
target_link_libraries(zitong_yuv INTERFACE ${YUV_LIBRARY})
