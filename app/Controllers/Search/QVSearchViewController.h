#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>

#include "app/Controllers/Base/QVBaseViewController.h"
#include "app/DataManagers/QVSearchHistoryDataManager.h"
#include "app/DataSources/QVSearchDataSource.h"
#include "app/Helpers/QVLatestLoad.h"
#include "app/Views/QVLoadingView.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/promise/Promise.h"
#include "platform/ui/NSLayoutConstraint.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UITextField.h"
#include "platform/ui/UITextFieldDelegate.h"

// Browse and search: a search field over a table of the recent searches, the channels and the
// genres of the catalogue, or of the shows a choice or the typed text finds. A chosen show opens
// its page and, when it came from typed text or the recent list, joins the recent searches.
class QVSearchViewController : public QVBaseViewController,
                               public QVSearchSelectionDelegate,
                               public UITextFieldDelegate {
  public:
    using SearchHistoryRows = std::optional<QVSearchHistoryDataManager::Items>;
    using Loaded = std::tuple<std::shared_ptr<QVAllShows>, SearchHistoryRows>;

    // A slug selects the genre, or failing that the channel, of that slug once the catalogue
    // has loaded.
    explicit QVSearchViewController(std::optional<std::string> slug = std::nullopt);
    const std::optional<std::string>& initialSlug() const { return initialSlug_; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;

    void didSelectGenre(const std::shared_ptr<QVGenre>& genre) override;
    void didSelectChannel(const std::shared_ptr<QVChannel>& channel) override;
    void didSelectShow(const std::shared_ptr<QVShow>& show) override;
    void deleteSearchHistoryForShow(const std::shared_ptr<QVShow>& show) override;

    void textFieldDidBeginEditing(UITextField& textField) override;
    bool textFieldShouldReturn(UITextField& textField) override;
    void searchTextDidChange();
    void clear();
    void close();

    void keyboardUp(const NSNotification& notification);
    void keyboardDown(const NSNotification& notification);

    // Disables the field, then loads the catalogue (from the cache when it can) with the recent
    // searches and shows them.
    Promise<Loaded> dataPromise();
    // The recent searches whose shows are in the catalogue, newest first. Those whose shows
    // left the catalogue are deleted, but only when the catalogue loaded in full: an empty one
    // never wipes the list.
    void reloadWithAllShows(const std::shared_ptr<QVAllShows>& allShows,
                            const SearchHistoryRows& rows);

    const std::shared_ptr<QVSearchDataSource>& dataSource() const { return dataSource_; }
    const std::shared_ptr<QVAllShows>& allShows() const { return allShows_; }
    const std::shared_ptr<QVLoadingView>& loadingView() const { return loadingView_; }

    std::weak_ptr<UIView> headerView;
    std::weak_ptr<UIButton> closeButton;
    std::weak_ptr<UITextField> searchTextField;
    std::weak_ptr<UIButton> clearButton;
    std::weak_ptr<UIView> dividerView;
    std::weak_ptr<NSLayoutConstraint> searchTextFieldTopConstraint;
    std::weak_ptr<UITableView> tableView;

  private:
    // A new overlay below the header runs dataPromise.
    void _startLoading();
    void _reloadResultsResettingScrollPosition(bool reset);
    // Shows a genre's or channel's name in the field, which stays disabled while it is chosen;
    // nothing clears the field and enables it again.
    void _showChoiceInField(const std::optional<std::string>& name);
    void _setFieldEnabled(bool enabled);
    bool _hasChoice() const;
    void _loadSucceeded(const Loaded& loaded);
    void _applyInitialSlug();

    std::shared_ptr<QVSearchDataSource> dataSource_;
    std::shared_ptr<QVAllShows> allShows_;
    std::map<std::string, std::shared_ptr<QVShow>> showsById_;
    std::optional<std::string> initialSlug_;
    std::shared_ptr<QVLoadingView> loadingView_;
    QVLatestLoad latest_;
    NSNotificationCenter::Observation keyboardUpObservation_;
    NSNotificationCenter::Observation keyboardDownObservation_;
};
