/*
 * Checks that QVLatestLoad runs only the continuations taken since its latest start(). Each
 * start() overtakes the continuations taken before it. continuationOr then gives its fallback
 * answer instead, and nothing runs once the QVLatestLoad is destroyed.
 */
#include "app/Helpers/QVLatestLoad.h"

#include <optional>
#include <string>

#include <gtest/gtest.h>

namespace {

TEST(QVLatestLoadTest, OnlyTheLatestLoadsContinuationsRun) {
    QVLatestLoad latest;
    std::string ran;
    latest.start();
    const auto first = latest.continuation([&](char mark) { ran += mark; });
    // A step taken after the start belongs to the same load.
    const auto step = latest.continuation([&](char mark) { ran += mark; });
    first('a');
    EXPECT_EQ(ran, "a");

    latest.start();
    const auto second = latest.continuation([&](char mark) { ran += mark; });
    // first and step were both taken before the second start, so only second's mark is added.
    first('b');
    step('c');
    second('d');
    EXPECT_EQ(ran, "ad");
}

TEST(QVLatestLoadTest, AnOvertakenContinuationGivesItsOtherAnswer) {
    std::optional<QVLatestLoad> latest;
    latest.emplace();
    latest->start();
    const auto doubled = latest->continuationOr([](int value) { return -value; },
                                                [](int value) { return 2 * value; });
    EXPECT_EQ(doubled(4), 8);
    latest->start();
    EXPECT_EQ(doubled(4), -4);
    // Its owner gone, nothing of the load runs.
    latest->start();
    bool ran = false;
    const auto last = latest->continuation([&] { ran = true; });
    latest.reset();
    last();
    EXPECT_FALSE(ran);
}

}  // namespace
