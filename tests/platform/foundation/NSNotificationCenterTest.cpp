/*
 * Checks the shared notification center. A post calls the matching observers synchronously, in the
 * order they were added. An object filter limits an observer to posts from that object, and a
 * removal takes effect even during a post that is under way.
 */
#include "platform/foundation/NSNotificationCenter.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

class NSNotificationCenterTest : public testing::Test {
  protected:
    NSNotificationCenter& center = NSNotificationCenter::defaultCenter();
};

TEST_F(NSNotificationCenterTest, PostsSynchronouslyToObserversOfTheNameInOrder) {
    std::vector<std::string> seen;
    center.addObserverForName("A", nullptr, [&](const NSNotification&) { seen.push_back("a1"); });
    center.addObserverForName("B", nullptr, [&](const NSNotification&) { seen.push_back("b"); });
    center.addObserverForName("A", nullptr, [&](const NSNotification& note) {
        seen.push_back("a2 " + note.userInfo.value("k", std::string()));
    });
    // Only the two A observers run, both before the post returns, and the userInfo dictionary
    // reaches the second one.
    center.postNotificationName("A", nullptr, {{"k", "v"}});
    EXPECT_EQ(seen, (std::vector<std::string>{"a1", "a2 v"}));
}

TEST_F(NSNotificationCenterTest, ObjectFilterPassesOnlyThatObject) {
    auto watched = std::make_shared<int>(1);
    auto other = std::make_shared<int>(2);
    int hits = 0;
    // With a filter set, posts from another object and posts with no object both miss the
    // observer.
    center.addObserverForName("N", watched, [&](const NSNotification&) { ++hits; });
    center.postNotificationName("N", other);
    center.postNotificationName("N");
    center.postNotificationName("N", watched);
    EXPECT_EQ(hits, 1);
}

TEST_F(NSNotificationCenterTest, AFilterWhoseObjectIsGoneMatchesNothing) {
    auto watched = std::make_shared<int>(1);
    int hits = 0;
    center.addObserverForName("N", watched, [&](const NSNotification&) { ++hits; });
    // Releasing the watched object does not turn the filter into a match for everything: a post
    // with no object still misses the observer.
    watched.reset();
    center.postNotificationName("N");
    EXPECT_EQ(hits, 0);
}

TEST_F(NSNotificationCenterTest, AnObserverRemovedDuringAPostIsNotCalled) {
    std::shared_ptr<NSNotificationObserverToken> second;
    int secondHits = 0;
    // The lambda captures second by reference, so by the time of the first post it already holds
    // the token assigned on the next line.
    center.addObserverForName("N", nullptr,
                              [&](const NSNotification&) { center.removeObserver(second); });
    second = center.addObserverForName("N", nullptr, [&](const NSNotification&) { ++secondHits; });
    center.postNotificationName("N");
    center.postNotificationName("N");
    EXPECT_EQ(secondHits, 0);
    // Only the observer that does the removing is left registered.
    EXPECT_EQ(center.observerCount(), 1u);
}

}  // namespace
