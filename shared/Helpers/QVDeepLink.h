#pragma once

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/foundation/NSURL.h"

enum class QVDeepLinkType : unsigned {
    Unknown = 0,
    Home = 1,
    Search = 2,
    Show = 3,
    Video = 4,
};

// A show link holds the show id; a video link the show id and the video id (string values). Null
// for the other types.
using QVDeepLinkUserInfo = nlohmann::json;

inline constexpr const char* kQVDeepLinkUserInfoShowIdKey = "kQVDeepLinkUserInfoShowIdKey";
inline constexpr const char* kQVDeepLinkUserInfoVideoIdKey = "kQVDeepLinkUserInfoVideoIdKey";

// A link into the app: home, search, a show page or a video's show page. Made from a web link of
// the broadcaster's site, or field by field from a push payload.
class QVDeepLink {
  public:
    QVDeepLinkType linkType = QVDeepLinkType::Unknown;
    QVDeepLinkUserInfo userInfo;

    // Never null: a link that is not recognised has the unknown type. Only the path counts:
    // "/" is home, "/search..." search, "/shows/<any>/<show>" a show and
    // "/shows/<any>/<any>/<show>/<video>" a video.
    static std::shared_ptr<QVDeepLink> deepLinkFromUrl(const NSURL& url);

    // "unknown", "home", "search", "show" or "video"; "unknown" for any other value.
    static std::string nameForLinkType(QVDeepLinkType linkType);

    // Whether the link names all it needs: show and video links need their ids, non-blank.
    bool isValid() const;

    // For logs: class, address, type name and user info.
    std::string description() const;
};
