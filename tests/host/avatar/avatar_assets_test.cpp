#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "engine/core/launch_resets.h"
#include "engine/core/world.h"
#include "host/avatar/avatar_assets.h"
#include "host/core/frame_hub.h"
#include "tests/support/world_test.h"

namespace Tavrin::Avatar::AvatarAssets {
namespace {

/// A launcher whose world the test ends, as the program ends, with its loads still waiting.
class AvatarAssetsTest : public test::CountedFailuresTest {
protected:
    AvatarAssetsTest() { FrameHub::instance(); }
    ~AvatarAssetsTest() override {
        world_.reset();
        engine::LaunchResets::RunAll();
    }

    std::optional<engine::World> world_{std::in_place};
};

TEST_F(AvatarAssetsTest, LoadsStillWaitingToStartWhenTheProgramEndsAreFreed) {
    // Never fetched: the program ends before the tasks start.
    const std::string missing = "http://127.0.0.1:1/none.bundle";
    const std::weak_ptr<ModelTask> model = LoadModel(missing, 1, 0);
    const std::weak_ptr<TextureTask> texture = LoadTexture(missing);
    const std::weak_ptr<BytesTask> bytes = LoadBytes(missing);
    world_.reset();
    engine::LaunchResets::RunAll();
    EXPECT_TRUE(model.expired());
    EXPECT_TRUE(texture.expired());
    EXPECT_TRUE(bytes.expired());
}

}  // namespace
}  // namespace Tavrin::Avatar::AvatarAssets
