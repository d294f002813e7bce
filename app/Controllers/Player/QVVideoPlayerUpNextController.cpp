/*
 * Builds and runs the up-next panel. make() creates the controller and adds its view to the
 * configured container. viewDidLoad fills the header from the next video and makes the controller
 * the non-scrolling table's delegate and data source. viewDidLayoutSubviews places the header and
 * cuts the table to whole rows. The player calls playerDidProgressToTime, which moves the
 * countdown ring and switches between content and credits, telling the delegate only when the
 * state changes. The end of the video, the play-next action and a tap on a row each refill the
 * single nextVideoRequest_ and pass it to the delegate.
 */
#include "app/Controllers/Player/QVVideoPlayerUpNextController.h"

#include <algorithm>
#include <cmath>

#include "app/Controllers/Player/QVUpNextCountdownView.h"
#include "app/Controllers/Player/QVVideoPlayerUpNextRecommendationCell.h"
#include "app/Helpers/QVScreenSizeHelper.h"
#include "app/Helpers/QVStyleHelper.h"
#include "app/Views/QVHeaderDividerView.h"
#include "app/Views/QVPlaceHolderImageView+SizedURL.h"
#include "app/Views/QVReuseIdentifier.h"
#include "platform/foundation/NSBundle.h"
#include "platform/foundation/UIScreen.h"
#include "platform/ui/UINib.h"

namespace {

constexpr QVTextStyle kHeaderTextStyle = QVTextStyle::SectionHeader;
constexpr QVTextStyle kTitleTextStyle = QVTextStyle::Detail;
constexpr QVTextStyle kShowTextStyle = QVTextStyle::ItemTitle;
// A long title wraps beside a tall still, up to this many lines.
constexpr CGFloat kTitleLinesAtMost = 3;

// The screen's height in landscape, whichever way the device is held now.
CGFloat landscapeScreenHeight() {
    const auto size = UIScreen::mainScreen()->bounds().size;
    return std::min(size.width, size.height);
}

std::shared_ptr<UIColor> stillColor() {
    return QVStyleHelper::loadingImageCharcoalColor();
}

}  // namespace

// The container is held weakly: if it is already gone, the panel is not added anywhere but the
// controller is still returned.
std::shared_ptr<QVVideoPlayerUpNextController> QVVideoPlayerUpNextController::make(
    QVVideoPlayerUpNextConfiguration configuration) {
    auto controller = std::make_shared<QVVideoPlayerUpNextController>(std::move(configuration));
    const auto container = controller->configuration_.containerView.lock();
    if (container) {
        container->setBackgroundColor(UIColor::clearColor());
        const auto& panel = controller->view();
        panel->setFrame(container->bounds());
        panel->autoresizingMask =
            UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight;
        panel->setBackgroundColor(UIColor::blackColor());
        container->addSubview(panel);
    }
    return controller;
}

QVVideoPlayerUpNextController::QVVideoPlayerUpNextController(
    QVVideoPlayerUpNextConfiguration configuration)
    : configuration_(std::move(configuration)) {}

