/*
 * Turns PNG and JPEG bytes, cairo image surfaces and painted canvases into Pictures held as
 * premultiplied ARGB32 cairo surfaces, and encodes them back to PNG or JPEG. Decoders choose a
 * format by the leading signature bytes, refuse sizes over maxPixels before allocating, fill a new
 * surface row by row at its stride, and premultiply where the file stores straight alpha. The
 * with... methods return copies that share one surface through an added cairo reference and differ
 * only in orientation, scale, cap insets or rendering mode. Only upright makes new pixels, by
 * drawing through a Painter.
 */
#include "platform/gfx/Picture.h"

#include "platform/foundation/AtomicFile.h"
#include "platform/gfx/Canvas.h"
#include "platform/gfx/Painter.h"
#include "platform/gfx/PictureRenditions.h"

#include <cairo.h>
#include <jpeglib.h>
#include <png.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <csetjmp>
#include <cstring>
#include <fstream>
#include <iterator>

namespace gfx {

// cairo's ARGB32 pixels are native-endian 32-bit words, so in memory on this machine each pixel is
// B, G, R, A; every index below (alpha at byte 3) relies on that.
static_assert(std::endian::native == std::endian::little, "pixel byte order assumes a little-endian machine");

namespace {

// cairo's ARGB32 is premultiplied; file formats are not.
void premultiplyRow(std::uint8_t* bgra, int width) {
    // Rounds to nearest: channel 200 at alpha 128 gives (25600 + 127) / 255 = 100. Opaque pixels
    // are skipped because the product would leave them unchanged.
    for (int x = 0; x < width; ++x, bgra += 4) {
        unsigned a = bgra[3];
        if (a == 255) continue;
        for (int i = 0; i < 3; ++i) bgra[i] = std::uint8_t((bgra[i] * a + 127) / 255);
    }
}

// Reverses premultiplication and reorders BGRA to RGBA by reading byte 2 - i. Rounds by half the
// alpha: 100 at alpha 128 gives (25500 + 64) / 128 = 199, so a round trip can lose a step. Alpha 0
// gives black, and results are capped at 255.
void unpremultiply(const std::uint8_t* bgra, std::uint8_t* rgba, int width) {
    for (int x = 0; x < width; ++x, bgra += 4, rgba += 4) {
        unsigned a = bgra[3];
        for (int i = 0; i < 3; ++i) {
            unsigned v = bgra[2 - i];
            rgba[i] = a == 0 ? 0 : std::uint8_t(std::min(255u, (v * 255 + a / 2) / a));
        }
        rgba[3] = std::uint8_t(a);
    }
}

// cairo reports failure through an error surface, not null, so the status is checked and that
// object destroyed; callers treat null as failure.
cairo_surface_t* newSurface(int w, int h) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        return nullptr;
    }
    return s;
}

// Large enough for any picture the program shows; refuses absurd headers before allocating.
constexpr long long maxPixels = 64LL * 1024 * 1024;

// hasAlpha is taken from the file's own format before format is replaced by BGRA, so it tells
// whether the file had alpha, not what is decoded. Zero-sized images are refused too.
cairo_surface_t* decodePNG(std::span<const std::uint8_t> bytes, bool& hasAlpha) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return nullptr;
    hasAlpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    if ((long long)image.width * image.height > maxPixels || image.width == 0 || image.height == 0) {
        png_image_free(&image);
        return nullptr;
    }
    image.format = PNG_FORMAT_BGRA;
    cairo_surface_t* s = newSurface(int(image.width), int(image.height));
    if (!s) {
        png_image_free(&image);
        return nullptr;
    }
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    // libpng writes straight-alpha BGRA directly into the surface's rows using cairo's stride, so
    // no intermediate buffer is needed; premultiplication follows.
    if (!png_image_finish_read(&image, nullptr, data, stride, nullptr)) {
        png_image_free(&image);
        cairo_surface_destroy(s);
        return nullptr;
    }
    for (unsigned y = 0; y < image.height; ++y) premultiplyRow(data + y * stride, int(image.width));
    cairo_surface_mark_dirty(s);
    return s;
}

