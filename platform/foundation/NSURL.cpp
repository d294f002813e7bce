/*
 * Parses URL text by RFC 3986 into byte ranges over the stored text. parse splits off the scheme,
 * fragment, query, authority and path in that order and checks each against its allowed characters
 * and escapes; parseAuthority then splits the user info, host and port. The accessors read those
 * ranges, decoding the host and path segments when their escapes decode. A reference is resolved
 * against a base by merging the Components of both and parsing the result again. fileURLWithPath
 * and URLByAppendingPathComponent also build new text and parse it again.
 */
#include "platform/foundation/NSURL.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

#include "platform/foundation/PercentEncoding.h"

namespace {

bool startsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

// Every character is in `allowed` (or is `extra`), or starts a well-formed %XX escape.
bool isEncodedWith(std::string_view text, NSCharacterSet allowed, std::string_view extra = {}) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '%') {
            // A '%' needs two hex digits after it: "a%2Fb" passes, "a%2" and "%zz" fail.
            if (text.size() - i < 3 || !std::isxdigit(static_cast<unsigned char>(text[i + 1])) ||
                !std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
                return false;
            }
            i += 2;
        } else if (!characterIsMember(allowed, c) && extra.find(c) == std::string_view::npos) {
            return false;
        }
    }
    return true;
}

bool isScheme(std::string_view text) {
    // A scheme is a letter followed by letters, digits, '+', '-' or '.': "svn+ssh" passes, "1http"
    // fails.
    if (text.empty() || !std::isalpha(static_cast<unsigned char>(text[0]))) {
        return false;
    }
    for (const char c : text) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') {
            return false;
        }
    }
    return true;
}

// The inside of "[...]": an IPv6 address or "v<hex>.<text>" (IPvFuture).
bool isIPLiteral(std::string_view text) {
    if (!text.empty() && (text[0] == 'v' || text[0] == 'V')) {
        const std::size_t dot = text.find('.');
        // Needs at least one hex digit between 'v' and '.', and some text after the '.': "v1.x"
        // passes, "v.x" and "v1." fail.
        if (dot == std::string_view::npos || dot < 2 || dot + 1 == text.size()) {
            return false;
        }
        for (const char c : text.substr(1, dot - 1)) {
            if (!std::isxdigit(static_cast<unsigned char>(c))) {
                return false;
            }
        }
        for (const char c : text.substr(dot + 1)) {
            if (!characterIsMember(NSCharacterSet::URLUserAllowed, c) && c != ':') {
                return false;
            }
        }
        return true;
    }
    in6_addr address{};
    // Anything else must be an IPv6 address that inet_pton accepts; it needs a NUL-terminated
    // copy.
    return inet_pton(AF_INET6, std::string(text).c_str(), &address) == 1;
}

bool isPort(std::string_view text) {
    // Five digits at most keeps value inside an int; "65536" fails, and an empty port gives 0 and
    // passes.
    if (text.size() > 5) {
        return false;
    }
    int value = 0;
    for (const char c : text) {
        if (!std::isdigit(static_cast<unsigned char>(c))) {
            return false;
        }
        value = value * 10 + (c - '0');
    }
    return value <= 65535;
}

std::string decodedOrRaw(std::string_view text) {
    // When decoding gives no value, the text is kept as written.
    return stringByRemovingPercentEncoding(text).value_or(std::string(text));
}

// RFC 3986 section 5.2.4.
std::string removeDotSegments(std::string_view input) {
    std::string output;
    // Drops the last output segment together with its leading slash: "/a/b" becomes "/a", and
    // output with no slash becomes empty.
    const auto dropLastSegment = [&output] {
        const std::size_t slash = output.rfind('/');
        output.erase(slash == std::string::npos ? 0 : slash);
    };
    // Traced for "/a/b/../c/./d": "/a" and "/b" move to the output, "/../" drops "/b", "/./" is
    // skipped, and the result is "/a/c/d".
    while (!input.empty()) {
        if (startsWith(input, "../")) {
            input.remove_prefix(3);
        } else if (startsWith(input, "./")) {
            input.remove_prefix(2);
        } else if (startsWith(input, "/./")) {
            input.remove_prefix(2);
        } else if (input == "/.") {
            input = "/";
        } else if (startsWith(input, "/../")) {
            input.remove_prefix(3);
            dropLastSegment();
        } else if (input == "/..") {
            input = "/";
            dropLastSegment();
        } else if (input == "." || input == "..") {
            input = {};
        } else {
            // Moves one segment and its leading '/' to the output; the search starts at 1 to skip
            // that slash.
            const std::size_t end = input.find('/', 1);
            const std::size_t length = end == std::string_view::npos ? input.size() : end;
            output += input.substr(0, length);
            input.remove_prefix(length);
        }
    }
    return output;
}

}  // namespace

