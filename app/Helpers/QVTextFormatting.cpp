/*
 * Uppercases UTF-8 text through ICU's case map and fills a strings-table format with one argument.
 */
#include "app/Helpers/QVTextFormatting.h"

#include <unicode/ucasemap.h>

#include <memory>

#include "platform/foundation/NSBundle.h"

std::string QVUppercased(std::string text) {
    UErrorCode status = U_ZERO_ERROR;
    // The root locale: the same capitals whatever the device's language.
    const std::unique_ptr<UCaseMap, decltype(&ucasemap_close)> map(
        ucasemap_open("", U_FOLD_CASE_DEFAULT, &status), &ucasemap_close);
    // A map that failed to open, or empty text, returns the input untouched.
    if (U_FAILURE(status) || text.empty()) {
        return text;
    }
    const auto upper = [&](std::string& into) {
        // Reset each time, since ICU functions do nothing when handed a status that has already
        // failed.
        status = U_ZERO_ERROR;
        return ucasemap_utf8ToUpper(map.get(), into.data(), static_cast<int32_t>(into.size()),
                                    text.data(), static_cast<int32_t>(text.size()), &status);
    };
    // A first guess of the input's size; capitals may take more bytes, so an overflow reports the
    // needed length and the second pass uses it.
    std::string result(text.size(), '\0');
    int32_t length = upper(result);
    if (status == U_BUFFER_OVERFLOW_ERROR) {
        result.assign(static_cast<std::size_t>(length), '\0');
        length = upper(result);
    }
    if (U_FAILURE(status)) {
        return text;
    }
    result.resize(static_cast<std::size_t>(length));
    return result;
}

std::string QVLocalizedFormat(const std::string& key, const std::string& argument) {
    std::string format = NSLocalizedString(key);
    const auto placeholder = format.find("%@");
    if (placeholder != std::string::npos) {
        // Only the first "%@" is replaced; without one, the format comes back as it is.
        format.replace(placeholder, 2, argument);
    }
    return format;
}
