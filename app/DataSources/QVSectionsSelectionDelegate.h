#pragma once

#include <memory>

#include "platform/foundation/CGGeometry.h"

class QVShow;
class QVVideoObject;
class QVLiveBroadcast;

// What the browsing screens hear when a viewer picks something in their collections. Every call
// is optional: the defaults do nothing and answer that they are not implemented, so a sender
// checks the matching respondsTo... first.
class QVSectionsSelectionDelegate {
  public:
    virtual ~QVSectionsSelectionDelegate() = default;

    // `frame` is the tapped tile's, in window coordinates, for the show page's zoom.
    virtual void didSelectShow(const std::shared_ptr<QVShow>& /*show*/, CGRect /*frame*/) {}
    virtual bool respondsToDidSelectShow() const { return false; }
    virtual void didSelectVideo(const std::shared_ptr<QVVideoObject>& /*video*/) {}
    virtual bool respondsToDidSelectVideo() const { return false; }
    virtual void didSelectMoreInformationForVideo(const std::shared_ptr<QVVideoObject>& /*video*/,
                                                  bool /*isExtra*/) {}
    virtual bool respondsToDidSelectMoreInformationForVideo() const { return false; }
    virtual void didSelectLiveBroadcast(const std::shared_ptr<QVLiveBroadcast>& /*broadcast*/) {}
    virtual bool respondsToDidSelectLiveBroadcast() const { return false; }
};
