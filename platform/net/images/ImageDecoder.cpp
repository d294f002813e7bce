/*
 * Decodes image bytes by their leading signature: PNG goes through cairo once its header size
 * passes, JPEG through libjpeg into a CGBitmap, and anything else fails. Sizes are checked against
 * kMaximumPixels before any pixel memory is taken. Each failure becomes an
 * NSURLErrorCannotDecodeContentData error carrying a reason. libjpeg reports fatal errors through
 * a callback that jumps back into decodeJPEG, and warnings through one that only flags data cut
 * short.
 */
#include "platform/net/images/ImageDecoder.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include <jpeglib.h>
// After jpeglib.h, which it needs.
#include <jerror.h>

#include <fmt/format.h>

#include "platform/net/NSURLError.h"
#include "platform/ui/render/CairoBitmap.h"

namespace {

constexpr unsigned char kPNGSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
constexpr unsigned char kJPEGSignature[] = {0xFF, 0xD8, 0xFF};

template <std::size_t N>
bool startsWith(std::string_view data, const unsigned char (&signature)[N]) {
    // Checks the length first, so input shorter than the signature is never read past its end.
    return data.size() >= N && std::memcmp(data.data(), signature, N) == 0;
}

NSError decodingError(const std::string& reason) {
    return NSError::errorWithDomain(
        NSURLErrorDomain, NSURLErrorCannotDecodeContentData,
        {{NSError::NSLocalizedDescriptionKey, "The image could not be decoded: " + reason}});
}

bool tooLarge(long width, long height) {
    // A zero or negative side is refused as well. 8192 x 8192 passes; 8193 x 8192 does not.
    return width <= 0 || height <= 0 || width * height > ImageDecoder::kMaximumPixels;
}

// manager comes first so the jpeg_error_mgr pointer libjpeg hands to the callbacks can be cast
// back to the whole struct; message has room for the decoder's text plus the prefix.
struct JPEGErrors {
    jpeg_error_mgr manager;
    std::jmp_buf failed;
    bool cutShort;
    char message[JMSG_LENGTH_MAX + 64];
};

// Installed as error_exit, which libjpeg expects never to return: it keeps the reason and jumps to
// the setjmp in decodeJPEG.
[[noreturn]] void failJPEG(j_common_ptr info) {
    auto* errors = reinterpret_cast<JPEGErrors*>(info->err);
    char reason[JMSG_LENGTH_MAX];
    errors->manager.format_message(info, reason);
    std::snprintf(errors->message, sizeof errors->message, "the JPEG data is damaged (%s)", reason);
    std::longjmp(errors->failed, 1);
}

// Warnings are not failures, except the one for data that ends before the image does (the
// decoder would fill the rest with grey).
void noteJPEGWarning(j_common_ptr info, int level) {
    auto* errors = reinterpret_cast<JPEGErrors*>(info->err);
    // A negative level is a warning; only the end-of-data one sets cutShort, which stops the
    // scanline loop.
    if (level < 0 && errors->manager.msg_code == JWRN_JPEG_EOF) {
        errors->cutShort = true;
    }
}

// Decodes into `bitmap`, or leaves a reason in `errors`. Only plain data lives in this frame,
// since a failure inside the decoder jumps back here past any destructor.
bool decodeJPEG(std::string_view data, CGBitmap& bitmap, JPEGErrors& errors) {
    jpeg_decompress_struct info;
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = failJPEG;
    errors.manager.emit_message = noteJPEGWarning;
    errors.cutShort = false;
    errors.message[0] = '\0';
    // Nonzero only when failJPEG jumps back here; the decompressor is then destroyed and the
    // reason is already in `errors`.
    if (setjmp(errors.failed)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(data.data()),
                 static_cast<unsigned long>(data.size()));
    // Reads only the header, so the size is known before any pixels are allocated.
    jpeg_read_header(&info, TRUE);
    // Blue, green, red, alpha bytes: the little-endian words of an opaque ARGB32 pixel.
    info.out_color_space = JCS_EXT_BGRA;
    if (tooLarge(info.image_width, info.image_height)) {
        std::snprintf(errors.message, sizeof errors.message, "%u x %u pixels is too large",
                      info.image_width, info.image_height);
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_start_decompress(&info);
    bitmap = CGBitmap(static_cast<int>(info.output_width), static_cast<int>(info.output_height));
    // One row at a time, straight into the bitmap at scanline times width elements, e.g. row 3 of
    // a 640-wide image starts 1920 in.
    while (info.output_scanline < info.output_height && !errors.cutShort) {
        JSAMPROW row = reinterpret_cast<JSAMPROW>(bitmap.pixels.data() +
                                                  std::size_t{info.output_scanline} * bitmap.width);
        jpeg_read_scanlines(&info, &row, 1);
    }
    if (errors.cutShort) {
        std::snprintf(errors.message, sizeof errors.message, "the JPEG data ends too soon");
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

// The PNG's size from its header chunk, read before cairo allocates for it.
std::optional<std::pair<long, long>> pngSize(std::string_view data) {
    // The first chunk must be IHDR: its type sits at offset 12, width at 16 and height at 20, so
    // at least 24 bytes are needed.
    if (data.size() < 24 || std::memcmp(data.data() + 12, "IHDR", 4) != 0) {
        return std::nullopt;
    }
    // Four bytes, most significant first: 00 00 02 80 reads as 640.
    const auto bigEndian = [&](std::size_t at) {
        long value = 0;
        for (std::size_t index = 0; index < 4; ++index) {
            value = value << 8 | static_cast<unsigned char>(data[at + index]);
        }
        return value;
    };
    return std::pair{bigEndian(16), bigEndian(20)};
}

}  // namespace

namespace ImageDecoder {

std::variant<std::shared_ptr<UIImage>, NSError> imageWithData(std::string_view data,
                                                              CGFloat scale) {
    if (startsWith(data, kPNGSignature)) {
        const auto size = pngSize(data);
        if (!size) {
            return decodingError("the PNG data has no header");
        }
        if (tooLarge(size->first, size->second)) {
            return decodingError(
                fmt::format("{} x {} pixels is too large", size->first, size->second));
        }
        // Reached only with a size inside the limit; a failed cairo decode still reports damage.
        auto bitmap = CairoBitmap::bitmapFromPNGData(data);
        if (!bitmap) {
            return decodingError("the PNG data is damaged");
        }
        return UIImage::imageWithBitmap(std::move(*bitmap), scale);
    }
    if (startsWith(data, kJPEGSignature)) {
        CGBitmap bitmap;
        JPEGErrors errors;
        if (!decodeJPEG(data, bitmap, errors)) {
            return decodingError(errors.message);
        }
        return UIImage::imageWithBitmap(std::move(bitmap), scale);
    }
    // The byte count in the reason helps tell an empty or error body from a wrong format.
    return decodingError(fmt::format("{} bytes that are neither PNG nor JPEG", data.size()));
}

}  // namespace ImageDecoder
