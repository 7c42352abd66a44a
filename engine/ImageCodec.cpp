/*
 * Turns PNG and JPEG bytes into tightly packed RGBA pixels and back. Decoding picks a library by
 * the leading bytes, checks the size from the header against the pixel limit before allocating
 * pixel memory, then reads the rows. The PNG side checks return values; the JPEG side leaves
 * libjpeg by a long jump, so its calls sit in raw helpers that report through out-parameters and a
 * message buffer. The wrappers around them do the logging and move malloc memory into vectors.
 * Nothing is shared between calls.
 */
#include "engine/ImageCodec.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <string>

#include <jpeglib.h>
#include <png.h>

#include "engine/Log.h"

namespace engine {
namespace {

bool IsPng(std::span<const std::uint8_t> b) {
    static const std::uint8_t sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // The length test comes first, so memcmp does not read past a shorter input.
    return b.size() >= 8 && std::memcmp(b.data(), sig, 8) == 0;
}

bool IsJpeg(std::span<const std::uint8_t> b) { return b.size() >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF; }

// Called between reading the header and allocating pixels, so a small file that claims huge
// dimensions costs no pixel memory.
bool SizeAllowed(std::size_t w, std::size_t h, std::size_t maxPixels) {
    if (w == 0 || h == 0) {
        Logger::LogError("ImageCodec: picture has no pixels");
        return false;
    }
    // Each side is tested alone first to keep the product small: under the default limit of
    // 16777216 both sides are at most 2^24, so w * h stays within 2^48. 4096x4096 passes exactly;
    // 4097x4096 gives 16781312 and is refused.
    if (w > maxPixels || h > maxPixels || w * h > maxPixels) {
        Logger::LogError("ImageCodec: picture of " + std::to_string(w) + "x" + std::to_string(h) +
                         " is over the limit of " + std::to_string(maxPixels) + " pixels");
        return false;
    }
    return true;
}

std::optional<Picture> DecodePng(std::span<const std::uint8_t> bytes, std::size_t maxPixels) {
    png_image image;
    // The simplified libpng API expects a zeroed struct with the version set before the first
    // call.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        Logger::LogError(std::string("ImageCodec: bad PNG: ") + image.message);
        png_image_free(&image);
        return std::nullopt;
    }
    if (!SizeAllowed(image.width, image.height, maxPixels)) {
        png_image_free(&image);
        return std::nullopt;
    }
    // Begin-read left the file's own format here. Overwriting it makes libpng convert on reading,
    // and it must happen before PNG_IMAGE_SIZE, which depends on it: 3x2 pixels in RGBA need 24
    // bytes.
    image.format = PNG_FORMAT_RGBA;
    Picture pic;
    pic.width = static_cast<int>(image.width);
    pic.height = static_cast<int>(image.height);
    pic.rgba.resize(PNG_IMAGE_SIZE(image));
    // The row stride of 0 means rows without padding, from the top, as Picture stores them.
    if (!png_image_finish_read(&image, nullptr, pic.rgba.data(), 0, nullptr)) {
        Logger::LogError(std::string("ImageCodec: bad PNG: ") + image.message);
        png_image_free(&image);
        return std::nullopt;
    }
    png_image_free(&image);
    return pic;
}

// mgr must stay the first member: libjpeg only holds a pointer to it, and JpegFail casts that
// pointer back to the whole struct to reach jump and message.
struct JpegError {
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

// libjpeg requires that its error handler does not return. The text is formatted before the jump,
// while the error details are still at hand, and the setjmp branch of the raw helper copies it
// out.
void JpegFail(j_common_ptr cinfo) {
    auto* err = reinterpret_cast<JpegError*>(cinfo->err);
    cinfo->err->format_message(cinfo, err->message);
    std::longjmp(err->jump, 1);
}

// Warnings (premature end, corrupt data) mean the picture is damaged: fail as well.
void JpegMessage(j_common_ptr cinfo, int level) {
    // Negative levels are warnings; trace messages have levels from 0 up and are dropped.
    if (level < 0) JpegFail(cinfo);
}

// Runs in a frame without C++ objects, so the long jump skips no destructor.
bool DecodeJpegRaw(const std::uint8_t* data, std::size_t size, std::size_t maxPixels, std::uint8_t** out,
                   int* width, int* height, char* message) {
    jpeg_decompress_struct cinfo;
    JpegError err;
    // The pointer itself is volatile because it changes after setjmp; otherwise its value after
    // the long jump would be indeterminate. While it is still null, the free in the error branch
    // does nothing.
    std::uint8_t* volatile buffer = nullptr;
    // jpeg_std_error fills in the default handlers, so the replacements must be set after it.
    cinfo.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = JpegFail;
    err.mgr.emit_message = JpegMessage;
    err.message[0] = 0;
    if (setjmp(err.jump)) {
        std::snprintf(message, JMSG_LENGTH_MAX, "%s", err.message);
        jpeg_destroy_decompress(&cinfo);
        std::free(buffer);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
    jpeg_read_header(&cinfo, TRUE);
    std::size_t w = cinfo.image_width, h = cinfo.image_height;
    if (w == 0 || h == 0 || w > maxPixels || h > maxPixels || w * h > maxPixels) {
        // The size: prefix tells DecodeJpeg that the picture was refused for its dimensions rather
        // than for its data.
        std::snprintf(message, JMSG_LENGTH_MAX, "size:%zux%zu", w, h);
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    // Set after the header is read, which picks a default output space, and before decompression
    // starts. This libjpeg-turbo format delivers four bytes per pixel with opaque alpha.
    cinfo.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&cinfo);
    buffer = static_cast<std::uint8_t*>(std::malloc(w * h * 4));
    if (!buffer) {
        std::snprintf(message, JMSG_LENGTH_MAX, "out of memory");
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    while (cinfo.output_scanline < cinfo.output_height) {
        // No scaling is requested, so output rows are w pixels wide. At a width of 3, row 2 starts
        // at byte 24.
        JSAMPROW row = buffer + static_cast<std::size_t>(cinfo.output_scanline) * w * 4;
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    // The results are handed over only after the last library calls, so a jump out of these still
    // finds the buffer owned here and frees it once.
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    *out = buffer;
    *width = static_cast<int>(w);
    *height = static_cast<int>(h);
    return true;
}

std::optional<Picture> DecodeJpeg(std::span<const std::uint8_t> bytes, std::size_t maxPixels) {
    std::uint8_t* raw = nullptr;
    int w = 0, h = 0;
    char message[JMSG_LENGTH_MAX] = {0};
    if (!DecodeJpegRaw(bytes.data(), bytes.size(), maxPixels, &raw, &w, &h, message)) {
        std::string m = message;
        // A message of size:5000x4000 is logged as 5000x4000, being 20000000 pixels against a
        // default limit of 16777216.
        if (m.rfind("size:", 0) == 0) {
            Logger::LogError("ImageCodec: JPEG picture of " + m.substr(5) + " is over the limit of " +
                             std::to_string(maxPixels) + " pixels");
        } else {
            Logger::LogError("ImageCodec: bad JPEG: " + m);
        }
        return std::nullopt;
    }
    Picture pic;
    pic.width = w;
    pic.height = h;
    // Copies the malloc buffer into the vector, after which the raw one is released with free, not
    // delete.
    pic.rgba.assign(raw, raw + static_cast<std::size_t>(w) * h * 4);
    std::free(raw);
    return pic;
}

// The encoders address rows from width and height alone, so the byte count must match exactly: 2x2
// needs 16 bytes. Signs are tested before the casts, which would turn a negative side into a huge
// number.
bool ValidPicture(const Picture& p) {
    return p.width > 0 && p.height > 0 &&
           p.rgba.size() == static_cast<std::size_t>(p.width) * static_cast<std::size_t>(p.height) * 4;
}

// The caller checks the picture and clamps quality beforehand. Unlike decoding, only errors abort
// here; warnings keep the library's default handling.
bool EncodeJpegRaw(const std::uint8_t* rgba, int width, int height, int quality, unsigned char** out,
                   unsigned long* outSize, char* message) {
    jpeg_compress_struct cinfo;
    JpegError err;
    cinfo.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = JpegFail;
    err.message[0] = 0;
    if (setjmp(err.jump)) {
        std::snprintf(message, JMSG_LENGTH_MAX, "%s", err.message);
        jpeg_destroy_compress(&cinfo);
        return false;
    }
    jpeg_create_compress(&cinfo);
    jpeg_mem_dest(&cinfo, out, outSize);
    cinfo.image_width = static_cast<JDIMENSION>(width);
    cinfo.image_height = static_cast<JDIMENSION>(height);
    cinfo.input_components = 4;
    cinfo.in_color_space = JCS_EXT_RGBA;
    // The defaults are derived from in_color_space, so that is set first; the quality comes after,
    // since the defaults would overwrite it.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        // libjpeg's row type is not const, but compression only reads the row.
        JSAMPROW row = const_cast<std::uint8_t*>(rgba) + static_cast<std::size_t>(cinfo.next_scanline) * width * 4;
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return true;
}

} // namespace

// The content alone decides the format. Empty input fails both signature tests and is logged as 0
// bytes.
std::optional<Picture> ImageCodec::Decode(std::span<const std::uint8_t> bytes, std::size_t maxPixels) {
    if (IsPng(bytes)) return DecodePng(bytes, maxPixels);
    if (IsJpeg(bytes)) return DecodeJpeg(bytes, maxPixels);
    Logger::LogError("ImageCodec: neither PNG nor JPEG (" + std::to_string(bytes.size()) + " bytes)");
    return std::nullopt;
}

std::vector<std::uint8_t> ImageCodec::EncodePNG(const Picture& picture) {
    if (!ValidPicture(picture)) {
        Logger::LogError("ImageCodec: cannot encode a picture without pixels");
        return {};
    }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(picture.width);
    image.height = static_cast<png_uint_32>(picture.height);
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // With a null buffer libpng only works out the size needed; the second call does the writing.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, picture.rgba.data(), 0, nullptr)) {
        Logger::LogError(std::string("ImageCodec: PNG encoding failed: ") + image.message);
        return {};
    }
    std::vector<std::uint8_t> out(size);
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, picture.rgba.data(), 0, nullptr)) {
        Logger::LogError(std::string("ImageCodec: PNG encoding failed: ") + image.message);
        return {};
    }
    // The second call sets size to the bytes it wrote, and the vector follows it.
    out.resize(size);
    return out;
}

std::vector<std::uint8_t> ImageCodec::EncodeJPG(const Picture& picture, int quality) {
    if (!ValidPicture(picture)) {
        Logger::LogError("ImageCodec: cannot encode a picture without pixels");
        return {};
    }
    // Out-of-range quality is clamped, not refused: 0 becomes 1 and 250 becomes 100.
    if (quality < 1) quality = 1;
    if (quality > 100) quality = 100;
    // Null and zero tell jpeg_mem_dest to allocate the output itself with malloc, which is why it
    // is released with free.
    unsigned char* raw = nullptr;
    unsigned long size = 0;
    char message[JMSG_LENGTH_MAX] = {0};
    if (!EncodeJpegRaw(picture.rgba.data(), picture.width, picture.height, quality, &raw, &size, message)) {
        std::free(raw);
        Logger::LogError(std::string("ImageCodec: JPEG encoding failed: ") + message);
        return {};
    }
    std::vector<std::uint8_t> out(raw, raw + size);
    std::free(raw);
    return out;
}

} // namespace engine
