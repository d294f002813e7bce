/*
 * Routes video taps from cells to the page's selection delegate. Both paths hold the delegate
 * weakly and do nothing once it is gone or does not answer the call.
 */
#include "app/DataSources/QVVideoSelection.h"

#include <utility>

void QVSelectVideo(const std::weak_ptr<QVSectionsSelectionDelegate>& delegate,
                   const std::shared_ptr<QVVideoObject>& video) {
    const auto strong = delegate.lock();
    // A null video is not passed on.
    if (strong && video && strong->respondsToDidSelectVideo()) {
        strong->didSelectVideo(video);
    }
}

QVVideoCallback QVMoreInformationCallback(std::weak_ptr<QVSectionsSelectionDelegate> delegate,
                                          bool isExtra) {
    // The callback keeps only a weak reference, so a cell holding it does not keep the delegate
    // alive.
    return [delegate = std::move(delegate), isExtra](const std::shared_ptr<QVVideoObject>& video) {
        const auto strong = delegate.lock();
        if (strong && strong->respondsToDidSelectMoreInformationForVideo()) {
            strong->didSelectMoreInformationForVideo(video, isExtra);
        }
    };
}
