#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/UICellBackgrounds.h"
#include "platform/ui/UIView.h"

enum class UITableViewCellStyle { Default, Value1, Value2, Subtitle };
enum class UITableViewCellSelectionStyle { None, Blue, Gray, Default };

// The line a table draws under a row.
class UITableViewCellSeparatorView : public UIView {
    using UIView::UIView;
};

// A table view's row view. Its content goes in the content view, which fills the cell; the
// background view sits behind it and the selected background view over that while the cell is
// selected or highlighted (never with the None selection style).
class UITableViewCell : public UIView {
  public:
    explicit UITableViewCell(const CGRect& frame = CGRectZero);
    UITableViewCell(UITableViewCellStyle style, const std::string& reuseIdentifier);

    UITableViewCellStyle style() const { return style_; }
    // The identifier it was made or dequeued under.
    const std::string& reuseIdentifier() const { return reuseIdentifier_; }

    const std::shared_ptr<UIView>& contentView() const { return contentView_; }
    const std::shared_ptr<UIView>& backgroundView() const { return backgrounds_.backgroundView(); }
    void setBackgroundView(std::shared_ptr<UIView> view) {
        backgrounds_.setBackgroundView(*this, std::move(view));
    }
    const std::shared_ptr<UIView>& selectedBackgroundView() const {
        return backgrounds_.selectedBackgroundView();
    }
    void setSelectedBackgroundView(std::shared_ptr<UIView> view) {
        backgrounds_.setSelectedBackgroundView(*this, *contentView_, std::move(view));
    }

    UITableViewCellSelectionStyle selectionStyle = UITableViewCellSelectionStyle::Default;
    // How far the separator under the cell stays from its sides; nothing: the table's.
    std::optional<UIEdgeInsets> separatorInset;

    bool isSelected() const { return selected_; }
    void setSelected(bool selected) { setSelected(selected, false); }
    virtual void setSelected(bool selected, bool animated);
    bool isHighlighted() const { return highlighted_; }
    void setHighlighted(bool highlighted) { setHighlighted(highlighted, false); }
    virtual void setHighlighted(bool highlighted, bool animated);

    // Before the cell is handed out again; it comes back unselected and not highlighted.
    virtual void prepareForReuse();

    // The size the cell needs at `targetSize`'s width, for automatic row heights. The content
    // view's subviews that are tied to its bottom edge decide the height: each needs its top,
    // its height (a fixed height constraint's, else what fits its laid-out width) and its
    // distance to the bottom. Without such subviews, sizeThatFits decides.
    virtual CGSize systemLayoutSizeFittingSize(CGSize targetSize);

    void _setReuseIdentifier(const std::string& identifier) { reuseIdentifier_ = identifier; }
    // The table's line along the cell's bottom edge, over the content, `thickness` high and
    // inset from the sides; no colour: no line.
    void _setSeparator(std::shared_ptr<UIColor> color, CGFloat thickness, UIEdgeInsets inset);
    // The line, while the table shows one.
    std::shared_ptr<UIView> _separatorView() const;

  private:
    void _showSelectedBackground();

    UITableViewCellStyle style_ = UITableViewCellStyle::Default;
    std::string reuseIdentifier_;
    std::shared_ptr<UIView> contentView_;
    UICellBackgrounds backgrounds_;
    std::shared_ptr<UITableViewCellSeparatorView> separator_;
    bool selected_ = false;
    bool highlighted_ = false;
};
