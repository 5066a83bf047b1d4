/*
 * Lets scene tests build objects from inline JSON through temporary template files, and compare
 * vectors within a tolerance.
 */
#pragma once

#include <fmt/core.h>
#include <gmock/gmock.h>

#include "engine/core/templates.h"
#include "engine/scene/components.h"
#include "tests/support/temp_folder.h"
#include "tests/support/world_test.h"

namespace engine {

// Bounds the whole distance, not each axis: 0.008 off on two axes is 0.0113, and fails.
MATCHER_P(IsNear, expected, "") {
    for (int axis = 0; axis < arg.length(); ++axis) *result_listener << arg[axis] << ' ';
    return glm::distance(arg, expected) < 1e-2f;
}

class SceneTest : public test::WorldTest {
protected:
    SceneTest() { RegisterSceneComponents(); }

    /// Instantiates a template written on the spot.
    Object& Make(std::string_view json) {
        // Numbered from made1, so no call overwrites a template written earlier in the test.
        const std::string path = fmt::format("made{}", ++made_);
        assets_.Write(path + ".json", json);
        return Templates::Instantiate(path);
    }

    test::TempAssets assets_;

private:
    int made_ = 0;
};

}  // namespace engine
