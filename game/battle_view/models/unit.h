#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/battle_view/models/action_script.h"
#include "game/net/message_manager.h"
#include "game/shell/engine_names.h"

namespace engine {
class Animator;
}

namespace game {

/// On every character model, in battle and in the hall: the one place where a model is animated, dressed,
/// faded and given effects. Each group below is defined in the file that its heading names.
class unit : public Component, public IHandle {
public:
    static constexpr std::string_view kTypeName = "unit";

    // unit.cpp

    /// Names the model's script and loads it. `is_show` marks a display model of the hall.
    void set_init(const std::string& name, bool is_show);
    void load_xml();
    int get_round() const { return script_ ? script_->m_round : ActionScript().m_round; }

    /// "" is the root and "accept" the point where effects sit. Empty when no active object has the name.
    Ref<Object> get_bone(std::string_view bone_name) const;
    Vec3 get_accept_pos() const { return m_accept ? m_accept->position() : object().position(); }

    /// Not faded out. A model is never hidden for leaving the screen.
    bool is_vis() const { return m_alpha > 0; }
    /// On screen, or nearly so.
    bool CheckScreenVis() const;
    /// Draws it again, unless it has faded out, and lets it move, unless it is paused.
    void BecameVisible();
    void BecameInvisible() {}
    /// Draw, and stop drawing, `root` and everything below it.
    static void show(Object& root);
    static void hide(Object& root);
    /// Fades towards `a`; all the way takes a fifth of a second.
    void set_alpha(float a);
    /// Flashes white.
    void white();

    // The developers' commands "change_part" and "action", heard while `AppFacade::test` is set.
    void message(const s_message& message) override;
    void net_message(const s_net_message&) override {}

    // unit_actions.cpp

    bool has_atcion(std::string_view name) const;
    /// Starts one of the sets of that name on channel 0 or 1, and answers its length in the script's seconds.
    /// Asking channel 0 for the name it last played only sets the animator's speed.
    float action(int index, const std::string& name, float speed);
    float action(const std::string& name, float speed = 1) { return action(0, name, speed); }
    float action1(const std::string& name, float speed = 1) { return action(1, name, speed); }
    /// It has been "ready" for longer than this.
    bool can_tiox(float action_tiox) const;
    /// Freezes the pose; the scripts run on.
    void pause_action();
    void continue_action();
    /// Whether its scripts may shake the camera.
    void set_main(bool main) { m_main = main; }

    // unit_parts.cpp: a part replaces the earlier one of its `type`.

    /// Puts on, and takes off, an outfit of the script.
    void change_part(const std::string& name);
    void remove_part_name(const std::string& name);
    /// Hangs "unit/avatar/<pack>" on the bone.
    void change_static_part(const std::string& type, const std::string& pack, const std::string& bone_name);
    /// Binds the skin at `part` in "unit/<pack>/<pack>" to this model's bones.
    void change_skin_part(const std::string& type, const std::string& pack, const std::string& part);
    void remove_part(const std::string& type);

    // unit_effects.cpp: an effect or sound that is missing gives nothing.

    /// Hangs a pooled effect on the bone ("" is "accept"; without the bone it stands in the scene). With `yj`
    /// the caller keeps and releases it; without, it lasts two seconds and a hidden model gets none. `speed`
    /// is for the charge effects.
    Ref<Object> Attach(const std::string& bone, const std::string& name, bool yj,
                       std::optional<float> speed = {});
    /// Leaves a pooled effect for two seconds where the bone is now, unless the model is hidden or lacks the
    /// bone.
    Ref<Object> Attach1(const std::string& bone, const std::string& name);
    /// From the model's own folder.
    Ref<Object> create_effect(const std::string& effect) const;
    void play_sound(const std::string& clip, Object& target) const;
    /// From the folder that all penguins share.
    void play_monster_sound(const std::string& clip, Object& target) const;

private:
    struct Channel {
        std::string name;                   ///< Last asked for; it outlives the set.
        const s_action_set* set = nullptr;  ///< Null when idle.
        float time = 0;
        std::size_t pos = 0;  ///< The next entry.
        float speed = 1;
    };
    struct s_part {
        std::string type;
        Ref<Object> obj;
    };

    void OnCreate() override;
    void OnUpdate() override;
    void test_init();
    /// One step of the fade.
    void alpha();
    /// One step of the flash.
    void do_white();

    void action_update();
    void Run(const s_action& entry, float speed);
    void add_anim_list(const std::string& anim_name);
    void check_anim_list();

    std::vector<ScriptPart> PartsOf(const std::string& name);
    void SpawnEntity(const s_action& entry);
    /// Where an effect is worn: "" is "accept". A missing bone is logged.
    Ref<Object> WornBone(const std::string& bone) const;

    std::string m_name;
    bool m_is_show = false;
    bool is_test_init = false;
    bool m_main = true;
    bool m_pause_anim = false;
    std::shared_ptr<const ActionScript> script_;
    Ref<engine::Animator> animator_;
    Ref<Object> m_accept;
    std::vector<s_part> m_parts;

    std::array<Channel, 2> channels_{{{.name = "ready"}, {.name = "null"}}};
    std::vector<std::string> m_anim_list;  ///< Animator states that wait their turn.
    std::string m_next_anim;               ///< The state last faded to.

    float m_white = 0;  ///< Seconds of flash left.
    float m_alpha = 0;
    float m_target_alpha = 1;
    bool m_dalpha = true;  ///< A fade is under way.
};

}  // namespace game
