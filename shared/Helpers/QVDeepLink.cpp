/*
 * Turns a web link's path into a deep link, names link types, checks that a link carries the ids
 * its type needs, and describes it for logs. deepLinkFromUrl sets the type and, for show and video
 * links, fills userInfo with string ids taken from the path. isValid reads those same two keys
 * through hasId, so a link built field by field passes only when its ids are non-blank strings.
 */
#include "shared/Helpers/QVDeepLink.h"

#include <sstream>
#include <vector>

#include "shared/Categories/NSString+QVValidation.h"

namespace {

constexpr const char* kShowsComponent = "shows";
constexpr const char* kSearchComponent = "search";
constexpr const char* kRootComponent = "/";

// A user-info value that is present text with a character other than white space.
bool hasId(const QVDeepLinkUserInfo& userInfo, const char* key) {
    if (!userInfo.is_object()) {
        return false;
    }
    const auto value = userInfo.find(key);
    return value != userInfo.end() && value->is_string() &&
           isNotNullOrEmpty(value->get_ref<const std::string&>());
}

}  // namespace

std::shared_ptr<QVDeepLink> QVDeepLink::deepLinkFromUrl(const NSURL& url) {
    auto link = std::make_shared<QVDeepLink>();
    const std::vector<std::string> components = url.pathComponents();
    // An empty path has no components and keeps the unknown type.
    if (components.empty()) {
        return link;
    }
    // The components of an absolute path start with "/", so the second is the first real segment;
    // a lone "/" has one component, which is then compared with the root and makes home.
    const std::string& leading = components.size() >= 2 ? components[1] : components[0];
    if (leading == kShowsComponent && components.size() > 2) {
        // For "/shows/drama/42" the components are "/", "shows", "drama" and "42", so afterShows
        // is 2 and the show id is components[3], "42"; for "/shows/a/b/7/99" it is 4, with show
        // "7" and video "99". Any other count leaves the type unknown.
        const std::size_t afterShows = components.size() - 2;
        if (afterShows == 2) {
            link->linkType = QVDeepLinkType::Show;
            link->userInfo = {{kQVDeepLinkUserInfoShowIdKey, components[3]}};
        } else if (afterShows == 4) {
            link->linkType = QVDeepLinkType::Video;
            link->userInfo = {{kQVDeepLinkUserInfoShowIdKey, components[4]},
                              {kQVDeepLinkUserInfoVideoIdKey, components[5]}};
        }
    } else if (leading == kSearchComponent) {
        // Whatever follows the segment does not matter: "/search/x" is a search link too.
        link->linkType = QVDeepLinkType::Search;
    } else if (leading == kRootComponent) {
        link->linkType = QVDeepLinkType::Home;
    }
    return link;
}

std::string QVDeepLink::nameForLinkType(QVDeepLinkType linkType) {
    switch (linkType) {
        case QVDeepLinkType::Home:
            return "home";
        case QVDeepLinkType::Search:
            return "search";
        case QVDeepLinkType::Show:
            return "show";
        case QVDeepLinkType::Video:
            return "video";
        case QVDeepLinkType::Unknown:
            break;
    }
    // Unknown breaks out to this same "unknown" that a value outside the enumeration gets.
    return "unknown";
}

bool QVDeepLink::isValid() const {
    // Home and search are valid whatever userInfo holds; unknown never is.
    switch (linkType) {
        case QVDeepLinkType::Home:
        case QVDeepLinkType::Search:
            return true;
        case QVDeepLinkType::Show:
            return hasId(userInfo, kQVDeepLinkUserInfoShowIdKey);
        case QVDeepLinkType::Video:
            return hasId(userInfo, kQVDeepLinkUserInfoShowIdKey) &&
                   hasId(userInfo, kQVDeepLinkUserInfoVideoIdKey);
        case QVDeepLinkType::Unknown:
            break;
    }
    return false;
}

std::string QVDeepLink::description() const {
    const nlohmann::json details = {
        {"type", nameForLinkType(linkType)},
        {"userInfo", userInfo.is_null() ? nlohmann::json::object() : userInfo},
    };
    // A path segment may decode to bytes that are not UTF-8; they are shown replaced.
    std::ostringstream text;
    text << "<QVDeepLink: " << static_cast<const void*>(this) << "> "
         << details.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return text.str();
}