void QVVideoPlayerUpNextController::viewDidLoad() {
    QVBaseViewController::viewDidLoad();
    const auto& next = configuration_.nextVideo;
    if (const auto label = upNextLabel.lock()) {
        label->setAttributedText(QVStyleHelper::applyTextStyle(
            kHeaderTextStyle, NSLocalizedString("QVPlayer.UpNext.NextVideo")));
    }
    // The still's height is 151 on an iPad. Elsewhere it is 101 when the shorter screen side is
    // over 320 (375 gives 101), and 58 otherwise.
    upNextImageHeight = isPad() ? 151 : (landscapeScreenHeight() > 320 ? 101 : 58);
    // Lays out first, so the image is requested for the still's laid-out frame.
    view()->layoutIfNeeded();
    if (const auto still = upNextStillImageView.lock(); still && next) {
        // With no images the still is loaded with no URL and only the charcoal colour.
        QVLoadImageFittingView(*still, next->images ? next->images->videoTile : std::nullopt,
                               stillColor());
    }
    if (const auto container = upNextStillImageContainer.lock()) {
        // The still is dimmed so the ring and text over it stand out.
        container->setAlpha(0.4);
    }
    if (const auto title = upNextVideoTitleLabel.lock()) {
        title->setAttributedText(QVStyleHelper::applyTextStyle(
            kTitleTextStyle, next ? next->name.value_or("") : std::string()));
    }
    if (const auto show = upNextShowNameLabel.lock()) {
        show->setAttributedText(QVStyleHelper::applyTextStyle(
            kShowTextStyle, next ? next->showTitle.value_or("") : std::string()));
    }
    if (const auto ring = countdownAnimationView.lock()) {
        // The ring stays hidden until the credits begin.
        ring->didFinishLoading();
    }
    if (const auto header = upNextHeaderView.lock()) {
        // Without a next video the header is hidden; viewDidLayoutSubviews then gives it no
        // height.
        header->setHidden(!next);
    }
    if (const auto table = recommendationsTableView.lock()) {
        // An empty footer and no scrolling, because the rows are cut to whole rows in layout.
        table->setTableFooterView(std::make_shared<UIView>(CGRectZero));
        table->bounces = false;
        table->scrollEnabled = false;
        table->separatorStyle = UITableViewCellSeparatorStyle::None;
        table->setBackgroundColor(UIColor::clearColor());
        const auto self = sharedAs<QVVideoPlayerUpNextController>();
        table->setDelegate(self);
        table->setDataSource(self);
        const auto identifier = QVReuseIdentifier<QVVideoPlayerUpNextRecommendationCell>();
        table->registerNib(UINib::nibWithNibName(identifier), identifier);
    }
}

// The header shows the next video's still with the ring over it, and beside it "up next", the
// show and the title, which wraps where the still leaves room. The recommendations fill the rest
// in whole rows: the table doesn't scroll, so a row it can't show whole is left out. Without a
// next video the header takes no room.
void QVVideoPlayerUpNextController::viewDidLayoutSubviews() {
    const auto bounds = view()->bounds();
    // The header, the table's section title and its rows share one indent.
    const CGFloat margin = QVStyleHelper::dashboardTitlesIndent();
    CGFloat headerHeight = 0;
    if (const auto header = upNextHeaderView.lock(); header && configuration_.nextVideo) {
        const CGFloat labelHeight = 24;
        const CGFloat showHeight = 21;
        const CGFloat titleLineHeight = 18;
        // The still is 16:9, so a height of 101 gives a width of about 179.6.
        const CGRect still{margin, margin, upNextImageHeight * 16 / 9, upNextImageHeight};
        for (const auto& view : {std::shared_ptr<UIView>(upNextStillImageView.lock()),
                                 upNextStillImageContainer.lock()}) {
            if (view) {
                view->setFrame(still);
            }
        }
        if (const auto ring = countdownAnimationView.lock()) {
            // The ring is 60% of the still's height, capped at 56: 101 gives 56, and 58 gives
            // 34.8.
            const CGFloat side = std::min<CGFloat>(upNextImageHeight * 0.6, 56);
            ring->setFrame(
                {CGRectGetMidX(still) - side / 2, CGRectGetMidY(still) - side / 2, side, side});
        }
        const CGFloat textLeft = CGRectGetMaxX(still) + 12;
        // Never negative, even when the still leaves no room beside it.
        const CGFloat textWidth = std::max<CGFloat>(0, bounds.size.width - textLeft - margin);
        CGFloat titleHeight = titleLineHeight;
        const auto title = upNextVideoTitleLabel.lock();
        if (title) {
            // The title gets the lines that fit under the header label and the show name. For a
            // still 101 high there are 56 points, floor(56 / 18) = 3, so 3 lines; 58 leaves 13,
            // which gives 0, raised to 1; 151 gives 5, cut to 3.
            const CGFloat room = upNextImageHeight - labelHeight - showHeight;
            title->numberOfLines = static_cast<int>(
                std::clamp<CGFloat>(std::floor(room / titleLineHeight), 1, kTitleLinesAtMost));
            // The measured height is held between one line and the allowed lines: a 40-point title
            // stays 40, and a 60-point title with 3 lines is cut to 54.
            titleHeight =
                std::clamp<CGFloat>(title->sizeThatFits({textWidth, 0}).height, titleLineHeight,
                                    title->numberOfLines * titleLineHeight);
        }
        const CGFloat textHeight = labelHeight + showHeight + titleHeight;
        // The text block is centred on the still; when the text is taller it starts at the margin.
        const CGFloat textTop = margin + std::max<CGFloat>(0, (upNextImageHeight - textHeight) / 2);
        if (const auto label = upNextLabel.lock()) {
            label->setFrame({textLeft, textTop, textWidth, labelHeight});
        }
        if (const auto show = upNextShowNameLabel.lock()) {
            show->setFrame({textLeft, textTop + labelHeight, textWidth, showHeight});
        }
        if (title) {
            title->setFrame({textLeft, textTop + labelHeight + showHeight, textWidth, titleHeight});
        }
        // The taller of the still and the text, with a margin above and below: a still of 101 and
        // text of 24 + 21 + 54 = 99 give 101 plus two margins.
        headerHeight = margin + std::max(upNextImageHeight, textHeight) + margin;
        header->setFrame({0, 0, bounds.size.width, headerHeight});
    }
    if (const auto table = recommendationsTableView.lock()) {
        const CGFloat room = std::max<CGFloat>(0, bounds.size.height - headerHeight);
        // The table starts under the header and is only as tall as its whole rows.
        table->setFrame({0, headerHeight, bounds.size.width, _heightOfWholeRowsWithin(room)});
    }
}

