/*
 * Runs the browse-and-search screen. viewDidLoad wires the table, the field and the keyboard
 * observers to one data source. Every appearance starts a load overlay whose loader is
 * dataPromise, and _loadSucceeded stores the catalogue, indexes its shows by id, rebuilds the
 * table and applies a pending slug. Typing, choosing a genre or channel, and picking a show all
 * change the data source's state and then reload the table. dataSource_, allShows_ and showsById_
 * are the state these steps share, and every method that uses dataSource_ relies on viewDidLoad
 * having created it.
 */
#include "app/Controllers/Search/QVSearchViewController.h"

#include "app/Controllers/Base/QVModalNavigationViewController.h"
#include "app/Controllers/Base/QVSheetOrStack.h"
#include "app/Controllers/Show/QVShowViewController.h"
#include "app/Helpers/QVScreenSizeHelper.h"
#include "app/Helpers/QVStyleHelper.h"
#include "platform/foundation/NSBundle.h"
#include "platform/foundation/Weakly.h"
#include "platform/ui/NSValue.h"
#include "platform/ui/UIKeyboard.h"
#include "platform/ui/UINavigationController.h"
#include "shared/Categories/NSString+QVValidation.h"
#include "shared/DataManagers/QVContentDataManager.h"
#include "shared/Helpers/QVAnalyticsHelper.h"

namespace {

// Returns the first non-null model whose slug equals the given one, or null. Since slug is
// optional, a model with no slug never matches.
template <typename Model>
std::shared_ptr<Model> firstWithSlug(const std::vector<std::shared_ptr<Model>>& list,
                                     const std::string& slug) {
    for (const auto& model : list) {
        if (model && model->slug == slug) {
            return model;
        }
    }
    return nullptr;
}

}  // namespace

QVSearchViewController::QVSearchViewController(std::optional<std::string> slug)
    : initialSlug_(std::move(slug)) {}

void QVSearchViewController::viewDidLoad() {
    QVBaseViewController::viewDidLoad();
    // The same shared self becomes the selection delegate, the field's target and the field's
    // delegate.
    const auto self = sharedAs<QVSearchViewController>();
    // Created here, before any table or field callback can reach it; later methods use dataSource_
    // without checking it.
    dataSource_ = std::make_shared<QVSearchDataSource>();
    if (const auto table = tableView.lock()) {
        dataSource_->registerWithTableView(*table);
        dataSource_->selectionDelegate = self;
        // One object serves as both the table's delegate and its data source.
        table->setDelegate(dataSource_);
        table->setDataSource(dataSource_);
        table->setBackgroundColor(QVStyleHelper::blackColor());
        table->setTableFooterView(std::make_shared<UIView>());
    }
    // Small screens lift the field from the nib's 28 points to 12 below the header's top.
    if (QVScreenSizeHelper::screenSize() == QVScreenSize::Small) {
        if (const auto top = searchTextFieldTopConstraint.lock()) {
            top->setConstant(12);
        }
    }
    if (const auto field = searchTextField.lock()) {
        QVStyleHelper::applySearchTextFieldStyle(*field);
        field->setAttributedPlaceholder(QVStyleHelper::applyTextStyle(
            QVTextStyle::LargeGreyTitle, NSLocalizedString("QVSearch.Section.Title.Placeholder")));
        // Editing-changed fires on each keystroke, so the results follow the text as it is typed.
        field->addTarget(self, &QVSearchViewController::searchTextDidChange,
                         UIControlEventEditingChanged);
        field->delegate = self;
    }
    if (const auto divider = dividerView.lock()) {
        divider->setBackgroundColor(QVStyleHelper::dashboardDividerColor());
    }
    // The clear button stays hidden until there is text or a choice to clear.
    if (const auto button = clearButton.lock()) {
        button->setHidden(true);
    }
    auto& center = NSNotificationCenter::defaultCenter();
    // Both observers hold the controller weakly. The observation tokens live in members, so they
    // last as long as the controller.
    keyboardUpObservation_ = center.observe(UIKeyboardWillShowNotification, nullptr,
                                            weakly(self, &QVSearchViewController::keyboardUp));
    keyboardDownObservation_ = center.observe(UIKeyboardWillHideNotification, nullptr,
                                              weakly(self, &QVSearchViewController::keyboardDown));
}

