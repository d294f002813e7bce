#pragma once

#include <map>
#include <string>

#include "services/devserver/Artwork.h"
#include "services/devserver/Catalogue.h"
#include "services/devserver/LiveGuide.h"

namespace lumora::devserver {

enum class ImageFormat { Png, Jpeg };

struct IndexedImage {
    Artwork artwork;
    ImageFormat format;
};

// Every image URL of the sample data that names the devserver (show and video image sets,
// channel logos), by its path, with what it shows. Built before the server starts, then only
// read.
class ArtworkIndex {
  public:
    // Throws DevServerError when an image URL of the data ends in neither ".png" nor ".jpg".
    ArtworkIndex(const Catalogue& catalogue, const LiveGuide& guide, const std::string& host);

    // nullptr for a path the data never names.
    const IndexedImage* find(const std::string& path) const;
    // An image the catalogue does not name (an ad's creative), before the server starts.
    void add(const std::string& path, IndexedImage image);

  private:
    std::string host_;
    std::map<std::string, std::string> genreNames_;
    std::map<std::string, std::string> channelNames_;
    // By channel name, so that a channel listed twice keeps one colour.
    std::map<std::string, Colour> wordmarkAccents_;
    std::map<std::string, IndexedImage> images_;

    void _addChannels(const nlohmann::json& channels, const char* nameKey);
    void _addShow(const nlohmann::json& show);
    void _addImage(const nlohmann::json& url, const Artwork& artwork);
    std::string _genreName(const std::string& slug) const;
};

}  // namespace lumora::devserver