// mgr is the first member, so the cinfo->err pointer libjpeg hands back can be cast to the whole
// JpegError to reach the jump buffer.
struct JpegError {
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
};

// libjpeg's error_exit must not return; this jumps back to the setjmp in whichever function owns
// the decompressor or compressor.
[[noreturn]] void jpegErrorExit(j_common_ptr cinfo) {
    std::longjmp(reinterpret_cast<JpegError*>(cinfo->err)->jump, 1);
}

// Swallows libjpeg's warnings and trace messages instead of printing them.
void jpegQuiet(j_common_ptr, int) {}

// Every scan is a pass over the whole picture, and a file may repeat scans without end. Encoders
// write a handful (libjpeg's progressive script: 10 for colour, 6 for grey); more than this is
// no genuine picture.
constexpr int maxJpegScans = 100;

// Installed as the progress monitor, which libjpeg calls while decoding; it takes the error path
// once the scan count passes maxJpegScans.
void jpegCountScans(j_common_ptr cinfo) {
    if (reinterpret_cast<j_decompress_ptr>(cinfo)->input_scan_number > maxJpegScans) jpegErrorExit(cinfo);
}

// Kept free of objects with destructors: the error path leaves by longjmp.
cairo_surface_t* decodeJPEG(std::span<const std::uint8_t> bytes) {
    jpeg_decompress_struct cinfo;
    JpegError err;
    cinfo.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = jpegErrorExit;
    err.mgr.emit_message = jpegQuiet;
    // volatile because s is changed after setjmp and read again after a longjmp, where a
    // non-volatile local's value would be indeterminate.
    cairo_surface_t* volatile s = nullptr;
    // setjmp returns non-zero when jpegErrorExit jumps here; the decompressor and any surface
    // already made are released.
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&cinfo);
        if (s) cairo_surface_destroy(s);
        return nullptr;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_progress_mgr progress{};
    progress.progress_monitor = jpegCountScans;
    cinfo.progress = &progress;
    jpeg_mem_src(&cinfo, bytes.data(), (unsigned long)bytes.size());
    jpeg_read_header(&cinfo, TRUE);
    // Checked after the header and before start_decompress, so an oversized image never gets a
    // surface.
    if ((long long)cinfo.image_width * cinfo.image_height > maxPixels) {
        jpeg_destroy_decompress(&cinfo);
        return nullptr;
    }
    // Asks libjpeg for BGRA output, the same byte order as the surface, so scanlines are written
    // straight into it.
    cinfo.out_color_space = JCS_EXT_BGRA;
    jpeg_start_decompress(&cinfo);
    s = newSurface(int(cinfo.output_width), int(cinfo.output_height));
    if (!s) {
        jpeg_destroy_decompress(&cinfo);
        return nullptr;
    }
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = data + std::size_t(cinfo.output_scanline) * std::size_t(stride);
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    // JPEG has no alpha: every pixel is opaque.
    for (int y = 0; y < cairo_image_surface_get_height(s); ++y) {
        unsigned char* p = data + y * stride;
        for (int x = 0; x < cairo_image_surface_get_width(s); ++x) p[4 * x + 3] = 0xff;
    }
    cairo_surface_mark_dirty(s);
    return s;
}

// Kept free of objects with destructors: the error path leaves by longjmp.
bool readJPEGSize(std::span<const std::uint8_t> bytes, JDIMENSION& width, JDIMENSION& height) {
    jpeg_decompress_struct cinfo;
    JpegError err;
    cinfo.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = jpegErrorExit;
    err.mgr.emit_message = jpegQuiet;
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, bytes.data(), (unsigned long)bytes.size());
    jpeg_read_header(&cinfo, TRUE);
    width = cinfo.image_width;
    height = cinfo.image_height;
    jpeg_destroy_decompress(&cinfo);
    return true;
}

// Compares the fixed eight-byte PNG signature.
bool isPNG(std::span<const std::uint8_t> bytes) {
    static const std::uint8_t pngSig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    return bytes.size() >= 8 && std::memcmp(bytes.data(), pngSig, 8) == 0;
}

