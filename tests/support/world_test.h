#pragma once

#include <gtest/gtest.h>

#include "engine/core/guard.h"
#include "engine/core/world.h"

namespace test {

/// A test that fails if an exception it did not announce is counted: one that reached the frame loop, or a
/// callback's that its caller logged and went on from.
class CountedFailuresTest : public testing::Test {
protected:
    void TearDown() override {
        EXPECT_EQ(engine::ReportedExceptionCount() - exceptions_before_, expected_exceptions_)
            << "exceptions that reached the frame loop";
    }

    const int exceptions_before_ = engine::ReportedExceptionCount();
    int expected_exceptions_ = 0;
};

/// A test with a world of its own.
class WorldTest : public CountedFailuresTest {
protected:
    static constexpr float kFrame = 1.0f / 30;

    void Step(int frames = 1, float seconds_each = kFrame) {
        for (int i = 0; i < frames; ++i) world_.Tick(seconds_each);
    }

    engine::World world_;
};

}  // namespace test
