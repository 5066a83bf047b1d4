#pragma once

#include "engine/ui/listener.h"
#include "physics/swing/settings_support.h"

namespace swing {

/// Wires a button of a demonstration scene to an operation of the controls on `target`.
class DemoButton final : public engine::Component, public engine::ui::PointerHandler {
public:
    static constexpr std::string_view kTypeName = "DemoButton";

    void OnClick() override;

    void Load(const Data& data) override;
    void Remap(const CloneMap& map) override { map.Apply(target_); }

private:
    enum class Call { kAnimate, kFireFirst, kFireSecond, kToggleGravity, kQuit };

    Ref<Object> target_;
    Call call_ = Call::kAnimate;
};

/// Lets templates name the controls of the demonstration scenes.
void RegisterDemoComponents();

}  // namespace swing
