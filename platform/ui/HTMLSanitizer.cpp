#include "platform/ui/HTMLSanitizer.h"

#include <libxml/HTMLparser.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <memory>
#include <string_view>

namespace {

constexpr std::array kAllowedElements = {"p",  "strong", "em", "b",  "i",
                                         "br", "ul",     "ol", "li", "a"};
// Dropped with everything inside them.
constexpr std::array kDroppedElements = {"script",   "style",    "iframe",   "object", "embed",
                                         "noscript", "template", "textarea", "select", "head",
                                         "title",    "svg",      "math"};

template <std::size_t N>
bool contains(const std::array<const char*, N>& names, std::string_view name) {
    return std::any_of(names.begin(), names.end(),
                       [name](const char* candidate) { return name == candidate; });
}

std::string lowercased(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::string_view nameOf(const xmlNode& node) {
    return node.name ? std::string_view(reinterpret_cast<const char*>(node.name))
                     : std::string_view();
}

// The scheme of a link as a browser reads it: blanks and control characters before it are
// skipped and tabs and line breaks inside it ignored, so " java\tscript:" is a script link; any
// other character (a space, a control) inside makes the link a path without a scheme.
std::string schemeOfLink(const std::string& href) {
    std::size_t at = 0;
    while (at < href.size() && static_cast<unsigned char>(href[at]) <= ' ') {
        ++at;
    }
    std::string scheme;
    for (; at < href.size(); ++at) {
        const auto c = static_cast<unsigned char>(href[at]);
        if (c == '\t' || c == '\n' || c == '\r') {
            continue;
        }
        if (c == ':') {
            return lowercased(scheme);
        }
        const bool schemeCharacter = scheme.empty()
                                         ? std::isalpha(c) != 0
                                         : std::isalnum(c) != 0 || c == '+' || c == '-' || c == '.';
        if (!schemeCharacter) {
            return {};
        }
        scheme.push_back(static_cast<char>(c));
    }
    return {};
}

std::string attribute(const xmlNode& node, const char* name) {
    xmlChar* value = xmlGetProp(&node, reinterpret_cast<const xmlChar*>(name));
    if (!value) {
        return {};
    }
    std::string text(reinterpret_cast<const char*>(value));
    xmlFree(value);
    return text;
}

void writeChildren(const xmlNode& parent, std::string& out);

void writeNode(const xmlNode& node, std::string& out) {
    if (node.type == XML_TEXT_NODE || node.type == XML_CDATA_SECTION_NODE) {
        if (node.content) {
            out += HTMLSanitizer::escape(reinterpret_cast<const char*>(node.content));
        }
        return;
    }
    if (node.type != XML_ELEMENT_NODE) {
        return;
    }
    const std::string name = lowercased(std::string(nameOf(node)));
    if (contains(kDroppedElements, name)) {
        return;
    }
    if (!contains(kAllowedElements, name)) {
        writeChildren(node, out);
        return;
    }
    if (name == "br") {
        out += "<br>";
        return;
    }
    if (name == "a") {
        const std::string href = attribute(node, "href");
        if (HTMLSanitizer::isAllowedLinkScheme(schemeOfLink(href))) {
            out += "<a href=\"" + HTMLSanitizer::escape(href) + "\">";
        } else {
            out += "<a>";
        }
    } else {
        out += "<" + name + ">";
    }
    writeChildren(node, out);
    out += "</" + name + ">";
}

void writeChildren(const xmlNode& parent, std::string& out) {
    for (const xmlNode* child = parent.children; child; child = child->next) {
        writeNode(*child, out);
    }
}

}  // namespace

std::string HTMLSanitizer::cleanFragment(const std::string& html) {
    if (html.empty()) {
        return {};
    }
    // The fragment is read as the body of a page of its own, so nothing in it can close or
    // reopen the page around it.
    const std::string page = "<!DOCTYPE html><html><head><meta charset=\"utf-8\"></head><body>" +
                             html + "</body></html>";
    const std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)> document(
        htmlReadMemory(page.data(), static_cast<int>(page.size()), nullptr, "UTF-8",
                       HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET),
        &xmlFreeDoc);
    if (!document) {
        return escape(html);
    }
    // Text that closes the body early lands after it, and text after a closed page starts a
    // second root: every top-level node is written (the head is dropped).
    std::string out;
    for (const xmlNode* node = document->children; node; node = node->next) {
        writeNode(*node, out);
    }
    return out;
}

std::string HTMLSanitizer::escape(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&#39;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

bool HTMLSanitizer::isAllowedLinkScheme(const std::string& scheme) {
    const std::string lower = lowercased(scheme);
    return lower == "http" || lower == "https" || lower == "mailto";
}
