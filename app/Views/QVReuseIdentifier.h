#pragma once

#include <memory>
#include <string>
#include <typeinfo>

#include "platform/foundation/NSStringFromClass.h"
#include "platform/ui/UICollectionView.h"
#include "platform/ui/UITableView.h"

// The identifier a cell or reusable view class is registered and dequeued under: its class
// name, so each subclass has its own.
template <typename View>
std::string QVReuseIdentifier() {
    return NSStringFromClass(typeid(View));
}

// A cell of class `Cell`, dequeued under its own identifier.
template <typename Cell>
std::shared_ptr<Cell> QVDequeueReusableCell(UICollectionView& collectionView,
                                            const NSIndexPath& indexPath) {
    return std::static_pointer_cast<Cell>(collectionView.dequeueReusableCellWithReuseIdentifier(
        QVReuseIdentifier<Cell>(), indexPath));
}

template <typename Cell>
std::shared_ptr<Cell> QVDequeueReusableCell(UITableView& tableView, const NSIndexPath& indexPath) {
    return std::static_pointer_cast<Cell>(
        tableView.dequeueReusableCellWithIdentifier(QVReuseIdentifier<Cell>(), indexPath));
}
