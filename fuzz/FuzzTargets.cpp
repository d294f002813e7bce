/*
 * Fuzz entry points that each take arbitrary bytes and feed them to one parser: JSON model
 * mapping, ISO 8601 dates, deep links, HLS playlists, ad-service responses or the HTML sanitizer.
 * Whenever a result breaks a property the parser should keep, require aborts, so the fuzzer
 * records the input. Helpers walk mapped models to run their computed getters. Others decode the
 * sanitizer's entities, read a link's scheme the way a browser would, and count words to check
 * that text survives cleaning.
 */
#include "fuzz/FuzzTargets.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/json/JSONAdapter.h"
#include "platform/media/AVError.h"
#include "platform/media/HLSPlaylist.h"
#include "platform/playerlibrary/PLAdServiceResponse.h"
#include "platform/ui/HTMLSanitizer.h"
#include "shared/Helpers/QVDeepLink.h"
#include "shared/Models/QVAllShows.h"
#include "shared/Models/QVAppParams.h"
#include "shared/Models/QVDashboard.h"
#include "shared/Models/QVHelp.h"
#include "shared/Models/QVLiveProgrammeGuide.h"
#include "shared/Models/QVPrivacyPolicy.h"
#include "shared/Models/QVSingleShow.h"
#include "shared/Models/QVUserHistory.h"
#include "shared/Models/QVUserHistoryRecords.h"
#include "shared/Models/QVVideoRecommendations.h"

