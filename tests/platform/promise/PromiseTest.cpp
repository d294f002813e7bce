/*
 * Checks Promise<T>, whose continuations run only when drain() empties the main RunLoop. The tests
 * cover chaining, error paths, first settlement winning, and allOf over lists and over mixed
 * types. Each test builds promises, lets drain() run the queued continuations, then reads
 * isFulfilled, isRejected, value() or error(). errorWithCode tags each rejection with a code so
 * tests can tell which error arrived.
 */
#include "platform/promise/Promise.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

NSError errorWithCode(long code) {
    return NSError::errorWithDomain("test", code);
}

class PromiseTest : public testing::Test {
  protected:
    void drain() { RunLoop::main().drain(); }
};

// Both continuations are only queued: the first when fulfill runs, the second when then is called
// on an already fulfilled promise. drain then runs them in that order.
TEST_F(PromiseTest, ContinuationsRunOnALaterTurnNeverInsideThenOrTheResolver) {
    std::vector<std::string> events;
    auto [promise, resolver] = Promise<int>::pending();
    promise.then([&](int value) { events.push_back("then " + std::to_string(value)); });
    resolver.fulfill(7);
    events.push_back("after fulfil");
    Promise<int>::fulfilled(1).then([&](int) { events.push_back("already fulfilled"); });
    events.push_back("after then");
    drain();
    EXPECT_EQ(events, (std::vector<std::string>{"after fulfil", "after then", "then 7",
                                                "already fulfilled"}));
}

// 2 becomes 20, the promise of "20" is unwrapped so the next then gets the string, and a then with
// no argument follows the void result.
TEST_F(PromiseTest, ThenChainsValuesPromisesAndNothing) {
    std::string seen;
    Promise<int>::fulfilled(2)
        .then([](int value) { return value * 10; })
        .then([](int value) { return Promise<std::string>::fulfilled(std::to_string(value)); })
        .then([&](const std::string& text) { seen = text; })
        .then([&] { seen += "!"; });
    drain();
    EXPECT_EQ(seen, "20!");
}

TEST_F(PromiseTest, RejectionSkipsThenAndReachesCatchAndFinallyInOrder) {
    std::vector<std::string> events;
    // The rejection skips then, so its 1 never appears. catchError's callback returns nothing, and
    // the chain stays rejected with 42 through finally.
    auto chained = Promise<int>::rejected(errorWithCode(42))
                       .then([&](int) {
                           events.push_back("then");
                           return 1;
                       })
                       .catchError([&](const NSError& error) {
                           events.push_back("catch " + std::to_string(error.code));
                       })
                       .finally([&] { events.push_back("finally"); });
    drain();
    EXPECT_EQ(events, (std::vector<std::string>{"catch 42", "finally"}));
    ASSERT_TRUE(chained.isRejected());
    EXPECT_EQ(chained.error()->code, 42);
}

TEST_F(PromiseTest, FinallyAndCatchPassAFulfilmentOn) {
    bool finallyRan = false;
    // catchError's callback must not run on a fulfilment, and the 5 passes through both steps.
    auto chained = Promise<int>::fulfilled(5)
                       .catchError([](const NSError&) { FAIL() << "no error to catch"; })
                       .finally([&] { finallyRan = true; });
    drain();
    EXPECT_TRUE(finallyRan);
    ASSERT_TRUE(chained.isFulfilled());
    EXPECT_EQ(*chained.value(), 5);
}

TEST_F(PromiseTest, RecoverTurnsARejectionIntoAValue) {
    // The promise that recover returns replaces the rejection: code 1 + 100 gives 101.
    auto recovered = Promise<int>::rejected(errorWithCode(1)).recover([](const NSError& error) {
        return Promise<int>::fulfilled(int(error.code) + 100);
    });
    drain();
    ASSERT_TRUE(recovered.isFulfilled());
    EXPECT_EQ(*recovered.value(), 101);
}

TEST_F(PromiseTest, OnlyTheFirstSettlementCounts) {
    // The later reject and fulfill are ignored.
    auto promise = Promise<int>::withResolver([](Promise<int>::Resolver resolver) {
        resolver.fulfill(1);
        resolver.reject(errorWithCode(9));
        resolver.fulfill(2);
    });
    drain();
    EXPECT_EQ(*promise.value(), 1);
}

TEST_F(PromiseTest, AllOfKeepsTheOrderGivenNotTheOrderOfSettling) {
    auto [first, resolveFirst] = Promise<int>::pending();
    auto [second, resolveSecond] = Promise<int>::pending();
    auto all = allOf(std::vector<Promise<int>>{first, second});
    // second settles first, yet all stays pending until first settles, and the values come back in
    // list order, 1 then 2.
    resolveSecond.fulfill(2);
    drain();
    EXPECT_TRUE(all.isPending());
    resolveFirst.fulfill(1);
    drain();
    EXPECT_EQ(*all.value(), (std::vector<int>{1, 2}));
}

TEST_F(PromiseTest, AllOfRejectsAsSoonAsOneRejectsWithoutWaitingForTheRest) {
    // never stays pending, and allOf does not wait for it.
    auto [never, unused] = Promise<int>::pending();
    auto all = allOf(std::vector<Promise<int>>{never, Promise<int>::rejected(errorWithCode(3))});
    drain();
    ASSERT_TRUE(all.isRejected());
    EXPECT_EQ(all.error()->code, 3);
}

TEST_F(PromiseTest, AllOfAnEmptyListFulfilsEmpty) {
    // With nothing to wait for, it fulfils with an empty vector.
    auto all = allOf(std::vector<Promise<int>>{});
    drain();
    ASSERT_TRUE(all.isFulfilled());
    EXPECT_TRUE(all.value()->empty());
}

TEST_F(PromiseTest, AllOfMixedTypesGivesATupleOrRejectsWithTheFirstError) {
    // The Promise<void> holds a place in the tuple but has no value to check.
    auto all = allOf(Promise<int>::fulfilled(1), Promise<std::string>::fulfilled("two"),
                     Promise<void>::fulfilled());
    drain();
    ASSERT_TRUE(all.isFulfilled());
    EXPECT_EQ(std::get<0>(*all.value()), 1);
    EXPECT_EQ(std::get<1>(*all.value()), "two");

    auto [late, resolveLate] = Promise<int>::pending();
    auto failing = allOf(late, Promise<std::string>::rejected(errorWithCode(8)));
    drain();
    ASSERT_TRUE(failing.isRejected());
    EXPECT_EQ(failing.error()->code, 8);
    // Settling late, after the rejection, leaves the error at 8.
    resolveLate.fulfill(1);
    drain();
    EXPECT_EQ(failing.error()->code, 8);
}

TEST_F(PromiseTest, ADroppedUnsettledPromiseRunsNothing) {
    bool ran = false;
    {
        // The promise and its resolver go out of scope unsettled, so the continuation never runs,
        // not even on drain.
        auto [promise, resolver] = Promise<int>::pending();
        promise.then([&](int) { ran = true; });
    }
    drain();
    EXPECT_FALSE(ran);
}

}  // namespace
