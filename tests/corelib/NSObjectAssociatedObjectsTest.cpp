/*
 * Tests storing objects on an NSObject under a key: retained, copied and assigned storage, lookup
 * by key and by requested type, and clearing a key. Keys are the addresses of two distinct chars.
 */
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "corelib/NSObject+AssociatedObjects.h"
#include "platform/ui/UIView.h"

namespace {

// Keys are compared by address, so two distinct variables give two keys whatever they hold.
const char kNextKey = 0;
const char kNameKey = 0;

}  // namespace

TEST(NSObjectAssociatedObjectsTest, ARetainedObjectIsKeptAsItselfUntilItsOwnerGoes) {
    auto field = std::make_shared<UIView>();
    auto next = std::make_shared<UIView>();
    std::weak_ptr<UIView> watched = next;
    // Once next is reset, field holds the only reference, so the object lives on until field is
    // destroyed.
    setAssociatedRetainedObject(*field, &kNextKey, next, false);
    next.reset();

    ASSERT_FALSE(watched.expired());
    EXPECT_EQ(watched.lock(), associatedObjectForKey<UIView>(*field, &kNextKey));
    field.reset();
    EXPECT_TRUE(watched.expired());
}

TEST(NSObjectAssociatedObjectsTest, KeysObjectsAndTypesAreKeptApart) {
    UIView first;
    UIView second;
    setAssociatedRetainedObject(first, &kNextKey, std::make_shared<UIView>(), true);
    setAssociatedRetainedObject(first, &kNameKey, std::make_shared<std::string>("first"), false);

    EXPECT_EQ("first", *associatedObjectForKey<std::string>(first, &kNameKey));
    EXPECT_NE(nullptr, associatedObjectForKey<UIView>(first, &kNextKey));
    // A second object has nothing under the same key.
    EXPECT_EQ(nullptr, associatedObjectForKey<UIView>(second, &kNextKey));
    // Read as another type, the value is not there rather than misread.
    EXPECT_EQ(nullptr, associatedObjectForKey<std::string>(first, &kNextKey));
}

TEST(NSObjectAssociatedObjectsTest, NothingAndRemovalClearTheKey) {
    UIView view;
    setAssociatedRetainedObject(view, &kNextKey, std::make_shared<UIView>(), false);
    // Storing a null pointer clears the key just as removal does.
    setAssociatedRetainedObject(view, &kNextKey, std::shared_ptr<UIView>(), false);
    EXPECT_EQ(nullptr, associatedObjectForKey<UIView>(view, &kNextKey));

    setAssociatedRetainedObject(view, &kNextKey, std::make_shared<UIView>(), false);
    removeAssociatedObjectForKey(view, &kNextKey);
    EXPECT_EQ(nullptr, associatedObjectForKey<UIView>(view, &kNextKey));
    // Removing a key that was never set must not fail.
    removeAssociatedObjectForKey(view, &kNameKey);
}

TEST(NSObjectAssociatedObjectsTest, ACopiedObjectDoesNotFollowTheOriginal) {
    UIView view;
    auto name = std::make_shared<std::string>("before");
    // A copy is stored, so later changes to the original are not seen through the key.
    setAssociatedCopiedObject(view, &kNameKey, name, false);
    *name = "after";
    EXPECT_EQ("before", *associatedObjectForKey<std::string>(view, &kNameKey));
}

TEST(NSObjectAssociatedObjectsTest, AnAssignedObjectReadsAsNothingOnceItIsGone) {
    UIView view;
    auto next = std::make_shared<UIView>();
    // An assigned object is not kept alive; once its last owner goes, the key reads as null.
    setAssociatedAssignObject(view, &kNextKey, next);
    EXPECT_EQ(next, associatedObjectForKey<UIView>(view, &kNextKey));
    next.reset();
    EXPECT_EQ(nullptr, associatedObjectForKey<UIView>(view, &kNextKey));
}
