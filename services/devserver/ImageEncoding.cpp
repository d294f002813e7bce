/*
 * Encodes a cairo image surface as PNG or JPEG file bytes held in a std::string. PNG goes through
 * cairo's stream writer, which appends each chunk to the string. JPEG goes through libjpeg writing
 * into a memory buffer. libjpeg's error exit is replaced by a longjmp back into compress, so a
 * failure returns false instead of ending the process. Both public functions turn a failure into
 * std::runtime_error.
 */
#include "services/devserver/ImageEncoding.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include <jpeglib.h>

namespace lumora::devserver {

namespace {

// cairo's write callback: the closure is the string being built, and chunks arrive in file order.
cairo_status_t appendTo(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

// libjpeg's own error exit ends the process; this one jumps back to the encoder instead.
struct JpegErrors {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

// info->err points at errors.manager, the first member of JpegErrors, so the cast recovers the
// enclosing struct and its jump buffer.
[[noreturn]] void leaveEncoder(j_common_ptr info) {
    std::longjmp(reinterpret_cast<JpegErrors*>(info->err)->jump, 1);
}

// Returns false when libjpeg failed. Nothing here has a destructor, so the jump skips none.
bool compress(cairo_surface_t* surface, int quality, unsigned char** buffer, unsigned long* size) {
    jpeg_compress_struct info{};
    JpegErrors errors{};
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = leaveEncoder;
    // setjmp returns zero when first called; it returns nonzero only after leaveEncoder jumps
    // back, and then the compressor is torn down.
    if (setjmp(errors.jump)) {
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    // jpeg_mem_dest allocates the output buffer itself and sets *size; the caller must free it.
    jpeg_mem_dest(&info, buffer, size);
    info.image_width = static_cast<JDIMENSION>(cairo_image_surface_get_width(surface));
    info.image_height = static_cast<JDIMENSION>(cairo_image_surface_get_height(surface));
    // Cairo keeps a pixel as one native-endian 32-bit word: B, G, R, X in memory here.
    info.input_components = 4;
    info.in_color_space = JCS_EXT_BGRX;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    unsigned char* const pixels = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    while (info.next_scanline < info.image_height) {
        // Each row starts stride bytes after the one before; stride can be more than width times 4
        // because cairo may pad rows.
        JSAMPROW row = pixels + static_cast<std::ptrdiff_t>(info.next_scanline) * stride;
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

}  // namespace

std::string encodePng(cairo_surface_t* surface) {
    std::string bytes;
    if (cairo_surface_write_to_png_stream(surface, appendTo, &bytes) != CAIRO_STATUS_SUCCESS) {
        throw std::runtime_error("the image could not be encoded as PNG");
    }
    return bytes;
}

std::string encodeJpeg(cairo_surface_t* surface, int quality) {
    static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "cairo's pixels are read as BGRX");
    // Flushes so that any pending drawing is in the pixel memory before libjpeg reads it directly.
    cairo_surface_flush(surface);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    const bool encoded = compress(surface, quality, &buffer, &size);
    // The buffer is freed on both paths; if compress failed before anything was allocated, buffer
    // is still nullptr and free does nothing.
    std::string bytes = encoded ? std::string(reinterpret_cast<const char*>(buffer), size) : "";
    std::free(buffer);
    if (!encoded) {
        throw std::runtime_error("the image could not be encoded as JPEG");
    }
    return bytes;
}

}  // namespace lumora::devserver
