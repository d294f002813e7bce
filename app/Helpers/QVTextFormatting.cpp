#include "app/Helpers/QVTextFormatting.h"

#include <algorithm>
#include <cctype>

#include "platform/foundation/NSBundle.h"

std::string QVUppercased(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

std::string QVLocalizedFormat(const std::string& key, const std::string& argument) {
    std::string format = NSLocalizedString(key);
    const auto placeholder = format.find("%@");
    if (placeholder != std::string::npos) {
        format.replace(placeholder, 2, argument);
    }
    return format;
}
