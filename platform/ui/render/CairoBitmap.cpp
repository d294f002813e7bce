/*
 * Converts between CGBitmap pixel buffers and cairo image surfaces, and reads and writes PNG
 * images through cairo. surfaceOver wraps a bitmap's own memory without copying; surfaceSharing
 * also ties the bitmap's lifetime to the surface, and bitmapOf copies back out. PNG data is read
 * through a stream callback over a byte view. Writing encodes with pngData first and hands the
 * bytes to AtomicFile. Failures are logged and come back as null, nullopt or false.
 */
#include "platform/ui/render/CairoBitmap.h"

#include <cstdint>
#include <cstring>

#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/Log.h"

namespace {

// Only the address of this key matters: it marks the user data slot that holds the bitmap's owner.
const cairo_user_data_key_t kBitmapKey{};

// The returned pointer destroys its reference when the last copy goes, so cairo frees the surface
// then.
SharedCairoSurface share(cairo_surface_t* surface) {
    return SharedCairoSurface(surface, cairo_surface_destroy);
}

struct PNGReader {
    std::string_view data;
    std::size_t offset = 0;
};

cairo_status_t readPNG(void* closure, unsigned char* buffer, unsigned int length) {
    auto* reader = static_cast<PNGReader*>(closure);
    // The offset only moves by lengths already checked against the bytes left, so this subtraction
    // never wraps. Truncated data therefore ends in a read error rather than a read past the end.
    if (reader->data.size() - reader->offset < length) {
        return CAIRO_STATUS_READ_ERROR;
    }
    std::memcpy(buffer, reader->data.data() + reader->offset, length);
    reader->offset += length;
    return CAIRO_STATUS_SUCCESS;
}

}  // namespace

namespace CairoBitmap {

CairoSurfacePtr surfaceOver(CGBitmap& bitmap) {
    // Rows are packed, so the stride is four bytes per pixel: a 3-pixel-wide bitmap has 12-byte
    // rows.
    return CairoSurfacePtr(cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(bitmap.pixels.data()), CAIRO_FORMAT_ARGB32, bitmap.width,
        bitmap.height, bitmap.width * 4));
}

// Cairo only reads a surface used as a source or written out, so the pixels of a const bitmap
// are never changed through it.
CairoSurfacePtr surfaceOver(const CGBitmap& bitmap) {
    return surfaceOver(const_cast<CGBitmap&>(bitmap));
}

SharedCairoSurface surfaceSharing(std::shared_ptr<const CGBitmap> bitmap) {
    // The surface leaves its unique owner here. The bitmap's shared pointer is kept on the heap as
    // the surface's user data, and the destroy callback deletes it when cairo destroys the
    // surface, releasing the bitmap then.
    cairo_surface_t* surface = surfaceOver(*bitmap).release();
    auto* kept = new std::shared_ptr<const CGBitmap>(std::move(bitmap));
    cairo_surface_set_user_data(surface, &kBitmapKey, kept, [](void* data) {
        delete static_cast<std::shared_ptr<const CGBitmap>*>(data);
    });
    return share(surface);
}

CGBitmap bitmapOf(cairo_surface_t* surface) {
    // Flushing makes any drawing cairo still holds land in the memory read below.
    cairo_surface_flush(surface);
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    CGBitmap bitmap(width, height);
    // Other formats are painted onto a fresh ARGB32 surface and copied from that; the recursion
    // stops there because the converted surface is ARGB32.
    if (cairo_image_surface_get_format(surface) != CAIRO_FORMAT_ARGB32) {
        CairoSurfacePtr converted(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
        CairoPtr painter(cairo_create(converted.get()));
        cairo_set_source_surface(painter.get(), surface, 0, 0);
        cairo_paint(painter.get());
        return bitmapOf(converted.get());
    }
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    // Copied row by row because cairo's stride may be longer than width * 4; the bitmap's rows are
    // packed.
    for (int y = 0; y < height; ++y) {
        std::memcpy(bitmap.pixels.data() + static_cast<std::size_t>(y) * width, data + y * stride,
                    static_cast<std::size_t>(width) * 4);
    }
    return bitmap;
}

bool isOpaque(cairo_surface_t* surface) {
    if (cairo_image_surface_get_format(surface) == CAIRO_FORMAT_RGB24) {
        return true;
    }
    if (cairo_image_surface_get_format(surface) != CAIRO_FORMAT_ARGB32) {
        return false;
    }
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    for (int y = 0; y < height; ++y) {
        // In ARGB32 each pixel is a native 32-bit word with alpha in the top byte, so any top byte
        // short of 0xFF stops the scan at once.
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
        for (int x = 0; x < width; ++x) {
            if ((row[x] >> 24) != 0xFF) {
                return false;
            }
        }
    }
    return true;
}

SharedCairoSurface surfaceFromPNGFile(const std::filesystem::path& path) {
    auto surface = share(cairo_image_surface_create_from_png(path.c_str()));
    // Cairo returns an error surface rather than null on failure, so only its status tells whether
    // the file was read.
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) {
        LOG_ERROR("Cannot read the PNG image {}: {}", path.string(),
                  cairo_status_to_string(cairo_surface_status(surface.get())));
        return nullptr;
    }
    return surface;
}

std::optional<CGBitmap> bitmapFromPNGData(std::string_view data) {
    PNGReader reader{data};
    // The reader lives on this stack frame; cairo uses it only inside this call.
    CairoSurfacePtr surface(cairo_image_surface_create_from_png_stream(readPNG, &reader));
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) {
        LOG_ERROR("Cannot read PNG data of {} bytes: {}", data.size(),
                  cairo_status_to_string(cairo_surface_status(surface.get())));
        return std::nullopt;
    }
    return bitmapOf(surface.get());
}

// Written to a new temporary beside `path` and renamed over it, so a link planted at `path`
// (a screenshot's name in a shared folder) is replaced rather than followed.
bool writePNG(const CGBitmap& bitmap, const std::filesystem::path& path) {
    const auto data = pngData(bitmap);
    if (!data) {
        LOG_ERROR("Cannot write the PNG image {}", path.string());
        return false;
    }
    if (!AtomicFile::write(path, *data)) {
        LOG_ERROR("Cannot write the PNG image {}", path.string());
        return false;
    }
    return true;
}

std::optional<std::string> pngData(const CGBitmap& bitmap) {
    // Refused here, before cairo is asked to encode an image with no pixels.
    if (bitmap.width == 0 || bitmap.height == 0) {
        LOG_ERROR("Cannot encode an empty image as PNG");
        return std::nullopt;
    }
    std::string data;
    const auto surface = surfaceOver(bitmap);
    const cairo_status_t status = cairo_surface_write_to_png_stream(
        surface.get(),
        [](void* closure, const unsigned char* bytes, unsigned int length) {
            // Cairo hands the encoded bytes over in chunks, each appended to the string passed as
            // the closure.
            static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(bytes),
                                                       length);
            return CAIRO_STATUS_SUCCESS;
        },
        &data);
    if (status != CAIRO_STATUS_SUCCESS) {
        LOG_ERROR("Cannot encode a PNG image: {}", cairo_status_to_string(status));
        return std::nullopt;
    }
    return data;
}

}  // namespace CairoBitmap
