#pragma once

#include <memory>
#include <optional>

#include "app/Views/QVPlaceHolderImageView.h"

// Loads an image URL whose "[width]" and "[height]" are filled with the view's frame size, over
// `color`. No URL (or one that cannot be filled) shows the colour alone.
void QVLoadImageFittingView(QVPlaceHolderImageView& view, const std::optional<NSURL>& url,
                            std::shared_ptr<UIColor> color);
