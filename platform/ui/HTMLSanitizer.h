#pragma once

#include <string>

// Service text going into the app's own pages. Markup is read with libxml2's HTML parser and
// written again from an allowed list: p, strong, em, b, i, br, ul, ol, li, and a with an href to
// http, https or mailto (its only attribute). Any other element is dropped with its attributes;
// the text of script, style and embedded content goes with it, that of other elements stays as
// plain text.
class HTMLSanitizer {
  public:
    static std::string cleanFragment(const std::string& html);
    // Text for an attribute value or an element's content: & < > " ' as entities.
    static std::string escape(const std::string& text);
    // Whether a link may leave the page: http, https or mailto.
    static bool isAllowedLinkScheme(const std::string& scheme);
};
