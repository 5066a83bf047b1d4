/*
 * Runs the per-frame life of a character model: it loads the action script once, then steps the
 * fade, the white flash, the script channels and the animation queue. Fade and flash are small
 * countdowns that write material values, and the current alpha also decides whether the model is
 * drawn at all. In test mode the model also listens for messages that change its outfit or start
 * an action.
 */
#include "game/battle_view/models/unit.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/parse_number.h"
#include "engine/core/time.h"
#include "engine/scene/animator.h"
#include "engine/scene/renderer.h"
#include "game/battle/battle_constants.h"
#include "game/battle_view/models/visibility.h"
#include "game/shell/lua_helper.h"

namespace game {
namespace {

constexpr float kFadePerSecond = 5;
constexpr float kFlashSeconds = 0.1f;
constexpr std::string_view kChestBone = "Bip01 Spine1";

}  // namespace

void unit::OnCreate() {
    m_name = object().name();
    animator_ = object().GetComponent<engine::Animator>();
    alpha();
}

void unit::set_init(const std::string& name, bool is_show) {
    m_is_show = is_show;
    m_name = name;
    load_xml();
}

void unit::load_xml() {
    // The script is loaded once and then kept, because the channels hold bare pointers into its
    // action sets.
    if (script_) return;
    script_ = std::make_shared<const ActionScript>(ActionScript::Load(m_name));
    const Ref<Object> chest = get_bone(kChestBone);
    m_accept = chest ? chest : object();
}

void unit::OnUpdate() {
    test_init();
    // Covers a model on which set_init was not called; it then uses its object's name.
    load_xml();
    alpha();
    do_white();
    action_update();
    check_anim_list();
}

Ref<Object> unit::get_bone(std::string_view bone_name) const {
    if (bone_name.empty()) return object();
    if (bone_name != kAttachPoint) return object().FindDescendant(bone_name);
    if (m_accept) return m_accept;
    engine::Log::Warning("accept 不存在");
    return object();
}

bool unit::CheckScreenVis() const { return IsOnScreen(object().position(), m_is_show); }

void unit::BecameVisible() {
    // continue_action clears the pause flag, so it must not run for a model that was paused on
    // purpose.
    if (!m_pause_anim) continue_action();
    if (is_vis()) show(object());
}

void unit::show(Object& root) { SetDrawn(root, true); }

void unit::hide(Object& root) { SetDrawn(root, false); }

void unit::set_alpha(float a) {
    m_target_alpha = a;
    m_dalpha = true;
}

void unit::alpha() {
    if (!m_dalpha) return;
    const float step = kFadePerSecond * engine::Time::delta();
    const float gap = m_target_alpha - m_alpha;
    // The last step lands exactly on the target, so a fade to 0 really reaches 0 and is_vis turns
    // false. At 0.02 seconds a frame the step is 5 * 0.02 = 0.1.
    m_dalpha = std::abs(gap) > step;
    m_alpha = m_dalpha ? m_alpha + std::copysign(step, gap) : m_target_alpha;

    for (const auto& renderer : object().GetComponentsInChildren<engine::Renderer>(engine::Search::kAll)) {
        // Renderers on the root object itself keep their alpha.
        if (&renderer->object() != &object()) renderer->material().SetFloat("_alpha", m_alpha);
    }
    is_vis() ? show(object()) : hide(object());
}

void unit::white() {
    m_white = kFlashSeconds;
    do_white();
}

void unit::do_white() {
    if (m_white <= 0) return;
    m_white = std::max(0.0f, m_white - engine::Time::delta());
    for (const Ref<Object>& child : object().children()) {
        for (const auto& renderer : child->GetComponents<engine::Renderer>()) {
            // The step that brings the time to 0 also writes the 0 that ends the flash. With
            // frames of 0.03 seconds, 0.1 falls to 0.07, 0.04, 0.01 and then 0.
            renderer->material().SetFloat("_white", m_white > 0 ? 1 : 0);
        }
    }
}

void unit::test_init() {
    if (is_test_init || !AppFacade::_instance || !AppFacade::_instance->test) return;
    const Ref<MessageManager> messages = LuaHelper::GetMessageManager();
    // Without a manager the flag stays false, so the next frame tries again.
    if (!messages) return;
    messages->RegisterHandle(this, *this);
    is_test_init = true;
}

void unit::message(const s_message& message) {
    // The handler stays registered once added, so the test flag is checked again for each message.
    if (!AppFacade::_instance || !AppFacade::_instance->test) return;
    const Params& arguments = message.m_object;
    if (message.name == "change_part") change_part(arguments.Text(0));
    if (message.name != "action") return;
    const std::optional<float> speed = engine::TryParseNumber<float>(arguments.Text(1));
    if (!speed)
        return engine::Log::Warning("\"action\" wants a name and a speed, not \"{}\"", arguments.Text(1));
    action(arguments.Text(0), *speed);
}

}  // namespace game