// Only path is owned, because resolution builds new paths; the other parts are views into the text
// of the URLs they came from.
struct NSURL::Components {
    std::optional<std::string_view> scheme, authority;
    std::string path;
    std::optional<std::string_view> query, fragment;

    // RFC 3986 section 5.3.
    std::string text() const {
        std::string result;
        if (scheme) {
            result.append(*scheme).append(":");
        }
        if (authority) {
            result.append("//").append(*authority);
        }
        result += path;
        if (query) {
            result.append("?").append(*query);
        }
        if (fragment) {
            result.append("#").append(*fragment);
        }
        return result;
    }
};

std::optional<NSURL> NSURL::URLWithString(std::string text) {
    // The platform refuses the empty string, although it is a valid (same-document) reference.
    if (text.empty()) {
        return std::nullopt;
    }
    // Parsing fills the URL's ranges, and the URL is returned only if every part passes.
    NSURL url(std::move(text));
    if (!url.parse()) {
        return std::nullopt;
    }
    return url;
}

std::optional<NSURL> NSURL::URLWithString(const std::string& text, const NSURL& base) {
    // The reference must be valid URL text on its own. Unlike the one-argument form, an empty
    // reference is accepted here and resolves to the base without its fragment.
    NSURL reference(text);
    if (!reference.parse()) {
        return std::nullopt;
    }
    const Components r = reference.components();
    const Components b = base.components();
    Components target;
    // RFC 3986 section 5.2.2 (strict: a reference with a scheme is taken whole).
    if (r.scheme) {
        target = r;
        target.path = removeDotSegments(r.path);
    } else {
        target.scheme = b.scheme;
        if (r.authority) {
            target.authority = r.authority;
            target.path = removeDotSegments(r.path);
            target.query = r.query;
        } else {
            target.authority = b.authority;
            // An empty reference path keeps the base's path, and also the base's query unless the
            // reference has its own.
            if (r.path.empty()) {
                target.path = b.path;
                target.query = r.query ? r.query : b.query;
            } else {
                if (r.path.front() == '/') {
                    target.path = removeDotSegments(r.path);
                } else if (b.authority && b.path.empty()) {
                    target.path = removeDotSegments("/" + r.path);
                } else {
                    // The base path up to and including its last '/' is joined to the reference:
                    // base "/a/b/c" with "../d" gives "/a/b/../d", which reduces to "/a/d".
                    const std::size_t slash = b.path.rfind('/');
                    const std::string merged =
                        (slash == std::string::npos ? std::string() : b.path.substr(0, slash + 1)) +
                        r.path;
                    target.path = removeDotSegments(merged);
                }
                target.query = r.query;
            }
        }
    }
    target.fragment = r.fragment;
    // The joined text is parsed again, so a result that is not valid URL text gives no value.
    return URLWithString(target.text());
}

NSURL NSURL::fileURLWithPath(const std::string& path) {
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(path, error);
    if (error) {
        // If absolute fails, the path is placed under "/" instead.
        absolute = std::filesystem::path("/") / path;
    }
    std::string text = absolute.string();
    // An existing directory gets a trailing '/'; is_directory gives false on failure.
    if (text.back() != '/' && std::filesystem::is_directory(absolute, error)) {
        text += '/';
    }
    NSURL url("file://" + stringByAddingPercentEncodingWithAllowedCharacters(
                              text, NSCharacterSet::URLPathAllowed));
    url.parse();
    return url;
}