// Returns room unchanged when there is no table, no recommendation, no positive row height, or not
// even room for the section header. Example: header 31, rows 80 and room 250 give floor(219 / 80)
// = 2 rows, so 31 + 160 = 191. The row count is also capped by the number of recommendations.
CGFloat QVVideoPlayerUpNextController::_heightOfWholeRowsWithin(CGFloat room) {
    const auto table = recommendationsTableView.lock();
    if (!table || configuration_.recommendedVideos.empty()) {
        return room;
    }
    const CGFloat sectionHeader = heightForHeaderInSection(*table, 0).value_or(0);
    const CGFloat row =
        heightForRowAtIndexPath(*table, NSIndexPath::indexPathForRow(0, 0)).value_or(0);
    if (row <= 0 || room < sectionHeader) {
        return room;
    }
    const auto rows =
        std::min<CGFloat>(std::floor((room - sectionHeader) / row),
                          static_cast<CGFloat>(configuration_.recommendedVideos.size()));
    return sectionHeader + rows * row;
}

// MARK: countdown

std::optional<double> QVVideoPlayerUpNextController::creditsCuePoint() const {
    // Without a current video there is no cue point.
    return configuration_.currentVideo ? configuration_.currentVideo->creditsCuePoint
                                       : std::nullopt;
}

double QVVideoPlayerUpNextController::creditsDuration() const {
    const double duration =
        configuration_.currentVideo ? configuration_.currentVideo->duration.value_or(0) : 0;
    // Duration minus the cue point; without a cue point this is 0. A 1200-second video with its
    // cue at 1140 has 60 seconds of credits.
    return duration - creditsCuePoint().value_or(duration);
}

double QVVideoPlayerUpNextController::timeUntilVideoEnd(double seconds) const {
    const double duration =
        configuration_.currentVideo ? configuration_.currentVideo->duration.value_or(0) : 0;
    // Negative once seconds passes the duration.
    return duration - seconds;
}

bool QVVideoPlayerUpNextController::isPastCreditsCuePoint(double seconds) const {
    const auto cuePoint = creditsCuePoint();
    // False without a cue point, so such a video never enters the credits state.
    return cuePoint && seconds >= *cuePoint;
}

void QVVideoPlayerUpNextController::playerDidProgressToTime(double seconds) {
    // Before the cue point the state returns to content, which also covers seeking back out of the
    // credits.
    elapsedTime_ = seconds;
    if (!isPastCreditsCuePoint(seconds)) {
        _setState(QVUpNextState::Content);
        return;
    }
    const double credits = creditsDuration();
    // Credits of no length are over as soon as they begin.
    const double percentage = credits > 0 ? (credits - timeUntilVideoEnd(seconds)) / credits : 1.0;
    if (const auto ring = countdownAnimationView.lock()) {
        ring->setPercentage(percentage);
    }
    // The ring is moved before the state changes, so it holds the current fraction when it is
    // shown.
    _setState(QVUpNextState::Credits);
}