// The JPEG start-of-image marker followed by the 0xff that opens the next marker.
bool isJPEG(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= 3 && bytes[0] == 0xff && bytes[1] == 0xd8 && bytes[2] == 0xff;
}

// jpeg_mem_dest allocates *out itself and grows it as needed; the caller frees it whether or not
// encoding succeeds.
bool encodeJPEGInto(cairo_surface_t* s, int quality, unsigned char** out, unsigned long* outSize) {
    jpeg_compress_struct cinfo;
    JpegError err;
    cinfo.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = jpegErrorExit;
    err.mgr.emit_message = jpegQuiet;
    if (setjmp(err.jump)) {
        jpeg_destroy_compress(&cinfo);
        return false;
    }
    jpeg_create_compress(&cinfo);
    jpeg_mem_dest(&cinfo, out, outSize);
    cinfo.image_width = JDIMENSION(cairo_image_surface_get_width(s));
    cinfo.image_height = JDIMENSION(cairo_image_surface_get_height(s));
    cinfo.input_components = 4;
    // Premultiplied pixels with the alpha byte ignored: transparent areas come out black.
    cinfo.in_color_space = JCS_EXT_BGRX;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    unsigned char* data = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = data + std::size_t(cinfo.next_scanline) * std::size_t(stride);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return true;
}

// Quarter-turned orientations, whose width and height trade places.
bool isTurned(Orientation o) {
    return o == Orientation::left || o == Orientation::right || o == Orientation::leftMirrored ||
           o == Orientation::rightMirrored;
}

}  // namespace

// Takes over the caller's surface reference, released by the destructor. A non-positive scale
// becomes 1, and every Picture gets its own empty renditions, copies included.
Picture::Picture(Private, cairo_surface_t* surface, double scale, bool hasAlpha)
    : surface_(surface),
      pixelWidth_(cairo_image_surface_get_width(surface)),
      pixelHeight_(cairo_image_surface_get_height(surface)),
      scale_(scale > 0 ? scale : 1.0),
      hasAlpha_(hasAlpha),
      renditions_(std::make_unique<PictureRenditions>()) {}

Picture::~Picture() { cairo_surface_destroy(surface_); }

// Bytes that are neither PNG nor JPEG give null; a JPEG always reports no alpha.
PictureRef Picture::decode(std::span<const std::uint8_t> bytes, double scale) {
    cairo_surface_t* s = nullptr;
    bool hasAlpha = false;
    if (isPNG(bytes)) {
        s = decodePNG(bytes, hasAlpha);
    } else if (isJPEG(bytes)) {
        s = decodeJPEG(bytes);
    }
    if (!s) return nullptr;
    return std::make_shared<Picture>(Private{}, s, scale, hasAlpha);
}

// Any read status other than ok gives null.
PictureRef Picture::fromFile(const std::string& path, double scale) {
    const auto read = fnd::readWholeFile(path);
    if (read.status != fnd::ReadStatus::ok) return nullptr;
    return decode(std::span(reinterpret_cast<const std::uint8_t*>(read.contents.data()), read.contents.size()), scale);
}

// Reads headers only, allocating no pixels. Unrecognised bytes leave both sizes 0 and give
// nullopt, and the maxPixels limit matches decoding; long long keeps the product from overflowing.
std::optional<Size> Picture::pixelSizeOf(std::span<const std::uint8_t> bytes) {
    long long width = 0;
    long long height = 0;
    if (isPNG(bytes)) {
        png_image image;
        std::memset(&image, 0, sizeof image);
        image.version = PNG_IMAGE_VERSION;
        if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return std::nullopt;
        width = image.width;
        height = image.height;
        png_image_free(&image);
    } else if (JDIMENSION w = 0, h = 0; isJPEG(bytes) && readJPEGSize(bytes, w, h)) {
        width = w;
        height = h;
    }
    if (width <= 0 || height <= 0 || width * height > maxPixels) return std::nullopt;
    return Size{double(width), double(height)};
}

// Reads at most headerBytes; gcount trims the vector to a shorter file's real length. A header
// lying beyond that limit is not seen.
std::optional<Size> Picture::pixelSizeOfFile(const std::string& path) {
    // Headers come first: a file of megabytes is not read whole for them.
    constexpr std::size_t headerBytes = 256 * 1024;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<std::uint8_t> bytes(headerBytes);
    in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size()));
    bytes.resize(std::size_t(in.gcount()));
    return pixelSizeOf(bytes);
}

