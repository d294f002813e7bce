#pragma once

#include <gtest/gtest.h>

#include "platform/foundation/NSError.h"
#include "platform/foundation/RunLoop.h"
#include "platform/promise/Promise.h"

namespace lumora::test {

// Runs the main loop (network included) until `promise` settles, for at most 10 s.
template <typename T>
void settle(const Promise<T>& promise) {
    EXPECT_TRUE(RunLoop::main().runUntil([&] { return !promise.isPending(); }, 10));
}

// The promise's value once it has settled; a rejection fails the test.
template <typename T>
typename Promise<T>::Value await(const Promise<T>& promise) {
    settle(promise);
    if (!promise.isFulfilled()) {
        ADD_FAILURE() << (promise.error() ? promise.error()->localizedDescription()
                                          : "the promise did not settle");
        return {};
    }
    return *promise.value();
}

// The promise's error once it has settled; a fulfilment fails the test.
template <typename T>
NSError awaitError(const Promise<T>& promise) {
    settle(promise);
    if (!promise.isRejected()) {
        ADD_FAILURE() << "the promise did not reject";
        return NSError{};
    }
    return *promise.error();
}

}  // namespace lumora::test
