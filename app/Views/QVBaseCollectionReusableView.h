#pragma once

#include <string>

#include "platform/foundation/NSStringFromClass.h"
#include "platform/ui/UICollectionReusableView.h"

// The base of the app's section headers. Its reuse identifier is its class name (the class's is
// QVReuseIdentifier<View>()).
class QVBaseCollectionReusableView : public UICollectionReusableView {
  public:
    using UICollectionReusableView::UICollectionReusableView;

    std::string reuseIdentifier() const { return NSStringFromClass(*this); }
};
