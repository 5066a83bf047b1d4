#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/shell/singleton.h"

namespace game {

/// An effect on its way back to its pool.
struct EffectTime {
    enum State { kVisible, kHidden };

    float time = 0;  ///< Seconds in this state.
    float total_time = 0;
    Ref<Object> obj;
    State state = kVisible;
};

/// The way to the main scene's anchors, to packaged texts and models, and to the pools of effects.
class ResourceManager : public SceneSingleton<ResourceManager> {
public:
    /// The effect that only carries another in its child "sub".
    static constexpr std::string_view kContainerEffect = "rongqi";

    // Each is empty while no object has that tag.

    /// Parent of every model and live effect.
    Ref<Object> UnitRoot() { return Anchor(m_unit_root, "UnitRoot"); }
    /// Parent of every idle effect.
    Ref<Object> PoolRoot() { return Anchor(m_pool_root, "PoolRoot"); }
    /// Parent of every panel.
    Ref<Object> UIRoot() { return Anchor(m_ui_root, "UIRoot"); }
    Ref<Object> UICamera() { return Anchor(m_ui_camera, "UICamera"); }
    Ref<Object> AudioListener() { return Anchor(m_audio_listener, "AudioListener"); }

    /// A design table, a map's grass grid, a navigation mesh; none when it is missing.
    static std::optional<std::string> LoadTxt(const std::string& name);
    static std::optional<std::string> LoadObs(const std::string& name);
    static std::optional<std::string> LoadNav(const std::string& name);

    /// A character model with no parent yet; `is_show` asks for its showcase variant. Throws when there is
    /// none.
    static Object& CreateUnit(const std::string& name, bool is_show);
    /// Builds the character model's template now, if there is one, so that the first `CreateUnit` of it later
    /// takes only a copy: building a snowman's took 3 ms, a fifth of a frame.
    static void PrepareUnit(const std::string& name);

    /// An idle effect of that name, or else a new one. The caller parents and places it.
    Object& CreateEffect(const std::string& name, bool is_low);
    /// Always a new one; `is_low` prefers the cheap variant. Throws when there is none.
    static Object& CreateEffectEX(const std::string& name, bool is_low);
    /// Hides the effect after `time` seconds and parks it once as long again, and over a second, has passed.
    /// This cannot be cancelled.
    void DeleteEffect(Ref<Object> obj, float time = 0);
    /// Parks the effect in the pool of its object's name now, without hiding it.
    void DeleteEffect1(Ref<Object> obj);
    /// Destroys the idle effects and those on their way back.
    void ClearEffect();

private:
    static Ref<Object> Anchor(Ref<Object>& cached, std::string_view tag);

    void OnUpdate() override;
    Ref<Object> TakeIdle(const std::string& name);

    Ref<Object> m_unit_root;
    Ref<Object> m_pool_root;
    Ref<Object> m_ui_root;
    Ref<Object> m_ui_camera;
    Ref<Object> m_audio_listener;
    std::map<std::string, std::vector<Ref<Object>>> eff_objs_;
    std::vector<EffectTime> eff_times_;
};

}  // namespace game
