#pragma once

#include <memory>
#include <string>
#include <utility>

#include "platform/ui/UINib.h"
#include "platform/ui/UIView.h"

// A view whose content comes from a nib: the nib named by nibName() (by default the class name)
// is loaded with the view as its owner, so its outlets connect to the view, and its first
// top-level view is embedded at the view's own size. A view is made through make() (in code) or
// makeInNib() (inside another nib's builder); either embeds the nib once, before anything else
// uses the view.
class QVBaseView : public UIView {
  public:
    explicit QVBaseView(const CGRect& frame = CGRectZero) : UIView(frame) {}

    template <typename View = QVBaseView, typename... Args>
    static std::shared_ptr<View> make(Args&&... args) {
        auto view = std::make_shared<View>(std::forward<Args>(args)...);
        _initialise(*view);
        return view;
    }
    // The view as an object of the nib being built; it hears awakeFromNib with the nib's others.
    template <typename View, typename... Args>
    static std::shared_ptr<View> makeInNib(UINibLoading& loading, Args&&... args) {
        auto view = loading.make<View>(std::forward<Args>(args)...);
        _initialise(*view);
        return view;
    }

    // The nib to load; the class name by default.
    virtual std::string nibName() const;
    // Called once with the embedded top-level view of the nib.
    virtual void didEmbedView(UIView& /*view*/) {}

    bool hasBeenInitialised() const { return hasBeenInitialised_; }
    void setHasBeenInitialised(bool initialised) { hasBeenInitialised_ = initialised; }

  protected:
    // Embeds the nib, once. A subclass may load another nib here; set-up that needs the outlets
    // goes after the base's call in an override, which stays out of the public interface:
    // make() reaches it through this class.
    virtual void _commonInit();
    // Loads `name` with this view as owner and embeds its first view. A missing nib is logged
    // and leaves the view empty.
    void _embedNibNamed(const std::string& name);

  private:
    static void _initialise(QVBaseView& view) { view._commonInit(); }

    bool hasBeenInitialised_ = false;
};
