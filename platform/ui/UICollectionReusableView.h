#pragma once

#include <string>

#include "platform/ui/UIView.h"

class UICollectionViewLayoutAttributes;

// A view a collection view shows for an element and reuses: it dequeues it under its reuse
// identifier, and sends prepareForReuse before handing it out again.
class UICollectionReusableView : public UIView {
  public:
    explicit UICollectionReusableView(const CGRect& frame = CGRectZero) : UIView(frame) {}

    // The identifier it was dequeued under; empty until then.
    const std::string& reuseIdentifier() const { return reuseIdentifier_; }
    // Before the view is handed out again: put back what a set-up changes.
    virtual void prepareForReuse() {}
    // After the collection view placed the view from `attributes` (frame, transform, alpha,
    // hidden): anything else the view takes from them.
    virtual void applyLayoutAttributes(const UICollectionViewLayoutAttributes& /*attributes*/) {}

    void _setReuseIdentifier(const std::string& identifier) { reuseIdentifier_ = identifier; }

  private:
    std::string reuseIdentifier_;
};