void QVSearchViewController::viewWillAppear(bool animated) {
    QVBaseViewController::viewWillAppear(animated);
    // A show opened meanwhile moves to the top of the recent searches.
    if (allShows_) {
        // This is skipped on the first appearance, because the load only starts in viewDidAppear
        // and allShows_ is still null then.
        reloadWithAllShows(allShows_, QVSearchHistoryDataManager::allSearchHistory());
    }
    QVAnalyticsHelper::sendPageView(QVAnalyticsPage::Search, nullptr);
}

void QVSearchViewController::viewDidAppear(bool animated) {
    QVBaseViewController::viewDidAppear(animated);
    // A load runs on every appearance, not only the first.
    _startLoading();
}

void QVSearchViewController::_startLoading() {
    // A new load replaces the overlay of the last one, which may still show its error.
    if (loadingView_) {
        loadingView_->removeFromSuperview();
    }
    const auto header = headerView.lock();
    // The overlay starts at the header's bottom edge (80 points in the nib), so it leaves the
    // header uncovered; it starts at 0 if the header is gone.
    const CGFloat top = header ? CGRectGetMaxY(header->frame()) : 0;
    // If the screen has gone by the time the overlay loads, the loader yields an already fulfilled
    // promise; otherwise it runs dataPromise and drops the result.
    loadingView_ = QVLoadingView::initWithSuperview(
        *view(), top, false, true,
        weaklyOr(
            sharedAs<QVSearchViewController>(), [] { return Promise<void>::fulfilled(); },
            [](QVSearchViewController& screen) {
                return screen.dataPromise().then([](const Loaded&) {});
            }));
    loadingView_->startLoadingWithLoadAnimation(true, false);
}

Promise<QVSearchViewController::Loaded> QVSearchViewController::dataPromise() {
    _setFieldEnabled(false);
    // History is read at once and wrapped in a fulfilled promise so it can join the catalogue in
    // allOf.
    const auto rows =
        Promise<SearchHistoryRows>::fulfilled(QVSearchHistoryDataManager::allSearchHistory());
    // The load is marked as the latest. If a newer one starts before this one finishes, the
    // passthrough runs instead of _loadSucceeded. Both paths return the loaded pair, so the
    // promise resolves either way.
    latest_.start();
    const auto loadedOnly = [](const Loaded& loaded) { return loaded; };
    return allOf(QVContentDataManager::getAllShowsByRefreshingData(false), rows)
        .then(latest_.continuationOr(
            loadedOnly, weaklyOr(sharedAs<QVSearchViewController>(), loadedOnly,
                                 [](QVSearchViewController& screen, const Loaded& loaded) {
                                     screen._loadSucceeded(loaded);
                                     return loaded;
                                 })));
}

void QVSearchViewController::_loadSucceeded(const Loaded& loaded) {
    // While a genre or channel is chosen the field names it and stays disabled.
    _setFieldEnabled(!_hasChoice());
    // showsById_ is rebuilt from scratch on each load. Shows with no id are left out, and for a
    // duplicated id the later show replaces the earlier.
    allShows_ = std::get<0>(loaded);
    showsById_.clear();
    if (allShows_) {
        for (const auto& show : allShows_->shows) {
            if (show && show->showId) {
                showsById_[*show->showId] = show;
            }
        }
    }
    reloadWithAllShows(allShows_, std::get<1>(loaded));
    // This runs after the reload, so a slug's choice lands on the fresh data.
    _applyInitialSlug();
}

void QVSearchViewController::_applyInitialSlug() {
    if (!initialSlug_ || !allShows_) {
        return;
    }
    const std::string slug = *initialSlug_;
    // The slug is cleared before the selection, so it is applied once and later loads never
    // reselect it. A genre wins over a channel with the same slug.
    initialSlug_.reset();
    if (const auto genre = firstWithSlug(allShows_->genres, slug)) {
        didSelectGenre(genre);
    } else if (const auto channel = firstWithSlug(allShows_->channels, slug)) {
        didSelectChannel(channel);
    }
}

