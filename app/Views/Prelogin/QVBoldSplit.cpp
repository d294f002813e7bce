/*
 * Splits a text on '*', styles the first piece light and the second bold, and joins them.
 */
#include "app/Views/Prelogin/QVBoldSplit.h"

#include "app/Helpers/QVTextFormatting.h"
#include "platform/foundation/TextPieces.h"

NSAttributedString QVBoldSplit(const std::string& text, QVTextStyle lightStyle,
                               QVTextStyle boldStyle, bool upperCaseBold) {
    // Example: "New here? *Register" gives light "New here? " then bold "Register" ("REGISTER"
    // when upper-casing is asked).
    const auto pieces = TextPieces::split(text, '*');
    NSMutableAttributedString result(
        QVStyleHelper::applyTextStyle(lightStyle, std::string(pieces.front())));
    if (pieces.size() > 1) {
        result.appendAttributedString(QVStyleHelper::applyTextStyle(
            boldStyle,
            upperCaseBold ? QVUppercased(std::string(pieces[1])) : std::string(pieces[1])));
    }
    return result;
}