// The inner block ends the Painter's life before the canvas is snapshotted.
PictureRef Picture::draw(Size points, double scale, const std::function<void(Painter&)>& paint) {
    Canvas canvas(points, scale);
    {
        Painter painter(canvas);
        paint(painter);
    }
    return canvas.snapshot();
}

// Copies the pixels into a surface the picture owns, so later changes to source do not reach it.
// Rows copy w * 4 bytes because the two strides may differ; RGB24's unused fourth byte is set
// opaque, and only ARGB32 counts as having alpha.
PictureRef Picture::fromSurface(cairo_surface_t* source, double scale) {
    if (!source || cairo_surface_get_type(source) != CAIRO_SURFACE_TYPE_IMAGE) return nullptr;
    cairo_format_t format = cairo_image_surface_get_format(source);
    if (format != CAIRO_FORMAT_ARGB32 && format != CAIRO_FORMAT_RGB24) return nullptr;
    int w = cairo_image_surface_get_width(source), h = cairo_image_surface_get_height(source);
    if (w <= 0 || h <= 0) return nullptr;
    cairo_surface_t* s = newSurface(w, h);
    if (!s) return nullptr;
    cairo_surface_flush(source);
    const unsigned char* src = cairo_image_surface_get_data(source);
    int srcStride = cairo_image_surface_get_stride(source);
    unsigned char* dst = cairo_image_surface_get_data(s);
    int dstStride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < h; ++y) {
        std::memcpy(dst + y * dstStride, src + y * srcStride, std::size_t(w) * 4);
        if (format == CAIRO_FORMAT_RGB24)
            for (int x = 0; x < w; ++x) dst[y * dstStride + 4 * x + 3] = 0xff;
    }
    cairo_surface_mark_dirty(s);
    return std::make_shared<Picture>(Private{}, s, scale, format == CAIRO_FORMAT_ARGB32);
}

// Points are pixels over scale: 200 by 100 pixels at scale 2 give 100 by 50, and a left
// orientation gives 50 by 100.
Size Picture::size() const {
    Size s{pixelWidth_ / scale_, pixelHeight_ / scale_};
    if (isTurned(orientation_)) std::swap(s.width, s.height);
    return s;
}

// The added cairo reference is the one the copy's destructor releases; renditions start empty
// rather than shared.
std::shared_ptr<Picture> Picture::copyWithSameSurface() const {
    auto copy = std::make_shared<Picture>(Private{}, cairo_surface_reference(surface_), scale_, hasAlpha_);
    copy->orientation_ = orientation_;
    copy->capInsets_ = capInsets_;
    copy->renderingMode_ = renderingMode_;
    return copy;
}

PictureRef Picture::withCapInsets(const EdgeInsets& insets) const {
    auto copy = copyWithSameSurface();
    copy->capInsets_ = insets;
    return copy;
}

// Caps are clamped to the picture's size, and the far insets leave one point between them. For 30
// by 20 with caps 10 and 5, the insets are top 5, left 10, bottom 20 - 5 - 1 = 14 and right 30 -
// 10 - 1 = 19.
PictureRef Picture::withStretchCaps(double leftCap, double topCap) const {
    Size s = size();
    leftCap = std::clamp(leftCap, 0.0, s.width);
    topCap = std::clamp(topCap, 0.0, s.height);
    return withCapInsets({topCap, leftCap, std::max(0.0, s.height - topCap - 1), std::max(0.0, s.width - leftCap - 1)});
}

PictureRef Picture::withRenderingMode(RenderingMode mode) const {
    auto copy = copyWithSameSurface();
    copy->renderingMode_ = mode;
    return copy;
}

PictureRef Picture::withOrientation(Orientation orientation) const {
    auto copy = copyWithSameSurface();
    copy->orientation_ = orientation;
    return copy;
}

PictureRef Picture::withScale(double scale) const {
    auto copy = copyWithSameSurface();
    copy->scale_ = scale > 0 ? scale : 1.0;
    return copy;
}

