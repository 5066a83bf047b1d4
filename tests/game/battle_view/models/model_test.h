#pragma once

#include "game/battle_view/models/unit.h"
#include "game/shell/resource_manager.h"
#include "tests/game/shell/support/shell_test.h"

namespace app {
void WireModels();
}

namespace test {

/// A doll with a chest, a hand and three animator states, and a spark to hang on it.
class ModelTest : public ShellTest {
protected:
    void SetUp() override {
        app::WireModels();
        assets_.Write("unit/doll/doll.json", R"({
            "unit": {},
            "Animator": {"controller": {"default": "ready", "states": {
                "ready": {"length": 1, "loop": true}, "run": {"length": 1, "loop": true}, "death": {"length": 1, "loop": true}}}},
            "children": [
                {"name": "body", "MeshRenderer": {"mesh": {"shape": "sphere"}}},
                {"name": "Bip01 Spine1", "position": [0, 1, 0], "scale": 2, "children": [{"name": "Bone001"}]}]})");
        const char* ball = R"({"MeshRenderer": {"mesh": {"shape": "sphere"}}})";
        for (const char* path : {"effect/spark", "unit/doll/puff", "unit/avatar/stick"}) {
            assets_.Write(std::string(path) + ".json", ball);
        }
        ShellTest::SetUp();
    }

    /// Faded in. `script` is what the root element holds.
    game::unit& MakeDoll(const std::string& script = "") {
        assets_.Write("unit/doll/doll.xml", "<unit>" + script + "</unit>");
        auto& doll = game::ResourceManager::CreateUnit("doll", false).Get<game::unit>();
        Step(7);
        return doll;
    }
};

}  // namespace test