namespace lumora::fuzz {
namespace {

// std::abort runs in every build, unlike assert, so these checks stay active in release fuzzing
// builds.
void require(bool promise) {
    if (!promise) {
        std::abort();
    }
}

// A view over the fuzzer's buffer, not copied and without a terminating null.
std::string_view bytes(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

void readDerivedValues(const QVVideoObject& video) {
    // Results are discarded; these calls only exercise the getters on mapped data.
    video.playbackType();
    video.playedState();
    const double played = video.percentageOfVideoPlayed();
    // The played fraction must lie within [0, 1] whatever the mapped fields hold.
    require(played >= 0 && played <= 1);
}

void readDerivedValues(const QVShow& show) {
    show.hasOverlayTitle();
    show.promotedEpisode();
    for (const auto& episode : show.episodes) {
        readDerivedValues(*episode);
    }
    for (const auto& extra : show.extras) {
        readDerivedValues(*extra);
    }
}

void readDerivedValues(const std::vector<std::shared_ptr<QVSection>>& sections) {
    for (const auto& section : sections) {
        for (const auto& show : section->items) {
            readDerivedValues(*show);
        }
        if (section->callToAction) {
            section->callToAction->title();
        }
    }
}

void readDerivedValues(const QVDashboard& dashboard) {
    if (dashboard.heroItem) {
        readDerivedValues(*dashboard.heroItem);
    }
    readDerivedValues(dashboard.sections);
}

void readDerivedValues(const QVAllShows& catalogue) {
    for (const auto& show : catalogue.shows) {
        readDerivedValues(*show);
    }
}

void readDerivedValues(const QVSingleShow& page) {
    if (page.show) {
        readDerivedValues(*page.show);
    }
    readDerivedValues(page.sections);
}

void readDerivedValues(const QVVideoRecommendations& recommendations) {
    if (recommendations.nextVideo) {
        readDerivedValues(*recommendations.nextVideo);
    }
    for (const auto& video : recommendations.recommendedVideos) {
        readDerivedValues(*video);
    }
}

void readDerivedValues(const QVUserHistory& watching) {
    for (const auto& video : watching.history) {
        readDerivedValues(*video);
    }
}

void readDerivedValues(const QVLiveProgrammeGuide& guide) {
    for (const auto& channel : guide.channels) {
        channel->activeBroadcast();
        channel->nextBroadcast();
    }
}

// Any model type without its own overload above binds here when it derives from JSONModel, and has
// nothing to read.
void readDerivedValues(const JSONModel&) {}

// The text is parsed in bulk; the tree nlohmann builds from the same text must map the same way.
template <class Model>
void mapRootModel(std::string_view text, const nlohmann::json& tree) {
    const auto result = JSONAdapter::modelOfClassFromData<Model>(text);
    // Exactly one of success and error must hold; success with an error, or failure without one,
    // aborts.
    require(result.ok() != result.error().has_value());
    const auto fromTree = JSONAdapter::modelOfClass<Model>(tree);
    require(fromTree.ok() == result.ok());
    if (result.ok()) {
        readDerivedValues(*result.model());
    } else {
        require(result.error()->domain == JSONAdapterErrorDomain);
        require(!result.error()->localizedDescription().empty());
        // Failing the same way means giving the same message, not merely both failing.
        require(fromTree.error()->localizedDescription() == result.error()->localizedDescription());
    }
}

// The entities the sanitizer writes; every "&" of its output begins one of them.
constexpr std::array<std::pair<std::string_view, char>, 5> kEntities = {
    {{"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&#39;", '\''}}};

// Each "&" must begin one of the five entities, or this aborts. For example, "a&lt;b" decodes to
// "a<b", while "a&x" or a bare "&" fails.
std::string decodeEntities(std::string_view text) {
    std::string out;
    for (std::size_t at = 0; at < text.size();) {
        if (text[at] != '&') {
            out += text[at++];
            continue;
        }
        const auto entity = std::find_if(
            kEntities.begin(), kEntities.end(),
            [&](const auto& candidate) { return text.substr(at).starts_with(candidate.first); });
        require(entity != kEntities.end());
        out += entity->second;
        at += entity->first.size();
    }
    return out;
}

// A link's scheme as a browser reads it (blanks and controls around it dropped, tabs and line
// breaks inside ignored); empty for a link without one, which the browser resolves as a path.
std::string browserScheme(const std::string& link) {
    std::string scheme;
    std::size_t at = 0;
    // Leading bytes up to and including space are skipped, control characters among them.
    while (at < link.size() && static_cast<unsigned char>(link[at]) <= ' ') {
        ++at;
    }
    for (; at < link.size(); ++at) {
        const auto c = static_cast<unsigned char>(link[at]);
        // Example: "  ht\ntp:x" reads as scheme "http".
        if (c == '\t' || c == '\n' || c == '\r') {
            continue;
        }
        if (c == ':') {
            return scheme;
        }
        // A scheme starts with a letter, followed by letters, digits, "+", "-" or ".". Any other
        // character before a colon, as in "/a:b", means no scheme.
        const bool schemeCharacter = scheme.empty()
                                         ? std::isalpha(c) != 0
                                         : std::isalnum(c) != 0 || c == '+' || c == '-' || c == '.';
        if (!schemeCharacter) {
            return {};
        }
        scheme += static_cast<char>(c);
    }
    // No colon at all: the link is read as a path.
    return {};
}

// Schemes compare without regard to case.
bool isWebOrMailScheme(std::string scheme) {
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return scheme == "http" || scheme == "https" || scheme == "mailto";
}

// `tag` (between "<" and ">") is one the sanitizer may write: an allowed element opening or
// closing, without attributes, or a link whose only attribute is a web or mail address.
void requireAllowedTag(std::string_view tag) {
    static constexpr std::array<std::string_view, 10> kAllowed = {"p",  "strong", "em", "b",  "i",
                                                                  "br", "ul",     "ol", "li", "a"};
    const auto allowed = [](std::string_view name) {
        return std::find(kAllowed.begin(), kAllowed.end(), name) != kAllowed.end();
    };
    if (tag.starts_with('/')) {
        // br is written only as an opening tag, so "/br" fails.
        require(allowed(tag.substr(1)) && tag != "/br");
        return;
    }
    if (allowed(tag)) {
        return;
    }
    constexpr std::string_view kLink = "a href=\"";
    // Only the exact form a href="value" with a non-empty value passes; any other attribute,
    // spacing or quoting aborts.
    require(tag.starts_with(kLink) && tag.size() > kLink.size() && tag.ends_with('"'));
    const std::string_view value = tag.substr(kLink.size(), tag.size() - kLink.size() - 1);
    // Quotes and angle brackets inside the value must appear as entities.
    require(value.find_first_of("\"'<>") == std::string_view::npos);
    const std::string link = decodeEntities(value);
    // The scheme is read after decoding, as the browser would see it.
    require(isWebOrMailScheme(browserScheme(link)));
    // The page's own reading of the link, against the bundle's folder as the page's base.
    static const auto base = *NSURL::URLWithString("file:///app/bundle/");
    // A link that NSURL cannot parse is held only to the reading above.
    if (const auto url = NSURL::URLWithString(link, base)) {
        require(isWebOrMailScheme(url->scheme().value_or("")));
    }
}

// How often each word (a run of ASCII letters and digits) occurs in `text` outside its tags.
std::map<std::string, int> wordCounts(std::string_view text) {
    std::map<std::string, int> counts;
    std::string word;
    bool inTag = false;
    // The extra space ends a word sitting at the text's end, so that word is counted.
    for (const char c : std::string(text) + ' ') {
        // inTag is true from "<" until the next ">". The ">" itself counts as outside, but since
        // it is not alphanumeric it only ends a word. For example, "one<b>two</b> one" counts
        // "one" twice and "two" once.
        inTag = c == '<' || (inTag && c != '>');
        if (!inTag && std::isalnum(static_cast<unsigned char>(c))) {
            word += c;
        } else if (!word.empty()) {
            ++counts[word];
            word.clear();
        }
    }
    return counts;
}

// The words of a fragment written only in printable ASCII with a few of the allowed elements'
// bare tags (and the page's closing tags; few enough to stay within the parser's nesting limit),
// each closing tag closing the innermost open one, without entities or a '>' outside a tag:
// every one of them must survive cleaning. Nothing for any other fragment.
std::optional<std::map<std::string, int>> wordsThatMustSurvive(std::string_view text) {
    static constexpr std::array<std::string_view, 11> kTags = {
        "p", "strong", "em", "b", "i", "br", "ul", "ol", "li", "body", "html"};
    static constexpr int kMostTags = 64;
    int tags = 0;
    std::vector<std::string_view> open;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const auto c = static_cast<unsigned char>(text[at]);
        // A bare '>' is outside what this check covers.
        if (c == '&' || c == '>' || (c < ' ' && c != '\n' && c != '\t') || c > '~') {
            return std::nullopt;
        }
        if (c != '<') {
            continue;
        }
        const auto end = text.find('>', at);
        // An unclosed "<" or a 65th tag ends the check.
        if (end == std::string_view::npos || ++tags > kMostTags) {
            return std::nullopt;
        }
        auto tag = text.substr(at + 1, end - at - 1);
        const bool closing = tag.starts_with('/');
        tag.remove_prefix(closing ? 1 : 0);
        const bool pageTag = tag == "body" || tag == "html";
        // The name must match a listed one exactly, so attributes or spaces in a tag reject it.
        // body and html count only as closing tags.
        if (std::find(kTags.begin(), kTags.end(), tag) == kTags.end() || (pageTag && !closing)) {
            return std::nullopt;
        }
        // Closing body or html leaves the stack alone. "<p><b>x</p>" fails here because b is
        // innermost. Tags still open at the end are allowed.
        if (closing && !pageTag) {
            if (open.empty() || open.back() != tag) {
                return std::nullopt;
            }
            open.pop_back();
        } else if (!closing && tag != "br") {
            open.push_back(tag);
        }
        at = end;
    }
    return wordCounts(text);
}

}  // namespace

int fuzzMapRootModels(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = bytes(data, size);
    const nlohmann::json tree = JSONAdapter::JSONObjectWithData(text);
    // Text that is not JSON at all must make bulk mapping report invalid JSON; only QVAppParams is
    // tried for it.
    if (tree.is_discarded()) {
        const auto result = JSONAdapter::modelOfClassFromData<QVAppParams>(text);
        require(!result.ok() && result.error()->code == JSONAdapterErrorInvalidJSON);
        return 0;
    }
    // Every root model is mapped from the same JSON, so most mappings fail and exercise the error
    // paths.
    mapRootModel<QVAppParams>(text, tree);
    mapRootModel<QVDashboard>(text, tree);
    mapRootModel<QVAllShows>(text, tree);
    mapRootModel<QVSingleShow>(text, tree);
    mapRootModel<QVVideoRecommendations>(text, tree);
    mapRootModel<QVUserHistory>(text, tree);
    mapRootModel<QVUserHistoryRecords>(text, tree);
    mapRootModel<QVHelp>(text, tree);
    mapRootModel<QVPrivacyPolicy>(text, tree);
    mapRootModel<QVLiveProgrammeGuide>(text, tree);
    return 0;
}

int fuzzISO8601Timestamp(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = bytes(data, size);
    const auto date = QVValueTransformers::dateFromISO8601Timestamp(text);
    // Failure must be the transformers' own failed-transformation error; success must give a
    // finite time.
    if (const auto* error = std::get_if<NSError>(&date)) {
        require(error->domain == QVValueTransformersErrorDomain);
        require(error->code == QVValueTransformersErrorCodeTransformationFailed);
    } else {
        require(std::isfinite(std::get<NSDate>(date).timeIntervalSince1970()));
    }

    // Through the transformer, when the bytes can be a JSON string at all.
    const nlohmann::json value =
        nlohmann::json::parse("\"" + std::string(text) + "\"", nullptr, /*allow_exceptions=*/false);
    if (!value.is_discarded()) {
        std::optional<NSDate> property;
        JSONMappingFailure failure;
        const bool read = QVValueTransformers::iso8601TimestampToDateJSONTransformer()(
            JSONValue(value), property, failure);
        // A value is set exactly when the transformer reports success, and every failure carries
        // an underlying error.
        require(read == property.has_value());
        require(read || failure.underlyingError().has_value());
    }
    return 0;
}

int fuzzDeepLink(const std::uint8_t* data, std::size_t size) {
    const auto url = NSURL::URLWithString(std::string(bytes(data, size)));
    // Only strings that NSURL accepts reach the deep-link parser.
    if (!url) {
        return 0;
    }
    const auto link = QVDeepLink::deepLinkFromUrl(*url);
    // Every accepted URL must yield a link object, and one of type Unknown must not be valid.
    require(link != nullptr);
    if (link->linkType == QVDeepLinkType::Unknown) {
        require(!link->isValid());
    }
    link->description();
    return 0;
}

int fuzzHLSPlaylist(const std::uint8_t* data, std::size_t size) {
    // Relative URIs in the playlist resolve against this base, so every variant and segment URL
    // must end up as http or https.
    static const auto base =
        *NSURL::URLWithString("https://127.0.0.1:8443/media/vod/a/master.m3u8");
    const auto parsed = HLSPlaylist::parse(bytes(data, size), base);
    // Rejection must always use the one format-not-recognized error.
    if (const auto* error = std::get_if<NSError>(&parsed)) {
        require(error->domain == AVFoundationErrorDomain &&
                error->code == AVErrorFileFormatNotRecognized);
        return 0;
    }
    const auto& playlist = std::get<HLSPlaylist>(parsed);
    const auto web = [](const NSURL& url) {
        const auto scheme = url.scheme();
        return scheme && (*scheme == "http" || *scheme == "https");
    };
    for (const auto& variant : playlist.variants) {
        require(web(variant.URL) && variant.bandwidth >= 0);
    }
    long sequence = playlist.mediaSequence;
    // Segment sequence numbers count up by one from mediaSequence: 7 gives 7, 8, 9.
    for (const auto& segment : playlist.segments) {
        require(web(segment.URL) && std::isfinite(segment.duration) && segment.duration >= 0 &&
                segment.sequence == sequence++);
    }
    // Variants may appear only in a master playlist.
    require(playlist.kind == HLSPlaylist::Kind::Master || playlist.variants.empty());
    return 0;
}

int fuzzAdServiceResponse(const std::uint8_t* data, std::size_t size) {
    const auto read = PLAdServiceResponse::read(bytes(data, size));
    if (const auto* error = std::get_if<NSError>(&read)) {
        require(error->domain == AVFoundationErrorDomain &&
                error->code == AVErrorFileFormatNotRecognized);
        return 0;
    }
    const auto& answer = std::get<PLAdServiceResponse>(read);
    require(std::isfinite(answer.contentDuration) && answer.contentDuration > 0);
    require(answer.breaks.size() <= PLAdServiceResponse::kMaximumBreaks);
    // Starting below zero lets the first break sit at offset 0. After that, offsets must strictly
    // increase within the content, so 0, 30, 30 fails.
    double previous = -1;
    for (const auto& adBreak : answer.breaks) {
        require(adBreak.timeOffset > previous && adBreak.timeOffset <= answer.contentDuration);
        // Each break holds between one and the maximum number of ads, each with a positive finite
        // duration and an id.
        require(!adBreak.ads.empty() &&
                adBreak.ads.size() <= PLAdServiceResponse::kMaximumAdsPerBreak);
        for (const auto& ad : adBreak.ads) {
            require(std::isfinite(ad.duration) && ad.duration > 0 && !ad.adId.empty());
        }
        previous = adBreak.timeOffset;
    }
    return 0;
}

int fuzzHTMLSanitizer(const std::uint8_t* data, std::size_t size) {
    const std::string text(bytes(data, size));
    const std::string clean = HTMLSanitizer::cleanFragment(text);
    // Every "<" or ">" of the output is visited in turn. The first of each pair must be "<", a ">"
    // must follow it, and the text between must be an allowed tag. A stray ">" aborts.
    for (std::size_t at = 0; (at = clean.find_first_of("<>", at)) != std::string::npos;) {
        require(clean[at] == '<');
        const std::size_t end = clean.find('>', at);
        require(end != std::string::npos);
        requireAllowedTag(std::string_view(clean).substr(at + 1, end - at - 1));
        at = end + 1;
    }
    // Text between the tags holds only the sanitizer's entities.
    std::string outsideTags;
    bool inTag = false;
    for (const char c : clean) {
        inTag = c == '<' || (inTag && c != '>');
        // Drops tags together with their angle brackets, keeping only the text between them.
        if (!inTag && c != '>') {
            outsideTags += c;
        }
    }
    // Decoded only for its check that each "&" starts a known entity; the result is unused.
    decodeEntities(outsideTags);
    // The text of allowed elements is never lost.
    if (const auto words = wordsThatMustSurvive(text)) {
        const auto kept = wordCounts(clean);
        for (const auto& [word, count] : *words) {
            const auto found = kept.find(word);
            // Cleaning may add occurrences of a word but must keep at least as many as the input
            // had.
            require(found != kept.end() && found->second >= count);
        }
    }

    const std::string escaped = HTMLSanitizer::escape(text);
    // Escaped text must hold none of the four characters raw, and decoding it must give back the
    // input exactly. So escape may write only the five entities and must encode every "&".
    require(escaped.find_first_of("<>\"'") == std::string::npos);
    require(decodeEntities(escaped) == text);
    return 0;
}

}  // namespace lumora::fuzz
