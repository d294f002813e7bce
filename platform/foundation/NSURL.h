#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// An absolute or relative URL, RFC 3986. Parsing refuses text that is not a valid URL reference
// (spaces, non-ASCII, unescaped brackets outside a host, a bad percent escape), as the platform's
// URL parser does.
class NSURL {
  public:
    static std::optional<NSURL> URLWithString(std::string text);
    // `text` resolved against `base` (RFC 3986 section 5).
    static std::optional<NSURL> URLWithString(const std::string& text, const NSURL& base);
    static NSURL fileURLWithPath(const std::string& path);

    const std::string& absoluteString() const { return text_; }
    std::optional<std::string> scheme() const;
    std::optional<std::string> host() const;
    std::optional<int> port() const;
    // The path, percent-decoded ("" when the URL has none); a trailing "/" is dropped, as on the
    // platform, except from the root path "/".
    std::string path() const;
    // The query without "?", still percent-encoded; no value when the URL has no "?".
    std::optional<std::string> query() const;
    std::optional<std::string> fragment() const;
    // The platform's split: "/" first for an absolute path, then each decoded segment
    // ("/shows/a/b" gives "/", "shows", "a", "b"); an empty path gives none.
    std::vector<std::string> pathComponents() const;
    std::optional<std::string> lastPathComponent() const;
    bool isFileURL() const;

    // Appends one path segment, percent-encoded with URLPathSegmentAllowed (so a "/" in it stays
    // inside the segment), before any query or fragment. A segment of only dots is encoded as
    // well, so it never climbs the path.
    NSURL URLByAppendingPathComponent(const std::string& component) const;

    bool operator==(const NSURL& other) const { return text_ == other.text_; }

  private:
    struct Components;
    // Offsets of the parsed parts in text_; 32 bits each keep a URL small, as catalogues hold
    // hundreds of thousands of them, and no URL text comes near 4 GB (a longer one is refused).
    struct Range {
        static constexpr std::uint32_t kAbsent = UINT32_MAX;
        std::uint32_t start = kAbsent;
        std::uint32_t length = 0;

        Range() = default;
        Range(std::size_t start, std::size_t length)
            : start(static_cast<std::uint32_t>(start)),
              length(static_cast<std::uint32_t>(length)) {}
        bool present() const { return start != kAbsent; }
    };

    explicit NSURL(std::string text) : text_(std::move(text)) {}
    bool parse();
    bool parseAuthority(std::size_t start, std::size_t end);
    std::string_view part(const Range& range) const;
    std::optional<std::string_view> optionalPart(const Range& range) const;
    Components components() const;

    std::string text_;
    Range scheme_, authority_, host_, port_, path_, query_, fragment_;
};
