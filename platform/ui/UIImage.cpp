/*
 * Builds immutable images from PNG files found by name or path, or from bitmaps in memory. Named
 * lookups search the bundle folder, its images folder and the folders given to addImageFolder,
 * trying scale suffixes in a fixed order. _imageFromPNG then reads only the 24-byte header for the
 * pixel size and leaves decoding to the renderer. The added-folder list is process-wide static
 * state shared by every lookup.
 */
#include "platform/ui/UIImage.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <fstream>
#include <regex>

#include "platform/foundation/Log.h"
#include "platform/foundation/NSBundle.h"
#include "platform/foundation/UIScreen.h"

namespace {

std::vector<std::filesystem::path>& addedFolders() {
    static std::vector<std::filesystem::path> folders;
    return folders;
}

std::vector<std::filesystem::path> imageFolders() {
    const auto bundle = NSBundle::mainBundle()->bundlePath();
    // Search order is the bundle folder, its images folder, then added folders in the order added.
    // The first folder holding the file wins.
    std::vector<std::filesystem::path> folders = {bundle, bundle / "images"};
    folders.insert(folders.end(), addedFolders().begin(), addedFolders().end());
    return folders;
}

std::optional<std::filesystem::path> findImageFile(const std::string& fileName) {
    for (const auto& folder : imageFolders()) {
        std::error_code error;
        // The error_code overload makes a missing or unreadable folder count as no match instead
        // of throwing.
        if (std::filesystem::is_regular_file(folder / fileName, error)) {
            return folder / fileName;
        }
    }
    return std::nullopt;
}

std::uint32_t readBigEndian(const unsigned char* bytes) {
    // Reads the most significant byte first, as PNG stores integers, so bytes 00 00 01 00 give
    // 256.
    return (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) |
           (std::uint32_t{bytes[2]} << 8) | std::uint32_t{bytes[3]};
}

}  // namespace

std::shared_ptr<UIImage> UIImage::imageNamed(const std::string& name) {
    std::string base = name;
    if (base.size() > 4 && base.ends_with(".png")) {
        base.resize(base.size() - 4);
    }
    // Names containing a slash or ".." are refused, so the lookup cannot leave the image folders.
    if (base.empty() || base.find('/') != std::string::npos ||
        base.find("..") != std::string::npos) {
        LOG_ERROR("Refused the image name \"{}\"", name);
        return nullptr;
    }
    const int screenScale =
        std::clamp(static_cast<int>(std::lround(UIScreen::mainScreen()->scale())), 1, 3);
    // The screen's own scale first, then sharper ones (drawn smaller), then blurrier ones.
    std::vector<int> scales = {screenScale};
    // With a screen scale of 2 the order is 2, 3, 1; with a scale of 1 it is 1, 2, 3.
    for (int scale = screenScale + 1; scale <= 3; ++scale) {
        scales.push_back(scale);
    }
    for (int scale = screenScale - 1; scale >= 1; --scale) {
        scales.push_back(scale);
    }
    for (int scale : scales) {
        const std::string fileName =
            scale == 1 ? base + ".png" : base + "@" + std::to_string(scale) + "x.png";
        auto path = findImageFile(fileName);
        // At scale 1 the plain name is tried before an explicit "@1x" file.
        if (!path && scale == 1) {
            path = findImageFile(base + "@1x.png");
        }
        if (path) {
            auto image = _imageFromPNG(*path, scale);
            if (image) {
                image->name_ = base;
            }
            // The first file found ends the search. If that file is not a PNG the result is null,
            // and other scales are not tried.
            return image;
        }
    }
    return nullptr;
}

std::shared_ptr<UIImage> UIImage::imageWithContentsOfFile(const std::filesystem::path& path) {
    static const std::regex scaleSuffix(R"(@([1-9])x\.png$)");
    std::smatch match;
    const std::string fileName = path.filename().string();
    const CGFloat scale = std::regex_search(fileName, match, scaleSuffix) ? std::stoi(match[1]) : 1;
    return _imageFromPNG(path, scale);
}

std::shared_ptr<UIImage> UIImage::imageWithBitmap(CGBitmap bitmap, CGFloat scale) {
    std::shared_ptr<UIImage> image(new UIImage());
    image->pixelWidth_ = bitmap.width;
    image->pixelHeight_ = bitmap.height;
    // A zero or negative scale is taken as 1, which keeps size() from dividing by zero.
    image->scale_ = scale > 0 ? scale : 1;
    image->bitmap_ = std::make_shared<const CGBitmap>(std::move(bitmap));
    return image;
}

void UIImage::addImageFolder(const std::filesystem::path& folder) {
    auto& folders = addedFolders();
    if (std::find(folders.begin(), folders.end(), folder) == folders.end()) {
        folders.push_back(folder);
    }
}

std::shared_ptr<UIImage> UIImage::resizableImageWithCapInsets(
    const UIEdgeInsets& capInsets, UIImageResizingMode resizingMode) const {
    // The copy keeps the same file path and shares the same bitmap; only the cap insets and
    // resizing mode change.
    std::shared_ptr<UIImage> image(new UIImage(*this));
    image->capInsets_ = capInsets;
    image->resizingMode_ = resizingMode;
    return image;
}

CGSize UIImage::size() const {
    // Size is pixels divided by scale, so 200 by 100 pixels at scale 2 is 100 by 50 points.
    return {pixelWidth_ / scale_, pixelHeight_ / scale_};
}

std::shared_ptr<UIImage> UIImage::_imageFromPNG(const std::filesystem::path& path, CGFloat scale) {
    // The signature, then the IHDR chunk: its length, its type, then width and height.
    static constexpr unsigned char signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::array<unsigned char, 24> header{};
    std::ifstream file(path, std::ios::binary);
    file.read(reinterpret_cast<char*>(header.data()), header.size());
    // Bytes 0–7 must be the signature and bytes 12–15 the IHDR type. A file shorter than 24 bytes
    // fails the count check.
    if (file.gcount() != static_cast<std::streamsize>(header.size()) ||
        std::memcmp(header.data(), signature, sizeof signature) != 0 ||
        std::memcmp(header.data() + 12, "IHDR", 4) != 0) {
        LOG_ERROR("The image file {} is not a PNG image", path.string());
        return nullptr;
    }
    const std::uint32_t width = readBigEndian(header.data() + 16);
    const std::uint32_t height = readBigEndian(header.data() + 20);
    // Zero sizes are rejected, and the 2^24 cap keeps each side inside int for the casts below.
    if (width == 0 || height == 0 || width > (1u << 24) || height > (1u << 24)) {
        LOG_ERROR("The PNG image {} has an impossible size {} x {}", path.string(), width, height);
        return nullptr;
    }
    std::shared_ptr<UIImage> image(new UIImage());
    image->filePath_ = path;
    image->pixelWidth_ = static_cast<int>(width);
    image->pixelHeight_ = static_cast<int>(height);
    image->scale_ = scale;
    return image;
}