void QVSearchViewController::reloadWithAllShows(const std::shared_ptr<QVAllShows>& allShows,
                                                const SearchHistoryRows& rows) {
    // Only a catalogue that lists shows can say a show has left it.
    const bool catalogueIsComplete = allShows && !allShows->shows.empty();
    QVSearchDataSource::Shows history;
    // Rows that are nullopt count as an empty list. The rows keep their stored order.
    for (const auto& row : rows.value_or(QVSearchHistoryDataManager::Items{})) {
        const auto showId = row->valueForKey(QVSearchHistory::showIdKey).string();
        // A row with no show id is neither shown nor deleted.
        const auto found = showId ? showsById_.find(*showId) : showsById_.end();
        if (found != showsById_.end()) {
            history.push_back(found->second);
        } else if (showId && catalogueIsComplete) {
            QVSearchHistoryDataManager::deleteSearchHistoryForShowWithId(*showId);
        }
    }
    dataSource_->setupWithAllShows(allShows, std::move(history));
    _reloadResultsResettingScrollPosition(false);
}

void QVSearchViewController::textFieldDidBeginEditing(UITextField& textField) {
    // Starting to edit shows the recent searches and clears both the styled and the plain
    // placeholder.
    dataSource_->setDisplaySearchHistory(true);
    textField.setAttributedPlaceholder(std::nullopt);
    textField.setPlaceholder(std::nullopt);
    QVAnalyticsHelper::sendAction(QVAnalyticsAction::SearchFieldUsed, nullptr);
    _reloadResultsResettingScrollPosition(false);
}

void QVSearchViewController::searchTextDidChange() {
    const auto field = searchTextField.lock();
    const std::string text = field ? field->text() : std::string();
    if (const auto button = clearButton.lock()) {
        // The clear button is visible exactly while the text is non-empty.
        button->setHidden(!isNotNullOrEmpty(text));
    }
    dataSource_->setSearchString(text);
    _reloadResultsResettingScrollPosition(false);
}

bool QVSearchViewController::textFieldShouldReturn(UITextField& textField) {
    textField.resignFirstResponder();
    // Return dismisses the keyboard and hides the recent searches, leaving only the matches.
    dataSource_->setDisplaySearchHistory(false);
    _reloadResultsResettingScrollPosition(false);
    return true;
}

// Drops the genre, the channel and the text, enables the field again and scrolls the results back
// to the top.
void QVSearchViewController::clear() {
    if (const auto field = searchTextField.lock()) {
        field->setText(std::nullopt);
    }
    dataSource_->setSelectedGenre(nullptr);
    dataSource_->setSelectedChannel(nullptr);
    dataSource_->setSearchString(std::nullopt);
    _setFieldEnabled(true);
    if (const auto field = searchTextField.lock()) {
        field->resignFirstResponder();
    }
    if (const auto button = clearButton.lock()) {
        button->setHidden(true);
    }
    _reloadResultsResettingScrollPosition(true);
}

void QVSearchViewController::close() {
    if (const auto field = searchTextField.lock()) {
        field->resignFirstResponder();
    }
    QVSheetOrStack::close(*this);
}

void QVSearchViewController::didSelectGenre(const std::shared_ptr<QVGenre>& genre) {
    // A null genre passes nullopt, which enables the field and hides the clear button. A genre
    // without a display name puts "" in the field but still counts as a choice, so the field stays
    // disabled.
    _showChoiceInField(genre ? std::optional<std::string>(genre->displayName.value_or(""))
                             : std::nullopt);
    if (genre) {
        // Only genres send a browse page view; channel choices send none.
        QVAnalyticsHelper::sendPageView(QVAnalyticsPage::BrowseGenre,
                                        {{"genre-id", genre->slug.value_or("")}});
    }
    dataSource_->setSelectedGenre(genre);
    _reloadResultsResettingScrollPosition(true);
}

void QVSearchViewController::didSelectChannel(const std::shared_ptr<QVChannel>& channel) {
    _showChoiceInField(channel ? std::optional<std::string>(channel->displayName.value_or(""))
                               : std::nullopt);
    dataSource_->setSelectedChannel(channel);
    _reloadResultsResettingScrollPosition(true);
}

