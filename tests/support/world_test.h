#pragma once

#include <gtest/gtest.h>

#include "engine/core/guard.h"
#include "engine/core/world.h"

namespace test {

/// A test with a world of its own. It fails if an exception it did not announce reaches the frame loop.
class WorldTest : public testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 30;

    void TearDown() override {
        EXPECT_EQ(engine::ReportedExceptionCount() - exceptions_before_, expected_exceptions_)
            << "exceptions that reached the frame loop";
    }

    void Step(int frames = 1, float seconds_each = kFrame) {
        for (int i = 0; i < frames; ++i) world_.Tick(seconds_each);
    }

    const int exceptions_before_ = engine::ReportedExceptionCount();
    int expected_exceptions_ = 0;
    engine::World world_;
};

}  // namespace test