bool NSURL::parse() {
    const std::string_view text = text_;
    if (text.size() >= Range::kAbsent) {
        return false;
    }
    std::size_t position = 0;
    // The scheme ends at ':' only when no '/', '?' or '#' comes before it, so "a/b:c" has no
    // scheme and "mailto:x" does.
    const std::size_t schemeEnd = text.find_first_of(":/?#");
    if (schemeEnd != std::string_view::npos && text[schemeEnd] == ':') {
        // Without a valid scheme, a ":" in the first segment is not allowed either.
        if (!isScheme(text.substr(0, schemeEnd))) {
            return false;
        }
        scheme_ = {0, schemeEnd};
        position = schemeEnd + 1;
    }

    // The fragment is found first because it may hold '?'; the query is then looked for only
    // before it.
    const std::size_t fragmentMark = text.find('#', position);
    if (fragmentMark != std::string_view::npos) {
        fragment_ = {fragmentMark + 1, text.size() - fragmentMark - 1};
        if (!isEncodedWith(part(fragment_), NSCharacterSet::URLFragmentAllowed)) {
            return false;
        }
    }
    // When '#' comes before every '?', both positions are equal (or both npos) and there is no
    // query: in "p#a?b" the '?' belongs to the fragment.
    const std::size_t hierarchyEnd = std::min(text.find('?', position), fragmentMark);
    if (hierarchyEnd != std::string_view::npos && hierarchyEnd != fragmentMark) {
        const std::size_t queryEnd =
            fragmentMark == std::string_view::npos ? text.size() : fragmentMark;
        // The range begins after the '?', so "x?" has a query that is present but empty.
        query_ = {hierarchyEnd + 1, queryEnd - hierarchyEnd - 1};
        if (!isEncodedWith(part(query_), NSCharacterSet::URLQueryAllowed)) {
            return false;
        }
    }
    const std::size_t end = hierarchyEnd == std::string_view::npos ? text.size() : hierarchyEnd;

    if (startsWith(text.substr(position, end - position), "//")) {
        const std::size_t authorityStart = position + 2;
        std::size_t authorityEnd = text.find('/', authorityStart);
        if (authorityEnd == std::string_view::npos || authorityEnd > end) {
            authorityEnd = end;
        }
        if (!parseAuthority(authorityStart, authorityEnd)) {
            return false;
        }
        position = authorityEnd;
    }
    path_ = {position, end - position};
    return isEncodedWith(part(path_), NSCharacterSet::URLPathAllowed);
}

bool NSURL::parseAuthority(std::size_t start, std::size_t end) {
    authority_ = {start, end - start};
    std::string_view authority = part(authority_);
    const std::size_t at = authority.find('@');
    if (at != std::string_view::npos) {
        // User info before the first '@' may also contain ':' (user:password).
        if (!isEncodedWith(authority.substr(0, at), NSCharacterSet::URLUserAllowed, ":")) {
            return false;
        }
        // start moves along with the view, so host_ and port_ stay offsets into text_ and not into
        // the authority.
        start += at + 1;
        authority.remove_prefix(at + 1);
    }
    std::size_t hostLength = 0;
    if (startsWith(authority, "[")) {
        const std::size_t close = authority.find(']');
        // A bracketed host must close with ']' and hold an IP literal; host_ keeps the brackets
        // and host() removes them.
        if (close == std::string_view::npos || !isIPLiteral(authority.substr(1, close - 1))) {
            return false;
        }
        hostLength = close + 1;
    } else {
        // An unbracketed host runs to the first ':'; min turns npos (no ':') into the whole
        // length.
        hostLength = std::min(authority.find(':'), authority.size());
        if (!isEncodedWith(authority.substr(0, hostLength), NSCharacterSet::URLUserAllowed)) {
            return false;
        }
    }
    host_ = {start, hostLength};
    if (hostLength < authority.size()) {
        // After a bracketed host only ':' may follow, so "[::1]x" fails.
        if (authority[hostLength] != ':') {
            return false;
        }
        // The port is whatever follows the ':'; "h:" gives an empty port, which port() reports as
        // none.
        port_ = {start + hostLength + 1, authority.size() - hostLength - 1};
        return isPort(part(port_));
    }
    return true;
}

std::string_view NSURL::part(const Range& range) const {
    return std::string_view(text_).substr(range.start, range.length);
}

std::optional<std::string_view> NSURL::optionalPart(const Range& range) const {
    if (!range.present()) {
        return std::nullopt;
    }
    return part(range);
}

