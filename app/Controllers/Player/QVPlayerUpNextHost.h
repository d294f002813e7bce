#pragma once

#include <memory>

class QVVideoObject;
class UIView;

// The player as its up-next presenter sees it.
class QVPlayerUpNextHost {
  public:
    // The views up next moves: the player's own, the panel's container, the video and the bar.
    struct Views {
        std::shared_ptr<UIView> root, container, video, controlsBar;
    };

    virtual std::shared_ptr<QVVideoObject> video() const = 0;
    virtual double videoDuration() const = 0;
    virtual double videoElapsedTime() const = 0;
    // Null parts before the player's views are made.
    virtual Views upNextViews() = 0;
    // Reports the watch position now.
    virtual void recordPlaystate() = 0;

  protected:
    ~QVPlayerUpNextHost() = default;
};
