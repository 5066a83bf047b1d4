#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/ui/label.h"
#include "host/core/language_labels.h"
#include "host/core/world.h"

namespace Tavrin::Demo {

/// The world of the walking demonstration.
class WalkWorld : public World {};

/// Builds the walking demonstration on start: the walker becomes an entity that moves by the arrow keys or
/// WASD relative to the camera, which follows it and orbits by a drag on the right half of the screen; each
/// crate is an entity too, and bumping into one is reported on screen.
class EntityWalkDemo final : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "EntityWalkDemo";
    /// The numbers of the hint's and the report's texts in the launcher's table.
    static constexpr int kHint = 145, kBumpedInto = 146;

    void Load(const engine::Data& data) override;
    void Remap(const engine::CloneMap& map) override;

private:
    void OnStart() override;

    engine::Ref<engine::Object> walker_;
    engine::Ref<engine::Object> camera_;
    engine::Ref<engine::Object> crates_;
    engine::Ref<engine::ui::Label> report_;
    LanguageLabels texts_;
};

/// Lets templates name the demonstration's components.
void RegisterDemoComponents();

}  // namespace Tavrin::Demo
