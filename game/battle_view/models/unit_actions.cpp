// The two script channels of a model, and the queue through which they reach its animator.

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/scene/animator.h"
#include "game/battle_view/models/unit.h"
#include "game/shell/lua_helper.h"
#include "game/shell/map_manager.h"

namespace game {
namespace {

/// As a share of the state being left.
constexpr float kCrossFade = 0.1f;

}  // namespace

bool unit::has_atcion(std::string_view name) const {
    return script_ && std::ranges::count(script_->m_actions, name, &s_action_set::m_name) > 0;
}

bool unit::can_tiox(float action_tiox) const {
    // The channel's time runs on after its set has ended, so it measures how long the model has
    // been idle, scaled by the channel's speed.
    return channels_[0].name == "ready" && channels_[0].time > action_tiox;
}

float unit::action(int index, const std::string& name, float speed) {
    // Makes sure that `script_` is set before its actions are read below.
    load_xml();
    if (name.empty()) return 0;
    // Callers say 0 for "no particular speed", which would freeze the model.
    if (speed == 0) speed = 1;

    Channel& channel = channels_.at(index);
    if (index == 0 && name == channel.name) {
        if (animator_) animator_->SetSpeed(speed);
        return 0;
    }
    // The name is kept even if no set matches. Asking channel 0 for it again then returns early,
    // without a second warning.
    channel.name = name;

    std::vector<const s_action_set*> sets;
    for (const s_action_set& set : script_->m_actions) {
        if (set.m_name == name) sets.push_back(&set);
    }
    if (sets.empty()) {
        engine::Log::Warning("单位行为无效{}", name);
        return 0;
    }
    const s_action_set* picked = sets[engine::Random::Range(0, static_cast<int>(sets.size()))];
    // Starts the set afresh, with time and position back at 0.
    channel = {.name = name, .set = picked, .speed = speed};
    // Takes the last entry's time as the length. Entries at 0, 0.3 and 0.5 give 0.5, though at
    // speed 2 the last one runs after 0.25 seconds.
    return picked->m_actions.empty() ? 0 : picked->m_actions.back().m_time;
}

void unit::action_update() {
    for (Channel& channel : channels_) {
        // Advances idle channels too, because can_tiox reads the time of a set that has ended.
        channel.time += engine::Time::delta() * channel.speed;
        if (!channel.set) continue;

        const std::vector<s_action>& entries = channel.set->m_actions;
        // Runs all entries that fell due in this frame. It stops at the first that is not due, so
        // entries must be in order of time.
        while (channel.pos < entries.size() && channel.time >= entries[channel.pos].m_time) {
            const s_action& entry = entries[channel.pos++];
            Run(entry, channel.speed);
            // It may have replaced the set that is being walked.
            if (entry.m_type == "action") return;
        }
        if (channel.pos == entries.size()) channel.set = nullptr;
    }
}

void unit::Run(const s_action& entry, float speed) {
    const std::string& type = entry.m_type;
    if (type == "anim" && animator_) {
        add_anim_list(entry.m_string[0]);
        animator_->SetSpeed(speed);
        // At speed 2 the parameter is 0.5, so the two multiply to 1. The division is sound because
        // action turns a speed of 0 into 1.
        animator_->SetFloat("speed1", 1 / speed);
    } else if (type == "anim1" && animator_) {
        // Plays at once, past the queue.
        animator_->Play(entry.m_string[0]);
    } else if (type == "action") {
        // Goes to channel 0 at speed 1, whichever channel the entry came from.
        action(entry.m_string[0]);
    } else if (type == "sound") {
        play_sound(entry.m_string[0], object());
    } else if (type == "entity" || type == "entity_bone") {
        SpawnEntity(entry);
    } else if (type == "shake_cam" && m_main) {
        LuaHelper::GetMapManager()->shake_cam(entry.m_floats[0]);
    }
}

void unit::add_anim_list(const std::string& anim_name) {
    // The model is already in this state or fading to it, so whatever was still waiting is
    // dropped.
    if (anim_name == m_next_anim) return m_anim_list.clear();
    if (const auto queued = std::ranges::find(m_anim_list, anim_name); queued != m_anim_list.end()) {
        // Cuts the queue after the state instead of adding it twice: with a, b, c waiting, asking
        // for b leaves a, b.
        m_anim_list.erase(queued + 1, m_anim_list.end());
        return;
    }
    m_anim_list.push_back(anim_name);
    check_anim_list();
}

void unit::check_anim_list() {
    if (m_anim_list.empty() || !animator_ || !animator_->enabled()) return;
    // Waits until the animator has arrived in the state last faded to, so that one fade does not
    // cut off another.
    if (!m_next_anim.empty() && animator_->current_state() != m_next_anim) return;
    m_next_anim = m_anim_list.front();
    m_anim_list.erase(m_anim_list.begin());
    animator_->CrossFade(m_next_anim, kCrossFade);
}

void unit::pause_action() {
    m_pause_anim = true;
    // A disabled animator also holds back the queue, so states asked for meanwhile start after
    // continue_action.
    if (animator_) animator_->SetEnabled(false);
}

void unit::continue_action() {
    m_pause_anim = false;
    if (animator_) animator_->SetEnabled(true);
}

}  // namespace game
