#include "app/Views/Prelogin/QVBoldSplit.h"

#include <algorithm>
#include <cctype>

#include "platform/foundation/TextPieces.h"

std::string QVUpperCased(std::string_view text) {
    std::string result(text);
    std::transform(result.begin(), result.end(), result.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return result;
}

NSAttributedString QVBoldSplit(const std::string& text, QVTextStyle lightStyle,
                               QVTextStyle boldStyle, bool upperCaseBold) {
    const auto pieces = TextPieces::split(text, '*');
    NSMutableAttributedString result(
        QVStyleHelper::applyTextStyle(lightStyle, std::string(pieces.front())));
    if (pieces.size() > 1) {
        result.appendAttributedString(QVStyleHelper::applyTextStyle(
            boldStyle, upperCaseBold ? QVUpperCased(pieces[1]) : std::string(pieces[1])));
    }
    return result;
}
