#include "engine/ui/label.h"
#include "host/avatar/avatar_instance.h"
#include "tests/driver/game_test.h"

namespace test {
namespace {

std::string Report() {
    return engine::World::Current().FindByName("report")->Get<engine::ui::Label>().text();
}

TEST_F(Tour, AvatarDemo) {
    options_.scene = "avatar_demo";
    Driver& game = Launch();
    game.Wait("CanvasInfo");
    Shot("avatar_demo_start", 0.5f);

    for (const char* skeleton : {"boy", "girl"}) {
        game.Click(std::string("buttons/") + skeleton);
        game.WaitUntil("the avatar merged", [] { return Report().starts_with("Dressed and merged"); });
        EXPECT_TRUE(Tavrin::Avatar::AvatarInstance::instance().avatar->skinned);
        Shot(std::string("avatar_demo_") + skeleton, 0.5f);
    }

    game.Click("buttons/publish");
    game.WaitUntil("the export", [] { return Report().starts_with("Exported"); });
    Shot("avatar_demo_exported", 0.3f);
}

}  // namespace
}  // namespace test