void QVVideoPlayerUpNextController::_setState(QVUpNextState state) {
    // Progress calls arrive repeatedly with the same state; only a change shows or hides the ring
    // and tells the delegate.
    if (state == currentState_) {
        return;
    }
    currentState_ = state;
    const auto ring = countdownAnimationView.lock();
    const auto delegate = configuration_.delegate.lock();
    if (state == QVUpNextState::Credits) {
        if (ring) {
            ring->didBeginLoading();
        }
        if (delegate) {
            delegate->upNextControllerDidAdvanceToCreditsCuePoint(*this);
        }
    } else {
        if (ring) {
            ring->didFinishLoading();
        }
        if (delegate) {
            delegate->upNextControllerDidLeaveCreditsCuePoint(*this);
        }
    }
}

// MARK: choices

void QVVideoPlayerUpNextController::_choose(const std::shared_ptr<QVVideoObject>& video,
                                            QVVideoRequestSource source,
                                            std::optional<double> position, bool autoplayed) {
    // With no next video, the end of the video and the play-next action do nothing.
    if (!video) {
        return;
    }
    // The same request object is refilled on each choice and handed to the delegate each time.
    nextVideoRequest_->video = video;
    nextVideoRequest_->source = source;
    nextVideoRequest_->recommendationPosition = position;
    nextVideoRequest_->wasAutoplayed = autoplayed;
    if (const auto delegate = configuration_.delegate.lock()) {
        delegate->upNextControllerDidSelectVideoWithRequest(*this, nextVideoRequest_);
    }
}

void QVVideoPlayerUpNextController::playerDidEndVideo() {
    // Reaching the end counts as autoplay; the play-next action at 749 does not.
    _choose(configuration_.nextVideo, QVVideoRequestSource::UpNext, std::nullopt, true);
}

void QVVideoPlayerUpNextController::playNextVideoAction() {
    _choose(configuration_.nextVideo, QVVideoRequestSource::UpNext, std::nullopt, false);
}

// MARK: table

long QVVideoPlayerUpNextController::numberOfSectionsInTableView(UITableView&) {
    // With no recommendations the table has no section, so no "recommended" header shows either.
    return configuration_.recommendedVideos.empty() ? 0 : 1;
}

long QVVideoPlayerUpNextController::numberOfRowsInSection(UITableView&, long) {
    return static_cast<long>(configuration_.recommendedVideos.size());
}

std::shared_ptr<UITableViewCell> QVVideoPlayerUpNextController::cellForRowAtIndexPath(
    UITableView& tableView, const NSIndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<QVVideoPlayerUpNextRecommendationCell>(
        tableView.dequeueReusableCellWithIdentifier(
            QVReuseIdentifier<QVVideoPlayerUpNextRecommendationCell>(), indexPath));
    if (cell) {
        // at() throws if the row is past the end of the recommendations.
        cell->setupWithVideo(
            configuration_.recommendedVideos.at(static_cast<std::size_t>(indexPath.row())));
    }
    return cell;
}

std::optional<CGFloat> QVVideoPlayerUpNextController::heightForRowAtIndexPath(UITableView&,
                                                                              const NSIndexPath&) {
    // Row heights follow the same screen classes as the still: 120 on an iPad, 80 when the shorter
    // screen side is over 320, and 63 otherwise. _heightOfWholeRowsWithin uses these heights too.
    return isPad() ? 120 : (landscapeScreenHeight() > 320 ? 80 : 63);
}

std::optional<CGFloat> QVVideoPlayerUpNextController::heightForHeaderInSection(UITableView&, long) {
    return isPad() ? 36 : 31;
}

std::shared_ptr<UIView> QVVideoPlayerUpNextController::viewForHeaderInSection(UITableView&, long) {
    // A new header view is made on each call.
    const auto header = QVBaseView::make<QVHeaderDividerView>();
    header->setTitle(NSLocalizedString("QVPlayer.UpNext.Recommended"));
    return header;
}

void QVVideoPlayerUpNextController::didSelectRowAtIndexPath(UITableView&,
                                                            const NSIndexPath& indexPath) {
    // Rows past the end are ignored. The position is counted from 1, so row 0 is sent as 1.0.
    const auto row = static_cast<std::size_t>(indexPath.row());
    if (row < configuration_.recommendedVideos.size()) {
        _choose(configuration_.recommendedVideos[row], QVVideoRequestSource::Recommendation,
                static_cast<double>(row + 1), false);
    }
}