NSURL::Components NSURL::components() const {
    return {optionalPart(scheme_), optionalPart(authority_), std::string(part(path_)),
            optionalPart(query_), optionalPart(fragment_)};
}

std::optional<std::string> NSURL::scheme() const {
    if (!scheme_.present()) {
        return std::nullopt;
    }
    return std::string(part(scheme_));
}

std::optional<std::string> NSURL::host() const {
    if (!host_.present() || host_.length == 0) {
        return std::nullopt;
    }
    const std::string_view host = part(host_);
    if (host.front() == '[') {
        // IP literals come back without brackets and are not decoded.
        return std::string(host.substr(1, host.size() - 2));
    }
    return decodedOrRaw(host);
}

std::optional<int> NSURL::port() const {
    if (!port_.present() || port_.length == 0) {
        return std::nullopt;
    }
    // Leading zeros are dropped: "0080" gives 80.
    return std::stoi(std::string(part(port_)));
}

std::string NSURL::path() const {
    std::string path = decodedOrRaw(part(path_));
    // Decoding happens first, so a trailing "%2F" is dropped too. A single trailing '/' goes
    // unless the path is just "/": "/a/b/" gives "/a/b".
    if (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    return path;
}

std::optional<std::string> NSURL::query() const {
    const auto query = optionalPart(query_);
    // The query is returned as written, without decoding.
    return query ? std::optional<std::string>(*query) : std::nullopt;
}

std::optional<std::string> NSURL::fragment() const {
    const auto fragment = optionalPart(fragment_);
    return fragment ? std::optional<std::string>(*fragment) : std::nullopt;
}

std::vector<std::string> NSURL::pathComponents() const {
    std::string_view path = part(path_);
    std::vector<std::string> components;
    // An absolute path gives "/" as its own first component, and empty segments are skipped:
    // "/a//b/" gives "/", "a", "b".
    if (startsWith(path, "/")) {
        components.emplace_back("/");
    }
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view segment = path.substr(0, slash);
        if (!segment.empty()) {
            // Each segment is decoded on its own, so an encoded "%2F" stays inside its component.
            components.push_back(decodedOrRaw(segment));
        }
        path.remove_prefix(slash == std::string_view::npos ? path.size() : slash + 1);
    }
    return components;
}

std::optional<std::string> NSURL::lastPathComponent() const {
    std::vector<std::string> components = pathComponents();
    // For the path "/" the last component is "/"; the answer is none only for an empty path.
    if (components.empty()) {
        return std::nullopt;
    }
    return std::move(components.back());
}

bool NSURL::isFileURL() const {
    const auto scheme = this->scheme();
    // The scheme is compared without regard to case, so "FILE" matches.
    return scheme && scheme->size() == 4 &&
           std::equal(scheme->begin(), scheme->end(), "file",
                      [](char a, char b) { return std::tolower(a) == b; });
}

NSURL NSURL::URLByAppendingPathComponent(const std::string& component) const {
    if (component.empty()) {
        // An empty component returns the URL unchanged.
        return *this;
    }
    std::string segment;
    // "." and ".." are fully encoded so they stay names and not dot segments: ".." becomes
    // "%2E%2E".
    if (component == "." || component == "..") {
        for (std::size_t i = 0; i < component.size(); ++i) {
            segment += "%2E";
        }
    } else {
        segment = stringByAddingPercentEncodingWithAllowedCharacters(
            component, NSCharacterSet::URLPathSegmentAllowed);
    }
    const std::string_view path = part(path_);
    std::string separator;
    if (path.empty() ? authority_.present() : path.back() != '/') {
        separator = "/";
    } else if (path.empty() && !scheme_.present()) {
        // As the first segment of a bare relative path a ":" would end a scheme.
        for (std::size_t colon = segment.find(':'); colon != std::string::npos;
             colon = segment.find(':', colon)) {
            // For a bare relative URL, "a:b" becomes "a%3Ab"; the next search starts at the '%'
            // just inserted.
            segment.replace(colon, 1, "%3A");
        }
    }
    const std::size_t pathEnd = path_.start + path_.length;
    NSURL url(text_.substr(0, pathEnd) + separator + segment + text_.substr(pathEnd));
    url.parse();
    return url;
}
