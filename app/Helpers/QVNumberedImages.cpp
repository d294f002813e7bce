/*
 * Loads animation frames named by a prefix and a two-digit-or-wider frame number, in frame order,
 * keeping only the names that resolve to an image.
 */
#include "app/Helpers/QVNumberedImages.h"

#include <algorithm>
#include <cstdio>

#include "platform/ui/UIImage.h"

std::vector<std::shared_ptr<UIImage>> QVNumberedImages(const std::string& prefix, long firstFrame,
                                                       long lastFrame) {
    std::vector<std::shared_ptr<UIImage>> images;
    // A negative first frame starts at 0. A last frame below the start gives an empty list.
    for (long frame = std::max(firstFrame, 0L); frame <= lastFrame; ++frame) {
        char number[24];
        // Frame 3 becomes "_03" and frame 123 becomes "_123".
        std::snprintf(number, sizeof number, "_%02ld", frame);
        // A missing frame is skipped, so positions in the result can differ from frame numbers.
        if (auto image = UIImage::imageNamed(prefix + number)) {
            images.push_back(std::move(image));
        }
    }
    return images;
}
