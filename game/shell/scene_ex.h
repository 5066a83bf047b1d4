#pragma once

#include <string_view>

#include "engine/scene/camera.h"
#include "game/shell/engine_names.h"

namespace game {

/// On the root of every game scene: hands the scene and its camera to the map manager, and has the interface
/// drawn over it. In a template, `"scene_ex": {"camera": "path/to/camera"}`; by default the first camera
/// below it.
class scene_ex : public Component {
public:
    static constexpr std::string_view kTypeName = "scene_ex";

    void Load(const engine::Data& data) override;
    void Remap(const engine::CloneMap& map) override { map.Apply(m_cam); }

private:
    void OnCreate() override;
    void OnEnable() override;

    Ref<engine::Camera> m_cam;
};

}  // namespace game
