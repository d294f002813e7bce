/*
 * Checks URL references: parsing into parts, refusing invalid text, splitting paths, resolving
 * against a base, appending one encoded segment and building file URLs. Parsing keeps the original
 * text as absoluteString. The path comes back percent-decoded, while the query and fragment stay
 * as written. Resolution is checked against the standard's worked examples and against the joins a
 * REST client makes from a base URL.
 */
#include "platform/foundation/NSURL.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using Strings = std::vector<std::string>;

// value() throws std::bad_optional_access if the text is refused, and gtest reports that as a
// failure of the test.
NSURL url(const std::string& text) {
    return NSURL::URLWithString(text).value();
}

TEST(NSURLTest, ParsesTheParts) {
    struct Case {
        std::string text;
        std::optional<std::string> scheme, host;
        std::optional<int> port;
        std::string path;
        std::optional<std::string> query, fragment;
    };
    // The host keeps its case and loses its brackets. A colon with no port gives no port, and an
    // empty query or fragment is an empty string, not nullopt. The path is decoded and loses a
    // trailing slash, as in /a b/c, while the query keeps %5B as written.
    const Case cases[] = {
        {"https://127.0.0.1:8443/vela-api/v3/shows/123?x=1#top", "https", "127.0.0.1", 8443,
         "/vela-api/v3/shows/123", "x=1", "top"},
        {"http://user:pw@Example.com/a%20b/c/", "http", "Example.com", std::nullopt, "/a b/c",
         std::nullopt, std::nullopt},
        {"http://[::1]:80/", "http", "::1", 80, "/", std::nullopt, std::nullopt},
        {"http://[v7.fe:80]", "http", "v7.fe:80", std::nullopt, "", std::nullopt, std::nullopt},
        {"http://h:/?", "http", "h", std::nullopt, "/", "", std::nullopt},
        {"http://h#", "http", "h", std::nullopt, "", std::nullopt, ""},
        {"file:///tmp/x", "file", std::nullopt, std::nullopt, "/tmp/x", std::nullopt, std::nullopt},
        {"pelagoanalytics:track/page%3Aone", "pelagoanalytics", std::nullopt, std::nullopt,
         "track/page:one", std::nullopt, std::nullopt},
        {"mailto:a@b.example", "mailto", std::nullopt, std::nullopt, "a@b.example", std::nullopt,
         std::nullopt},
        {"shows/123?page=2&size=10", std::nullopt, std::nullopt, std::nullopt, "shows/123",
         "page=2&size=10", std::nullopt},
        {"//cdn.example/i.png", std::nullopt, "cdn.example", std::nullopt, "/i.png", std::nullopt,
         std::nullopt},
        {"?q=a/b?c", std::nullopt, std::nullopt, std::nullopt, "", "q=a/b?c", std::nullopt},
        {"http://h/p?w=%5Bwidth%5D#f/?", "http", "h", std::nullopt, "/p", "w=%5Bwidth%5D", "f/?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto parsed = NSURL::URLWithString(c.text);
        // A refusal ends the whole test here, because the part checks below would read an empty
        // optional.
        ASSERT_TRUE(parsed);
        EXPECT_EQ(parsed->absoluteString(), c.text);
        EXPECT_EQ(parsed->scheme(), c.scheme);
        EXPECT_EQ(parsed->host(), c.host);
        EXPECT_EQ(parsed->port(), c.port);
        EXPECT_EQ(parsed->path(), c.path);
        EXPECT_EQ(parsed->query(), c.query);
        EXPECT_EQ(parsed->fragment(), c.fragment);
    }
}

TEST(NSURLTest, RefusesTextThatIsNotAURLReference) {
    // Refused: spaces, raw non-ASCII bytes, brackets outside a host, a second #, a % without two
    // hex digits, characters that must be escaped, a bad or unclosed IP literal, a port that is
    // not all digits or exceeds 65535, a second @, and a scheme that starts with a digit or
    // contains a space.
    for (const char* text : {
             "",
             "http://exa mple.com/",
             "http://example.com/a b",
             " http://example.com/",
             "http://caf\xC3\xA9.example/",
             "http://h/caf\xC3\xA9",
             "http://h/p?w=[width]",
             "http://h/[x]",
             "http://h/p#a#b",
             "http://h/%zz",
             "http://h/%4",
             "http://h/100%",
             "http://h/a\"b",
             "http://h/a<b>",
             "http://h/a\\b",
             "http://h/a{b}",
             "http://h/a|b",
             "http://h/a^b",
             "http://h/a`b",
             "http://[::1/",
             "http://[::g]/",
             "http://[127.0.0.1]/",
             "http://::1/",
             "http://h:8o/",
             "http://h:65536/",
             "http://a@b@h/",
             "http://h]/",
             "1http://h/",
             "ht tp://h/",
             "3:4",
         }) {
        EXPECT_EQ(NSURL::URLWithString(text), std::nullopt) << text;
    }
}

TEST(NSURLTest, SplitsPathComponentsThePlatformWay) {
    struct Case {
        std::string text;
        Strings components;
        std::optional<std::string> last;
    };
    // A leading slash is its own component, and empty segments from doubled or trailing slashes
    // are dropped. Each component is decoded, so c%2Fd gives the single component c/d. No path
    // gives an empty list and no last component.
    const Case cases[] = {
        {"http://h/shows/a/b", {"/", "shows", "a", "b"}, "b"},
        {"http://h/shows/a/b/", {"/", "shows", "a", "b"}, "b"},
        {"http://h/", {"/"}, "/"},
        {"http://h", {}, std::nullopt},
        {"http://h?q=1", {}, std::nullopt},
        {"http://h//a//b", {"/", "a", "b"}, "b"},
        {"http://h/a%20b/c%2Fd?x=/y", {"/", "a b", "c/d"}, "c/d"},
        {"http://h/caf%C3%A9", {"/", "caf\xC3\xA9"}, "caf\xC3\xA9"},
        {"http://h/pelagoanalytics:/track%20this",
         {"/", "pelagoanalytics:", "track this"},
         "track this"},
        {"a/b", {"a", "b"}, "b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const NSURL parsed = url(c.text);
        EXPECT_EQ(parsed.pathComponents(), c.components);
        EXPECT_EQ(parsed.lastPathComponent(), c.last);
    }
}

// RFC 3986 section 5.4, and the REST client's joins.
TEST(NSURLTest, ResolvesReferencesAgainstABase) {
    // Dot segments that climb past the root stop there, so ../../../../g gives /g. Dot segments in
    // a query or fragment are left alone. http:g is kept as written, even though its scheme
    // matches the base's.
    const std::pair<std::string, std::string> rfcCases[] = {
        {"g:h", "g:h"},
        {"g", "http://a/b/c/g"},
        {"./g", "http://a/b/c/g"},
        {"g/", "http://a/b/c/g/"},
        {"/g", "http://a/g"},
        {"//g", "http://g"},
        {"?y", "http://a/b/c/d;p?y"},
        {"g?y", "http://a/b/c/g?y"},
        {"#s", "http://a/b/c/d;p?q#s"},
        {"g#s", "http://a/b/c/g#s"},
        {"g?y#s", "http://a/b/c/g?y#s"},
        {";x", "http://a/b/c/;x"},
        {"g;x", "http://a/b/c/g;x"},
        {"g;x?y#s", "http://a/b/c/g;x?y#s"},
        {"", "http://a/b/c/d;p?q"},
        {".", "http://a/b/c/"},
        {"./", "http://a/b/c/"},
        {"..", "http://a/b/"},
        {"../", "http://a/b/"},
        {"../g", "http://a/b/g"},
        {"../..", "http://a/"},
        {"../../", "http://a/"},
        {"../../g", "http://a/g"},
        {"../../../g", "http://a/g"},
        {"../../../../g", "http://a/g"},
        {"/./g", "http://a/g"},
        {"/../g", "http://a/g"},
        {"g.", "http://a/b/c/g."},
        {".g", "http://a/b/c/.g"},
        {"g..", "http://a/b/c/g.."},
        {"..g", "http://a/b/c/..g"},
        {"./../g", "http://a/b/g"},
        {"./g/.", "http://a/b/c/g/"},
        {"g/./h", "http://a/b/c/g/h"},
        {"g/../h", "http://a/b/c/h"},
        {"g;x=1/./y", "http://a/b/c/g;x=1/y"},
        {"g;x=1/../y", "http://a/b/c/y"},
        {"g?y/./x", "http://a/b/c/g?y/./x"},
        {"g?y/../x", "http://a/b/c/g?y/../x"},
        {"g#s/./x", "http://a/b/c/g#s/./x"},
        {"g#s/../x", "http://a/b/c/g#s/../x"},
        {"http:g", "http:g"},
    };
    const NSURL rfcBase = url("http://a/b/c/d;p?q");
    for (const auto& [reference, expected] : rfcCases) {
        const auto resolved = NSURL::URLWithString(reference, rfcBase);
        ASSERT_TRUE(resolved) << reference;
        EXPECT_EQ(resolved->absoluteString(), expected) << reference;
    }

    // A base without a trailing slash loses its last segment, so shows/123 replaces v3.
    // ../../../etc cannot climb above the host.
    const std::tuple<std::string, std::string, std::string> joins[] = {
        {"https://127.0.0.1:8443/vela-api/v3/", "shows/123",
         "https://127.0.0.1:8443/vela-api/v3/shows/123"},
        {"https://127.0.0.1:8443/vela-api/v3", "shows/123",
         "https://127.0.0.1:8443/vela-api/shows/123"},
        {"https://h/vela-api/v3/", "search?q=a%20b", "https://h/vela-api/v3/search?q=a%20b"},
        {"https://h", "shows", "https://h/shows"},
        {"https://h/v3/", "../../../etc", "https://h/etc"},
    };
    for (const auto& [base, reference, expected] : joins) {
        const auto resolved = NSURL::URLWithString(reference, url(base));
        ASSERT_TRUE(resolved) << base << " + " << reference;
        EXPECT_EQ(resolved->absoluteString(), expected);
    }
    // A reference that is itself invalid is refused, even with a valid base.
    EXPECT_EQ(NSURL::URLWithString("a b", rfcBase), std::nullopt);
}

TEST(NSURLTest, AppendsOneEncodedPathSegment) {
    // The segment is encoded whole, including /, ?, # and UTF-8 bytes, so it cannot add segments,
    // a query or a fragment. . and .. become %2E forms so they do not act as dot segments, while
    // ... stays as it is. An empty segment leaves the URL unchanged.
    const std::tuple<std::string, std::string, std::string> cases[] = {
        {"https://h/v3", "shows", "https://h/v3/shows"},
        {"https://h/v3/", "shows", "https://h/v3/shows"},
        {"https://h", "shows", "https://h/shows"},
        {"https://h/v3?x=1#f", "a b", "https://h/v3/a%20b?x=1#f"},
        {"https://h/v3", "a/b?c#d", "https://h/v3/a%2Fb%3Fc%23d"},
        {"https://h/v3", "caf\xC3\xA9", "https://h/v3/caf%C3%A9"},
        {"https://h/v3", "..", "https://h/v3/%2E%2E"},
        {"https://h/v3", ".", "https://h/v3/%2E"},
        {"https://h/v3", "...", "https://h/v3/..."},
        {"https://h/v3", "", "https://h/v3"},
        {"a", "b:c", "a/b:c"},
    };
    for (const auto& [base, component, expected] : cases) {
        const NSURL appended = url(base).URLByAppendingPathComponent(component);
        EXPECT_EQ(appended.absoluteString(), expected);
        // An empty component leaves v3 as the last component, so only non-empty ones are checked
        // to read back.
        if (!component.empty()) {
            EXPECT_EQ(appended.lastPathComponent(), component) << expected;
        }
    }
    // In a bare relative reference a ":" in the first segment would read as a scheme.
    EXPECT_EQ(url("?q").URLByAppendingPathComponent("b:c").absoluteString(), "b%3Ac?q");
}

TEST(NSURLTest, FileURLsEncodeThePathAndMarkDirectories) {
    // # and ? are encoded so they stay part of the path, and path() decodes them back.
    const NSURL file = NSURL::fileURLWithPath("/tmp/a b/caf\xC3\xA9#1?.txt");
    EXPECT_EQ(file.absoluteString(), "file:///tmp/a%20b/caf%C3%A9%231%3F.txt");
    EXPECT_TRUE(file.isFileURL());
    EXPECT_EQ(file.path(), "/tmp/a b/caf\xC3\xA9#1?.txt");
    EXPECT_EQ(file.lastPathComponent(), "caf\xC3\xA9#1?.txt");

    // The temp directory exists, so its URL text ends with / to mark a directory.
    const std::string folder = std::filesystem::temp_directory_path().string();
    const std::string folderText = NSURL::fileURLWithPath(folder).absoluteString();
    EXPECT_EQ(folderText.back(), '/');

    // A relative path is made absolute against the current directory.
    const NSURL relative = NSURL::fileURLWithPath("notes.txt");
    EXPECT_EQ(relative.path(), (std::filesystem::current_path() / "notes.txt").string());
    EXPECT_FALSE(url("https://h/file").isFileURL());
    // The scheme is compared regardless of case.
    EXPECT_TRUE(url("FILE:///x").isFileURL());
}

}  // namespace
