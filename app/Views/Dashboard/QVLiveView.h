#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/Views/QVBaseView.h"

class UILabel;

// The live-now banner: the channel on air and the broadcast's title. On phones it fills the
// live-now row; on pads it slides in over the home screen.
class QVLiveView : public QVBaseView {
  public:
    using QVBaseView::QVBaseView;

    void awakeFromNib() override;
    void setupWithTitle(const std::optional<std::string>& title,
                        const std::optional<std::string>& channelName);

    std::weak_ptr<UILabel> liveNowLabel;
    std::weak_ptr<UILabel> liveShowTitleLabel;
};
