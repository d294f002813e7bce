/*
 * Drives the dev server's image routes over HTTPS. Each test requests an image at a given width
 * and height, decodes the returned JPEG or PNG into Cairo ARGB32 words, and checks its size,
 * headers, colours or transparency. decode picks the decoder by the reply's content-type and
 * yields an empty image for any other type, so a wrong type shows up as width 0. The fixture's
 * render count, together with the server's cache size and per-path request count, lets a test tell
 * a fresh render from a cached answer.
 */
#include <algorithm>
#include <csetjmp>
#include <cstdint>
#include <set>
#include <thread>
#include <vector>

#include <cairo.h>
#include <fmt/format.h>
#include <jpeglib.h>

#include "services/devserver/ImageRoutes.h"
#include "tests/services/devserver/RunningDevServer.h"

using testing::Eq;
using testing::Gt;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Optional;
using testing::StartsWith;

namespace {

using namespace lumora::devserver;

struct DecodedImage {
    int width = 0;
    int height = 0;
    // Cairo's ARGB32 words, premultiplied; opaque for a JPEG.
    std::vector<std::uint32_t> pixels{};

    // The alpha channel is the top byte of each ARGB32 word.
    std::uint8_t alpha(std::size_t index) const { return pixels[index] >> 24; }
};

struct JpegFailure {
    // manager must stay the first member: the error handler casts the jpeg_error_mgr pointer it
    // receives back to the whole JpegFailure.
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

// Fills `image`, or leaves it empty when libjpeg fails. Nothing local changes after setjmp: a
// failure jumps back with locals in registers lost (g++'s -Wclobbered at -O2).
void decodeJpegInto(const std::string& bytes, jpeg_decompress_struct& info, JpegFailure& failure,
                    DecodedImage& image) {
    info.err = jpeg_std_error(&failure.manager);
    // The lambda captures nothing, so it converts to the plain function pointer libjpeg expects.
    // libjpeg calls it instead of exiting the process.
    failure.manager.error_exit = [](j_common_ptr common) {
        std::longjmp(reinterpret_cast<JpegFailure*>(common->err)->jump, 1);
    };
    // setjmp returns 0 on the first pass and 1 when error_exit jumps back. The failure path frees
    // libjpeg's state and empties the image.
    if (setjmp(failure.jump)) {
        jpeg_destroy_decompress(&info);
        image = {};
        return;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    jpeg_read_header(&info, TRUE);
    // This asks for 4 bytes per pixel in B, G, R, A order, with alpha filled as opaque. On a
    // little-endian machine that is the same memory layout as one ARGB32 word, so each pixel fills
    // one uint32_t.
    info.out_color_space = JCS_EXT_BGRA;
    jpeg_start_decompress(&info);
    image.width = static_cast<int>(info.output_width);
    image.height = static_cast<int>(info.output_height);
    image.pixels.resize(static_cast<std::size_t>(image.width) * image.height);
    while (info.output_scanline < info.output_height) {
        // Each scanline is written straight into the pixel vector at row output_scanline,
        // output_width words per row. For example, at width 480, row 2 starts at word 960.
        auto* row = reinterpret_cast<JSAMPLE*>(image.pixels.data() +
                                               info.output_scanline * info.output_width);
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
}

DecodedImage decodeJpeg(const std::string& bytes) {
    DecodedImage image;
    // The libjpeg state and the jump buffer live in this frame, so decodeJpegInto has nothing of
    // its own to lose across the longjmp.
    jpeg_decompress_struct info{};
    JpegFailure failure{};
    decodeJpegInto(bytes, info, failure, image);
    return image;
}

DecodedImage decodePng(const std::string& bytes) {
    struct Reader {
        const std::string& bytes;
        std::size_t at = 0;
    } reader{bytes};
    auto* surface = cairo_image_surface_create_from_png_stream(
        [](void* closure, unsigned char* data, unsigned int length) {
            auto* from = static_cast<Reader*>(closure);
            // Fails the read when fewer bytes remain than Cairo asks for, so a truncated PNG gives
            // an error surface instead of a read past the end.
            if (from->bytes.size() - from->at < length) {
                return CAIRO_STATUS_READ_ERROR;
            }
            std::copy_n(from->bytes.data() + from->at, length, data);
            from->at += length;
            return CAIRO_STATUS_SUCCESS;
        },
        &reader);
    DecodedImage image;
    // On a decode failure Cairo returns an error surface rather than null, so the image stays
    // empty but the surface must still be destroyed.
    if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) {
        image.width = cairo_image_surface_get_width(surface);
        image.height = cairo_image_surface_get_height(surface);
        const auto* data = cairo_image_surface_get_data(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        // The stride can exceed width * 4, so rows are copied one at a time and any padding at
        // each row's end is skipped.
        for (int y = 0; y < image.height; ++y) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
            image.pixels.insert(image.pixels.end(), row, row + image.width);
        }
        // In RGB24 the top byte is unused, so it is forced to 0xff to make such PNGs read as fully
        // opaque.
        if (cairo_image_surface_get_format(surface) == CAIRO_FORMAT_RGB24) {
            for (auto& pixel : image.pixels) {
                pixel |= 0xff000000u;
            }
        }
    }
    cairo_surface_destroy(surface);
    return image;
}

DecodedImage decode(const HttpsReply& reply) {
    const auto type = reply.header("content-type").value_or("");
    // The match is exact, so a reply with parameters after the type, or a JSON error body, decodes
    // to width 0.
    return type == "image/jpeg"  ? decodeJpeg(reply.body)
           : type == "image/png" ? decodePng(reply.body)
                                 : DecodedImage{};
}

std::size_t distinctColours(const DecodedImage& image) {
    return std::set<std::uint32_t>(image.pixels.begin(), image.pixels.end()).size();
}

class ImageRoutesTest : public RunningDevServer {
  protected:
    std::string imageURL(std::string_view path, int width, int height) const {
        return fmt::format("https://127.0.0.1:{}{}?w={}&h={}", server->port(), path, width, height);
    }

    int renders() const { return server->images().renderCount(); }
};

TEST_F(ImageRoutesTest, DrawsEachKindOfImageAtExactlyTheAskedSize) {
    struct Case {
        const char* path;
        int width;
        int height;
        const char* contentType;
    } cases[] = {
        {"/images/shows/night-ward/tile.jpg", 480, 270, "image/jpeg"},
        {"/images/shows/night-ward/tile.jpg", 300, 450, "image/jpeg"},
        {"/images/shows/harbour-lights/dashboard-hero.jpg", 1242, 400, "image/jpeg"},
        {"/images/shows/kitchen-duel/show-hero.jpg", 2048, 660, "image/jpeg"},
        {"/images/shows/flatmates/video-tile.jpg", 320, 180, "image/jpeg"},
        {"/images/videos/hl-s01e02/tile.jpg", 641, 361, "image/jpeg"},
        {"/images/channels/vela-docs/logo.png", 240, 80, "image/png"},
        {"/images/shows/cold-ledger/tile.jpg", 16, 16, "image/jpeg"},
        {"/images/channels/vela-one/logo.png", 16, 16, "image/png"},
        {"/images/shows/deep-time/tile.jpg", 1, 1, "image/jpeg"},
    };
    for (const auto& c : cases) {
        const auto where = fmt::format("{} at {}x{}", c.path, c.width, c.height);
        const auto reply = client->get(imageURL(c.path, c.width, c.height));
        ASSERT_THAT(reply.status, Eq(200)) << where << ": " << reply.body;
        EXPECT_THAT(reply.header("content-type"), Optional(Eq(c.contentType))) << where;
        EXPECT_THAT(reply.header("cache-control"), Optional(HasSubstr("max-age="))) << where;
        EXPECT_THAT(reply.header("etag"), Optional(StartsWith("\""))) << where;
        const auto image = decode(reply);
        EXPECT_THAT(image.width, Eq(c.width)) << where;
        EXPECT_THAT(image.height, Eq(c.height)) << where;
        // A 1x1 image has only one pixel, so it cannot hold two colours.
        if (c.width > 1) {
            EXPECT_THAT(distinctColours(image), Gt(1u)) << where << " is all one colour";
        }
    }
}

TEST_F(ImageRoutesTest, ChannelLogosAreAWordmarkOnATransparentGround) {
    const auto image =
        decode(client->get(imageURL("/images/channels/vela-two/logo.png", 300, 100)));
    ASSERT_THAT(image.width, Eq(300));
    // Counts fully opaque and fully clear pixels separately, so antialiased edges with partial
    // alpha count toward neither.
    const auto opaque = std::ranges::count_if(image.pixels, [](auto p) { return p >> 24 == 255; });
    const auto clear = std::ranges::count_if(image.pixels, [](auto p) { return p >> 24 == 0; });
    EXPECT_THAT(image.alpha(0), Eq(0)) << "the corner is ground";
    EXPECT_THAT(opaque, Gt(1000)) << "the lettering";
    // More than half of the 30000 pixels, that is over 15000, must be clear ground.
    EXPECT_THAT(clear, Gt(static_cast<long>(image.pixels.size()) / 2));
}

TEST_F(ImageRoutesTest, ServesEveryImageTheContentDocumentsPointAt) {
    std::vector<std::string> documents{"shows", "live-epg"};
    const auto allShows = client->get(url("shows")).json();
    for (const auto& show : allShows["shows"]) {
        documents.push_back("show/" + show["showId"].get<std::string>());
    }
    std::set<std::string> urls;
    // collect is a std::function so the lambda can call itself on every element of arrays and
    // objects.
    const std::function<void(const nlohmann::json&)> collect = [&](const nlohmann::json& node) {
        if (node.is_string() && node.get<std::string>().find("/images/") != std::string::npos) {
            urls.insert(node.get<std::string>());
        }
        if (node.is_structured()) {
            for (const auto& child : node) {
                collect(child);
            }
        }
    };
    for (const auto& document : documents) {
        collect(client->get(url(document)).json());
    }
    ASSERT_THAT(urls.size(), Gt(100u));
    for (auto text : urls) {
        // The test relies on each collected URL carrying both percent-encoded placeholders, which
        // are replaced with a 64x36 request.
        for (const auto& [placeholder, value] :
             {std::pair{"%5Bwidth%5D", "64"}, std::pair{"%5Bheight%5D", "36"}}) {
            text.replace(text.find(placeholder), std::string_view(placeholder).size(), value);
        }
        const auto reply = client->get(text);
        EXPECT_THAT(reply.status, Eq(200)) << text << ": " << reply.body;
        EXPECT_THAT(decode(reply).width, Eq(64)) << text;
    }
}

TEST_F(ImageRoutesTest, AnswersARepeatedRequestFromItsCache) {
    const auto path = "/images/shows/wild-coasts/tile.jpg";
    const auto first = client->get(imageURL(path, 400, 225));
    ASSERT_THAT(first.status, Eq(200));
    EXPECT_THAT(renders(), Eq(1));
    // The cache holds only this one rendered image, so its byte count equals this body.
    EXPECT_THAT(server->images().cachedBytes(), Eq(first.body.size()));

    const auto second = client->get(imageURL(path, 400, 225));
    EXPECT_THAT(second.status, Eq(200));
    EXPECT_THAT(second.body, Eq(first.body));
    EXPECT_THAT(second.header("etag"), Eq(first.header("etag")));
    EXPECT_THAT(renders(), Eq(1));
    // The server counts both requests for the path even though only the first one rendered.
    EXPECT_THAT(server->requestCount(path), Eq(2));

    const auto revalidated =
        client->get(imageURL(path, 400, 225), {"If-None-Match: " + first.header("etag").value()});
    // A matching If-None-Match gets 304 with no body but the same ETag.
    EXPECT_THAT(revalidated.status, Eq(304));
    EXPECT_THAT(revalidated.body, IsEmpty());
    EXPECT_THAT(revalidated.header("etag"), Eq(first.header("etag")));

    ASSERT_THAT(client->get(imageURL(path, 400, 226)).status, Eq(200));
    // The cache is keyed by size too: 400x226 misses, so the image is rendered again.
    EXPECT_THAT(renders(), Eq(2)) << "another size is another image";
}

TEST_F(ImageRoutesTest, RefusesSizesOutsideTheBounds) {
    const auto base =
        fmt::format("https://127.0.0.1:{}/images/shows/night-ward/tile.jpg", server->port());
    struct Case {
        const char* query;
        const char* message;
    } cases[] = {
        {"", "must be given"},
        {"?w=100", "must be given"},
        {"?h=100", "must be given"},
        {"?w=0&h=100", "\"w\" must be a whole number"},
        {"?w=100&h=-5", "\"h\" must be a whole number"},
        {"?w=abc&h=100", "\"w\" must be a whole number"},
        {"?w=%5Bwidth%5D&h=%5Bheight%5D", "\"w\" must be a whole number"},
        {"?w=12.5&h=100", "\"w\" must be a whole number"},
        {"?w=+12&h=100", "\"w\" must be a whole number"},
        {"?w=&h=100", "\"w\" must be a whole number"},
        {"?w=4097&h=10", "\"w\" must be a whole number"},
        {"?w=10&h=99999999999999999999", "\"h\" must be a whole number"},
        {"?w=4096&h=4096", "more than 8388608 pixels"},
    };
    for (const auto& c : cases) {
        const auto reply = client->get(base + c.query);
        EXPECT_THAT(reply.status, Eq(400)) << c.query;
        EXPECT_THAT(reply.json().value("error", ""), Eq("bad_request")) << c.query;
        EXPECT_THAT(reply.json().value("message", ""), HasSubstr(c.message)) << c.query;
    }
    EXPECT_THAT(client->get(base + "?w=4096&h=2048").status, Eq(200)) << "the largest allowed";
    // Only the accepted 4096x2048 request rendered: none of the refused ones reached drawing.
    EXPECT_THAT(renders(), Eq(1));
}

TEST_F(ImageRoutesTest, ImagesTheDataDoesNotNameAreNotFound) {
    for (const auto* path : {
             "/images/shows/no-such-show/tile.jpg",
             "/images/channels/no-such-channel/logo.png",
             "/images/videos/no-such-video/tile.jpg",
             "/images/shows/night-ward/banner.jpg",
             "/images/shows/night-ward/tile.png",
             "/images/shows/night-ward",
         }) {
        const auto reply = client->get(imageURL(path, 100, 100));
        EXPECT_THAT(reply.status, Eq(404)) << path;
        EXPECT_THAT(reply.json().value("error", ""), Eq("not_found")) << path;
    }
    // An unknown subject, an unknown image name, a wrong extension and a path without a file name
    // are all refused before any render.
    EXPECT_THAT(renders(), Eq(0));
}

TEST_F(ImageRoutesTest, DrawsOnManyWorkerThreadsAtOnce) {
    const std::vector<std::string> paths{
        "/images/shows/harbour-lights/tile.jpg",     "/images/shows/night-ward/show-hero.jpg",
        "/images/videos/hl-s01e03/tile.jpg",         "/images/channels/vela-kids/logo.png",
        "/images/shows/pip-and-the-robots/tile.jpg", "/images/videos/nw-s01e02/tile.jpg",
    };
    std::vector<std::vector<DecodedImage>> results(paths.size());
    std::vector<std::thread> threads;
    for (std::size_t index = 0; index < paths.size(); ++index) {
        threads.emplace_back([&, index] {
            // Each thread makes its own client, because one client's single libcurl handle must
            // not be used by two threads at once.
            HttpsClient own({.pem = server->certificatePEM()});
            // Sizes 200, 210, 220 and 230, each with half that height, so every thread makes four
            // requests.
            for (int size = 200; size < 240; size += 10) {
                // Each thread writes only to its own slot in results, so the threads share no
                // vector they append to.
                results[index].push_back(decode(own.get(imageURL(paths[index], size, size / 2))));
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    for (std::size_t index = 0; index < paths.size(); ++index) {
        ASSERT_THAT(results[index].size(), Eq(4u));
        for (std::size_t at = 0; at < 4; ++at) {
            EXPECT_THAT(results[index][at].width, Eq(200 + 10 * static_cast<int>(at)))
                << paths[index];
        }
    }
}

}  // namespace