void QVSearchViewController::_showChoiceInField(const std::optional<std::string>& name) {
    if (const auto field = searchTextField.lock()) {
        field->setText(name);
    }
    _setFieldEnabled(!name.has_value());
    if (const auto button = clearButton.lock()) {
        button->setHidden(!name.has_value());
    }
}

void QVSearchViewController::didSelectShow(const std::shared_ptr<QVShow>& show) {
    if (!show) {
        return;
    }
    // A show without an id opens with an empty id. On a pad the page is presented inside a modal
    // navigation controller; elsewhere it is pushed, and nothing opens without a navigation
    // controller.
    auto page = std::make_shared<QVShowViewController>(show->showId.value_or(""), show->name);
    if (isPad()) {
        presentViewController(std::make_shared<QVModalNavigationViewController>(page), true);
    } else if (const auto navigation = navigationController()) {
        navigation->pushViewController(page, true);
    }
    // Shows reached by browsing a genre or channel are not recent searches.
    if (!_hasChoice()) {
        // History is still updated when no page could be opened.
        QVSearchHistoryDataManager::updateSearchHistoryForShow(*show);
    }
}

void QVSearchViewController::deleteSearchHistoryForShow(const std::shared_ptr<QVShow>& show) {
    if (show && show->showId) {
        QVSearchHistoryDataManager::deleteSearchHistoryForShowWithId(*show->showId);
    }
    // The table reloads even when the show is null. While allShows_ is null, the reload deletes no
    // history.
    reloadWithAllShows(allShows_, QVSearchHistoryDataManager::allSearchHistory());
}

void QVSearchViewController::_reloadResultsResettingScrollPosition(bool reset) {
    const auto table = tableView.lock();
    if (!table) {
        return;
    }
    // With reset false, the table reloads and keeps its scroll position.
    table->reloadData();
    if (!reset) {
        return;
    }
    // The scroll is posted to the next turn of the main run loop, so it acts on the reloaded rows.
    // It is skipped if the table has gone by then.
    RunLoop::main().post(weakly(table, [](UITableView& list) {
        // From the top whatever the first section holds: an empty one (the recent searches
        // while hidden) has no row to scroll to.
        list.setContentOffset(list.minimumContentOffset());
        if (list.numberOfSections() > 0 && list.numberOfRowsInSection(0) > 0) {
            list.scrollToRowAtIndexPath({0, 0}, UITableViewScrollPosition::Top, false);
        }
    }));
}

void QVSearchViewController::keyboardUp(const NSNotification& notification) {
    const auto table = tableView.lock();
    if (!table || !table->superview()) {
        return;
    }
    // The layout is brought up to date first, so the table's frame used below is current.
    table->layoutIfNeeded();
    // The keyboard's frame is the screen's; the table's is its superview's.
    const auto& info = notification.userInfo;
    // A notification without the keyboard's end frame changes nothing.
    const auto end = info.is_object() ? info.find(UIKeyboardFrameEndUserInfoKey) : info.end();
    if (!info.is_object() || end == info.end()) {
        return;
    }
    const CGRect keyboard = table->superview()->convertRectFromView(CGRectValue(*end), nullptr);
    // For example, a table ending at y 800 in its superview and a keyboard starting at y 500 give
    // an overlap of 300, which becomes the bottom inset. A keyboard starting below the table's end
    // leaves the insets as they are.
    const CGFloat overlap = CGRectGetMaxY(table->frame()) - keyboard.origin.y;
    if (overlap > 0) {
        table->contentInset = {0, 0, overlap, 0};
        table->scrollIndicatorInsets = {0, 0, overlap, 0};
    }
}

void QVSearchViewController::keyboardDown(const NSNotification& /*notification*/) {
    if (const auto table = tableView.lock()) {
        // Both insets go back to zero whatever the notification holds.
        table->contentInset = {0, 0, 0, 0};
        table->scrollIndicatorInsets = {0, 0, 0, 0};
    }
}

void QVSearchViewController::_setFieldEnabled(bool enabled) {
    if (const auto field = searchTextField.lock()) {
        field->setEnabled(enabled);
    }
}

bool QVSearchViewController::_hasChoice() const {
    // A choice is active while either a genre or a channel is selected.
    return dataSource_->selectedGenre() || dataSource_->selectedChannel();
}
