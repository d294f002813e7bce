#pragma once

#include <functional>
#include <memory>

#include "app/DataSources/QVSectionsSelectionDelegate.h"

class QVVideoObject;

using QVVideoCallback = std::function<void(const std::shared_ptr<QVVideoObject>&)>;

// Plays `video` through `delegate`, when there is one that plays videos.
void QVSelectVideo(const std::weak_ptr<QVSectionsSelectionDelegate>& delegate,
                   const std::shared_ptr<QVVideoObject>& video);

// What a video cell's more-information area calls: the details of the video (an extra or not)
// through `delegate`, when it is still there and opens details.
QVVideoCallback QVMoreInformationCallback(std::weak_ptr<QVSectionsSelectionDelegate> delegate,
                                          bool isExtra);
