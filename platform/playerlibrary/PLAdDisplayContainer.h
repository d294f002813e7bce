#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/playerlibrary/PLPlaybackControllerDelegate.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIView.h"

// The ad plugin's own ad components, drawn only inside the view it is given (held weakly): while
// an advert plays, a band ("adDisplayBand") at the view's bottom-left with "Ad · <title>" and a
// "Learn more" button ("adLearnMoreButton") that opens the advert's click-through URL (http and
// https only). Companion slots are kept but not filled.
class PLAdDisplayContainer : public PLPlaybackSessionConsumer,
                             public std::enable_shared_from_this<PLAdDisplayContainer> {
  public:
    PLAdDisplayContainer(const std::shared_ptr<UIView>& adContainer,
                         std::vector<std::shared_ptr<UIView>> companionSlots);
    // A container that goes takes its components with it, also in the middle of an advert.
    ~PLAdDisplayContainer() override;

    // The band, while an advert shows (else none).
    std::shared_ptr<UIView> adBand() const { return band_ && band_->superview() ? band_ : nullptr; }
    const std::string& clickThroughURL() const { return clickThroughURL_; }

    void playbackControllerDidEnterAd(PLPlaybackController&, const Session&,
                                      const std::shared_ptr<PLAd>& ad) override;
    void playbackControllerDidExitAdSequence(PLPlaybackController&, const Session&,
                                             const std::shared_ptr<PLAdSequence>&) override;

    void learnMore();

  private:
    std::weak_ptr<UIView> container_;
    std::vector<std::shared_ptr<UIView>> companionSlots_;
    std::shared_ptr<UIView> band_;
    std::shared_ptr<UILabel> title_;
    std::shared_ptr<UIButton> learnMore_;
    std::string clickThroughURL_;
};
