#pragma once

#include <optional>
#include <string>
#include <vector>

// An absolute or relative URL, RFC 3986. Parsing refuses text that is not a valid URL reference
// (spaces, non-ASCII, unescaped brackets outside a host, a bad percent escape), as the platform's
// URL parser does.
class NSURL {
  public:
    static std::optional<NSURL> URLWithString(const std::string& text);
    // `text` resolved against `base` (RFC 3986 section 5).
    static std::optional<NSURL> URLWithString(const std::string& text, const NSURL& base);
    static NSURL fileURLWithPath(const std::string& path);

    const std::string& absoluteString() const { return text_; }
    std::optional<std::string> scheme() const;
    std::optional<std::string> host() const;
    std::optional<int> port() const;
    // The path, percent-decoded ("" when the URL has none).
    std::string path() const;
    // The query without "?", still percent-encoded; no value when the URL has no "?".
    std::optional<std::string> query() const;
    std::optional<std::string> fragment() const;
    // The platform's split: "/" first for an absolute path, then each decoded segment
    // ("/shows/a/b" gives "/", "shows", "a", "b"); an empty path gives none.
    std::vector<std::string> pathComponents() const;
    std::optional<std::string> lastPathComponent() const;
    bool isFileURL() const;

    // Appends one percent-encoded path segment.
    NSURL URLByAppendingPathComponent(const std::string& component) const;

    bool operator==(const NSURL& other) const { return text_ == other.text_; }

  private:
    explicit NSURL(std::string text);
    std::string text_;
    // Offsets of the parsed parts in text_.
    struct Range {
        std::size_t start = std::string::npos;
        std::size_t length = 0;
        bool present() const { return start != std::string::npos; }
    };
    Range scheme_, authority_, host_, port_, path_, query_, fragment_;
    bool parse();
    std::string part(const Range& range) const;
};
