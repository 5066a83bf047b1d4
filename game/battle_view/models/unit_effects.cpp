// The effects and sounds that a model carries.

#include <algorithm>

#include "engine/core/log.h"
#include "engine/scene/audio_clip.h"
#include "engine/scene/particle_system.h"
#include "game/battle/battle_constants.h"
#include "game/battle_view/models/offscreen_effect.h"
#include "game/battle_view/models/optional_content.h"
#include "game/battle_view/models/pooled_effects.h"
#include "game/battle_view/models/unit.h"
#include "game/shell/lua_helper.h"
#include "game/shell/sound_manager.h"

namespace game {
namespace {

constexpr float kOneShotSeconds = 2;
/// The charge effects, whose particles keep pace with the charging.
constexpr std::array<std::string_view, 4> xuli_effects = {"Unit_chargeAttack", "Unit_chargeAttack_fire",
                                                          "Unit_chargeAttack_lightning",
                                                          "Unit_chargeAttack_pentagram"};

/// At its authored size, whatever the scale of the bone.
void HangOn(Ref<Object> bone, Object& effect) {
    // The scale is set before the move, which keeps the world pose. Under a bone scaled by 2 the
    // local scale becomes 0.5, and the effect keeps its size.
    effect.SetLocalScale(Vec3(1));
    effect.SetParent(bone, engine::Keep::kWorldPose);
    effect.SetLocalPosition({});
    effect.SetLocalRotation({});
}

void PoseByName(Object& effect) {
    if (effect.name() == "Unit_buff_IceWing") {
        effect.SetActive(false);
        effect.SetLocalPosition({0.65f, -0.1f, -0.05f});
        effect.SetLocalEulerAngles({55.87f, 133.48f, -133.92f});
    } else if (effect.name() != "Unit_DebuffLoop_SpeedUp") {
        // Clears the world rotation, so the effect stands upright however the bone is turned. The
        // one named above keeps the bone's rotation.
        effect.SetRotation({});
    }
}

void PlayClip(const std::string& path, Object& target) {
    const SoundClip clip = OrNothing([&] { return engine::AudioClip::Load(path); });
    // A clip that failed to load has been logged by OrNothing and is simply not played.
    if (clip) LuaHelper::GetSoundManager()->play_3dsound(clip, target);
}

}  // namespace

Ref<Object> unit::Attach(const std::string& bone, const std::string& name, bool yj,
                         std::optional<float> speed) {
    // A caller that keeps the effect gets it even from a hidden model, since it may outlast the
    // hiding.
    const Ref<Object> effect = is_vis() || yj ? TakeEffect(name) : nullptr;
    if (!effect) return nullptr;
    // Without the bone the effect still gets its pose, in the scene rather than on the model.
    const Ref<Object> place = WornBone(bone);
    HangOn(place, *effect);
    PoseByName(*effect);
    if (std::ranges::count(xuli_effects, name) > 0) {
        for (const auto& particles :
             effect->GetComponentsInChildren<engine::ParticleSystem>(engine::Search::kAll)) {
            // Includes the default, because a pooled effect may still carry the speed of its last
            // use.
            particles->SetPlaybackSpeed(speed.value_or(1));
        }
    }
    // From here the model decides whether the effect is drawn, so the effect's own screen check is
    // switched off. On a hidden model it is hidden first; when the model is shown again, its
    // renderers are switched on with those of the model.
    if (const auto watcher = effect->GetComponent<objyh>()) {
        if (!is_vis()) watcher->BecameInvisible();
        watcher->SetEnabled(false);
    }
    if (!yj) ReleaseEffect(effect, kOneShotSeconds);
    return effect;
}

Ref<Object> unit::Attach1(const std::string& bone, const std::string& name) {
    if (!is_vis()) return nullptr;
    const Ref<Object> place = WornBone(bone);
    // The bone is looked up first, so that no effect leaves the pool without a place to go.
    const Ref<Object> effect = place ? TakeEffect(name) : nullptr;
    if (!effect) return nullptr;
    // The bone's world position is used as a local one, which relies on the unit root lying
    // unturned and unscaled at the scene's origin.
    Place(*effect, UnitRoot(), place->position());
    ReleaseEffect(effect, kOneShotSeconds);
    return effect;
}

Ref<Object> unit::WornBone(const std::string& bone) const {
    // Differs from get_bone, where an empty name means the root.
    const Ref<Object> found = get_bone(bone.empty() ? kAttachPoint : bone);
    if (!found) engine::Log::Warning("{} has no bone \"{}\" to wear an effect on", m_name, bone);
    return found;
}

Ref<Object> unit::create_effect(const std::string& effect) const {
    const Ref<const Object> source = FindTemplate("unit/" + m_name + "/" + effect);
    // Clones the template, so the copy belongs to the caller and not to the pool.
    return source ? &source->Clone() : nullptr;
}

void unit::SpawnEntity(const s_action& entry) {
    // The last integer picks the source and, for "entity_bone", the first picks the hold. The
    // values 1, 0 give a copy from the model's own folder that moves with the bone; 0, 1 give a
    // pooled effect left standing where the bone is now.
    const bool is_common = entry.m_ints.back() != 0;
    const Ref<Object> effect = is_common ? TakeEffect(entry.m_string[0]) : create_effect(entry.m_string[0]);
    if (!effect) return;

    const bool is_at_bone = entry.m_type == "entity_bone";
    const Ref<Object> place = is_at_bone ? get_bone(entry.m_string[1]) : object();
    if (place && is_at_bone && entry.m_ints[0] == 1) {
        HangOn(place, *effect);
    } else if (place) {
        // An empty parent puts the effect at the top of the scene, where local and world position
        // are the same.
        Place(*effect, nullptr, place->position());
        effect->SetRotation(place->rotation());
    }
    // Runs without a place too, so an effect whose bone is missing still goes away in time.
    effect->DestroyAfter(entry.m_floats[0]);
}

void unit::play_sound(const std::string& clip, Object& target) const {
    PlayClip("unit/" + m_name + "/sound/" + clip, target);
}

void unit::play_monster_sound(const std::string& clip, Object& target) const {
    PlayClip("unit/penguin_sound/" + clip, target);
}

}  // namespace game
