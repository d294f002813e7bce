#pragma once

#include <memory>
#include <optional>

#include "platform/foundation/NSURL.h"
#include "platform/ui/UIColor.h"
#include "platform/ui/UIImageView.h"

// A remote image over a solid placeholder colour, for tiles, heroes and thumbnails. A new load
// cancels the view's previous one, so a late image never lands in a reused cell. An image from
// the network fades in; one from the memory cache shows at once. A failed load leaves the colour.
class QVPlaceHolderImageView : public UIImageView {
  public:
    using UIImageView::UIImageView;

    // Over the loading charcoal.
    void loadImageWithURL(const std::optional<NSURL>& url);
    // Over `color`, which stays as the background behind the image. No URL shows the colour.
    void loadImageWithURL(const std::optional<NSURL>& url, std::shared_ptr<UIColor> color);
};