// Allocates the oriented pixel size: turned orientations swap width and height.
PictureRef Picture::upright() const {
    if (orientation_ == Orientation::up) return copyWithSameSurface();
    bool turned = isTurned(orientation_);
    int w = turned ? pixelHeight_ : pixelWidth_;
    int h = turned ? pixelWidth_ : pixelHeight_;
    cairo_surface_t* s = newSurface(w, h);
    if (!s) return nullptr;
    cairo_t* cr = cairo_create(s);
    // SOURCE makes drawn pixels replace the surface's rather than blend with them.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    Painter painter(cr);
    // The Painter holds its own reference to the context, so dropping this one leaves it drawing.
    cairo_destroy(cr);
    // Drawn pixel for pixel: a picture of the stored size at scale 1 with this orientation.
    auto unscaled = withScale(1.0);
    painter.drawPicture(*unscaled, Rect{0, 0, double(w), double(h)});
    cairo_surface_flush(s);
    // Keeps scale, cap insets and rendering mode; the orientation is not carried over, since the
    // pixels now hold it.
    auto result = std::make_shared<Picture>(Private{}, s, scale_, hasAlpha_);
    result->capInsets_ = capInsets_;
    result->renderingMode_ = renderingMode_;
    return result;
}

// Unpremultiplies into a tightly packed RGBA buffer (width * 4 bytes per row), which the row
// stride of 0 passed to libpng describes.
std::vector<std::uint8_t> Picture::encodePNG() const {
    std::vector<std::uint8_t> rgba(std::size_t(pixelWidth_) * pixelHeight_ * 4);
    cairo_surface_flush(surface_);
    const unsigned char* data = cairo_image_surface_get_data(surface_);
    int stride = cairo_image_surface_get_stride(surface_);
    for (int y = 0; y < pixelHeight_; ++y)
        unpremultiply(data + y * stride, rgba.data() + std::size_t(y) * pixelWidth_ * 4, pixelWidth_);

    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(pixelWidth_);
    image.height = png_uint_32(pixelHeight_);
    image.format = hasAlpha_ ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
    if (!hasAlpha_) {
        // Pack to RGB in place: opaque pictures need no alpha channel in the file.
        for (std::size_t i = 0, j = 0; i < rgba.size(); i += 4, j += 3) {
            rgba[j] = rgba[i];
            rgba[j + 1] = rgba[i + 1];
            rgba[j + 2] = rgba[i + 2];
        }
    }
    // The first call with a null buffer only reports the size needed; the second writes. Failure
    // of either gives an empty vector.
    png_alloc_size_t size = 0;
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr)) return {};
    std::vector<std::uint8_t> out(size);
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, rgba.data(), 0, nullptr)) return {};
    out.resize(size);
    return out;
}

std::vector<std::uint8_t> Picture::encodeJPEG(double quality) const {
    // Maps 0 to 1 onto libjpeg's 1 to 100: 0.85 gives 85, and 0 gives 0, raised to 1.
    int q = int(std::lround(std::clamp(quality, 0.0, 1.0) * 100));
    q = std::clamp(q, 1, 100);
    cairo_surface_flush(surface_);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    bool ok = encodeJPEGInto(surface_, q, &buffer, &size);
    std::vector<std::uint8_t> out;
    if (ok && buffer) out.assign(buffer, buffer + size);
    // The buffer came from libjpeg's memory destination, which allocates with malloc, so it is
    // freed with free even after a failed encode.
    std::free(buffer);
    return out;
}

// Coordinates outside the picture give clear; the result is unpremultiplied, each component in 0
// to 1.
Color Picture::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= pixelWidth_ || y >= pixelHeight_) return Color::clear();
    cairo_surface_flush(surface_);
    const unsigned char* p = cairo_image_surface_get_data(surface_) + y * cairo_image_surface_get_stride(surface_) + 4 * x;
    std::uint8_t rgba[4];
    unpremultiply(p, rgba, 1);
    return {rgba[0] / 255.0, rgba[1] / 255.0, rgba[2] / 255.0, rgba[3] / 255.0};
}

}  // namespace gfx
