#include <gmock/gmock.h>

#include "engine/core/launch_resets.h"

namespace {

/// Whatever ran before it in this process, each test finds the statics that a new launch finds.
class FreshStart : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo& /*test*/) override { engine::LaunchResets::RunAll(); }
};

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleMock(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new FreshStart);
    return RUN_ALL_TESTS();
}
