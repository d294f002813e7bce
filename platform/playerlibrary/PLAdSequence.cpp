/*
 * Finds an advert's position in its break by comparing pointers, not contents.
 */
#include "platform/playerlibrary/PLAdSequence.h"

std::optional<std::size_t> PLAdSequence::indexOfAd(const PLAd* ad) const {
    for (std::size_t index = 0; index < ads.size(); ++index) {
        if (ads[index].get() == ad) {
            return index;
        }
    }
    return std::nullopt;
}
