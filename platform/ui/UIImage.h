#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/CGBitmap.h"
#include "platform/ui/UIGeometry.h"

enum class UIImageResizingMode { Tile, Stretch };

// An immutable image: a PNG file (decoded by the renderer when drawn; its size is read from the
// file's header) or a bitmap in memory, at a scale of pixels per point. A resizable image keeps
// its cap insets: the corners stay as they are and the middle is stretched or tiled.
class UIImage {
  public:
    // The bundle's image "<name>@<scale>x.png" at the main screen's scale, else at another scale
    // (the nearest above first), else "<name>.png" at scale 1. Looked for in the main bundle's
    // folder, its "images" folder and the folders added with addImageFolder. Nothing when there
    // is no such image or its file is not a PNG (logged).
    static std::shared_ptr<UIImage> imageNamed(const std::string& name);
    // A PNG file at scale 1, or at the scale its "@<n>x" name gives.
    static std::shared_ptr<UIImage> imageWithContentsOfFile(const std::filesystem::path& path);
    static std::shared_ptr<UIImage> imageWithBitmap(CGBitmap bitmap, CGFloat scale);

    // Another folder of named images (the renderer adds the assets it builds).
    static void addImageFolder(const std::filesystem::path& folder);

    std::shared_ptr<UIImage> resizableImageWithCapInsets(
        const UIEdgeInsets& capInsets,
        UIImageResizingMode resizingMode = UIImageResizingMode::Tile) const;

    // In points.
    CGSize size() const;
    CGFloat scale() const { return scale_; }
    int pixelWidth() const { return pixelWidth_; }
    int pixelHeight() const { return pixelHeight_; }
    const UIEdgeInsets& capInsets() const { return capInsets_; }
    UIImageResizingMode resizingMode() const { return resizingMode_; }

    // The name it was loaded by, for images from the bundle.
    const std::optional<std::string>& name() const { return name_; }
    const std::optional<std::filesystem::path>& filePath() const { return filePath_; }
    // The pixels of an image made in memory.
    const std::shared_ptr<const CGBitmap>& bitmap() const { return bitmap_; }

  private:
    UIImage() = default;
    static std::shared_ptr<UIImage> _imageFromPNG(const std::filesystem::path& path, CGFloat scale);

    std::optional<std::string> name_;
    std::optional<std::filesystem::path> filePath_;
    std::shared_ptr<const CGBitmap> bitmap_;
    int pixelWidth_ = 0;
    int pixelHeight_ = 0;
    CGFloat scale_ = 1;
    UIEdgeInsets capInsets_;
    UIImageResizingMode resizingMode_ = UIImageResizingMode::Tile;
};
