#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "platform/ui/UINib.h"
#include "platform/ui/UIView.h"

// The reusable views of a collection or table view: how to make each kind (a class's factory or
// a nib) under its key, and the views of each key waiting to be reused.
class UIReusableViewPool {
  public:
    using Factory = std::function<std::shared_ptr<UIView>()>;

    // A later registration under the same key replaces the earlier one; a null factory or nib
    // removes it.
    void registerFactory(const std::string& key, Factory factory);
    void registerNib(const std::string& key, const std::shared_ptr<UINib>& nib);
    bool isRegistered(const std::string& key) const { return makers_.count(key) > 0; }

    // A view waiting under `key` (`reused` set), else a new one: from the nib, the first view
    // of its top-level objects (nullptr when the nib cannot be loaded, which is logged), or from
    // the factory. Nothing registered under `key` is a programming error: logged and thrown as
    // std::logic_error, naming `what` ("a cell with identifier \"x\"").
    std::shared_ptr<UIView> dequeue(const std::string& key, const std::string& what, bool& reused);
    void enqueue(const std::string& key, std::shared_ptr<UIView> view);

    // dequeue, as a `View` (a cell or reusable view): a reused one is prepared for reuse; one of
    // another class (or none, from a nib that could not be loaded) is replaced by a plain
    // `View`, with an error record. It gets `identifier` as its reuse identifier.
    template <typename View>
    std::shared_ptr<View> dequeueAs(const std::string& key, const std::string& what,
                                    const std::string& identifier) {
        bool reused = false;
        const auto dequeued = dequeue(key, what, reused);
        auto view = std::dynamic_pointer_cast<View>(dequeued);
        if (!view) {
            _logStandIn(dequeued.get(), typeid(View), identifier);
            view = std::make_shared<View>();
        } else if (reused) {
            view->prepareForReuse();
        }
        view->_setReuseIdentifier(identifier);
        return view;
    }

  private:
    static void _logStandIn(const UIView* dequeued, const std::type_info& wanted,
                            const std::string& identifier);

    std::map<std::string, Factory> makers_;
    std::map<std::string, std::vector<std::shared_ptr<UIView>>> waiting_;
};
