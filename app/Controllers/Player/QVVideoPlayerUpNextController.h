#pragma once

#include <memory>

#include "app/Controllers/Base/QVBaseViewController.h"
#include "app/Controllers/Player/QVVideoPlayerUpNextConfiguration.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITableView.h"
#include "shared/Models/QVVideoRequest.h"

class QVPlaceHolderImageView;
class QVUpNextCountdownView;
class QVVideoPlayerUpNextController;

enum class QVUpNextState : unsigned {
    Unknown = 0,
    // At or past the credits cue point.
    Credits = 1,
    Content = 2,
};

// How the panel talks to the player.
class QVVideoPlayerUpNextDelegate {
  public:
    virtual ~QVVideoPlayerUpNextDelegate() = default;
    virtual void upNextControllerDidSelectVideoWithRequest(
        QVVideoPlayerUpNextController& controller,
        const std::shared_ptr<QVVideoRequest>& request) = 0;
    virtual void upNextControllerDidAdvanceToCreditsCuePoint(
        QVVideoPlayerUpNextController& controller) = 0;
    virtual void upNextControllerDidLeaveCreditsCuePoint(
        QVVideoPlayerUpNextController& controller) = 0;
};

// The panel that slides in at the credits: the next episode with its countdown ring, over a
// table of recommended videos. It follows the player's position, and at the end (or on a tap)
// asks the player for the chosen video.
class QVVideoPlayerUpNextController : public QVBaseViewController,
                                      public UITableViewDataSource,
                                      public UITableViewDelegate {
  public:
    static std::shared_ptr<QVVideoPlayerUpNextController> make(
        QVVideoPlayerUpNextConfiguration configuration);
    explicit QVVideoPlayerUpNextController(QVVideoPlayerUpNextConfiguration configuration);

    const QVVideoPlayerUpNextConfiguration& upNextConfiguration() const { return configuration_; }
    QVUpNextState currentState() const { return currentState_; }
    double elapsedTime() const { return elapsedTime_; }
    const std::shared_ptr<QVVideoRequest>& nextVideoRequest() const { return nextVideoRequest_; }
    bool hasNextVideo() const { return configuration_.nextVideo != nullptr; }

    void playerDidProgressToTime(double seconds);
    void playerDidEndVideo();
    void playNextVideoAction();

    // Without a credits cue point there are no credits: up next waits for the end.
    std::optional<double> creditsCuePoint() const;
    double creditsDuration() const;
    double timeUntilVideoEnd(double seconds) const;
    bool isPastCreditsCuePoint(double seconds) const;

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

    // UITableViewDataSource
    long numberOfSectionsInTableView(UITableView&) override;
    long numberOfRowsInSection(UITableView&, long section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView,
                                                           const NSIndexPath& indexPath) override;
    // UITableViewDelegate
    std::optional<CGFloat> heightForRowAtIndexPath(UITableView&, const NSIndexPath&) override;
    std::optional<CGFloat> heightForHeaderInSection(UITableView&, long section) override;
    std::shared_ptr<UIView> viewForHeaderInSection(UITableView&, long section) override;
    void didSelectRowAtIndexPath(UITableView&, const NSIndexPath& indexPath) override;

    // Outlets (accessibility identifiers carry the same names).
    std::weak_ptr<UIView> upNextHeaderView;
    std::weak_ptr<UILabel> upNextLabel, upNextVideoTitleLabel, upNextShowNameLabel;
    std::weak_ptr<QVPlaceHolderImageView> upNextStillImageView;
    std::weak_ptr<UIView> upNextStillImageContainer;
    std::weak_ptr<QVUpNextCountdownView> countdownAnimationView;
    std::weak_ptr<UITableView> recommendationsTableView;
    // The still's height (the nib's value until the device decides it).
    CGFloat upNextImageHeight = 101;

  private:
    QVVideoPlayerUpNextConfiguration configuration_;
    // The table's height for the rows that fit whole within `room`, under its section title.
    CGFloat _heightOfWholeRowsWithin(CGFloat room);
    std::shared_ptr<QVVideoRequest> nextVideoRequest_ = std::make_shared<QVVideoRequest>();
    QVUpNextState currentState_ = QVUpNextState::Unknown;
    double elapsedTime_ = 0;

    void _setState(QVUpNextState state);
    void _choose(const std::shared_ptr<QVVideoObject>& video, QVVideoRequestSource source,
                 std::optional<double> position, bool autoplayed);
};
