/*
 * Loads packaged texts, builds models from templates, and recycles effects through pools keyed by
 * object name. DeleteEffect only queues a release; OnUpdate advances the queued clocks, hides an
 * effect when its time is up, and later hands it to DeleteEffect1, which parks it under the pool
 * root. CreateEffect draws from the same pools before it builds anything new. Callers must
 * therefore leave an effect's object name unchanged, since that name picks the pool.
 */
#include "game/shell/resource_manager.h"

#include <algorithm>

#include "engine/core/assets.h"
#include "engine/core/templates.h"
#include "engine/core/time.h"
#include "game/shell/lua_helper.h"
#include "game/shell/shell_hooks.h"
#include "game/shell/sound_manager.h"

namespace game {
namespace {

/// A hidden effect rests for more than this before it is parked.
constexpr float kLeastHiddenSeconds = 1;
/// Far outside every map.
constexpr Vec3 kParkingPlace(10'000, -10'000, 10'000);

// The name is both folder and file: "bear" gives "unit/bear/bear", or "unit/bear/bear_show" for
// the showcase variant.
std::string UnitTemplate(const std::string& name, bool is_show) {
    return "unit/" + name + "/" + name + (is_show ? "_show" : "");
}

bool IsContainer(const Object& effect) { return effect.name() == ResourceManager::kContainerEffect; }

Ref<Object> ContentOf(const Object& container) {
    const Ref<Object> holder = container.Find("sub");
    return holder && holder->child_count() > 0 ? &holder->child(0) : nullptr;
}

void MatchSoundToVolume(const Object& effect) {
    const auto source = effect.GetComponent<engine::AudioSource>();
    if (source) source->SetEnabled(LuaHelper::GetSoundManager()->Is_play_eff());
}

/// Runs the release's clock and hides the effect when it is time. True once it can be parked.
bool Advance(EffectTime& release) {
    // The same total_time is used for both states. With 3, the effect hides after 3 seconds, the
    // clock restarts, and it is parked 3 seconds later; with 0, it hides at the first update and
    // is parked after more than one second. An effect destroyed meanwhile counts as due, and
    // DeleteEffect1 then ignores it.
    release.time += engine::Time::delta();
    if (release.time < release.total_time) return false;
    if (!release.obj) return true;
    if (release.state == EffectTime::kHidden) return release.time > kLeastHiddenSeconds;
    release.time = 0;
    release.state = EffectTime::kHidden;
    // A container stays active and only its content is hidden, because CreateEffect does not
    // switch a reused container back on.
    if (const Ref<Object> visible = IsContainer(*release.obj) ? ContentOf(*release.obj) : release.obj) {
        visible->SetActive(false);
    }
    return false;
}

}  // namespace

Ref<Object> ResourceManager::Anchor(Ref<Object>& cached, std::string_view tag) {
    // A failed search leaves the cache empty, so the next call searches again.
    if (!cached) cached = engine::World::Current().FindByTag(tag);
    return cached;
}

std::optional<std::string> ResourceManager::LoadTxt(const std::string& name) {
    return engine::Assets::Read("config/" + name, ".txt");
}

std::optional<std::string> ResourceManager::LoadObs(const std::string& name) {
    return LoadTxt("mission/" + name);
}

std::optional<std::string> ResourceManager::LoadNav(const std::string& name) {
    return engine::Assets::Read("config/mission/" + name, ".json");
}

Object& ResourceManager::CreateUnit(const std::string& name, bool is_show) {
    Object& model = engine::Templates::Instantiate(UnitTemplate(name, is_show));
    ViewHooks::init_unit(model, name, is_show);
    model.SetName(name);
    return model;
}

void ResourceManager::PrepareUnit(const std::string& name) {
    // Only the plain variant is prepared; the showcase template is not touched.
    engine::Templates::Find(UnitTemplate(name, false));
}

Object& ResourceManager::CreateEffect(const std::string& name, bool is_low) {
    const Ref<Object> effect = TakeIdle(name);
    // is_low matters only when the pool has nothing to offer: both variants carry the same name
    // and share a pool.
    if (!effect) return CreateEffectEX(name, is_low);
    if (name != kContainerEffect) {
        effect->SetActive(true);
        ViewHooks::reveal_effect(*effect);
        // The sound setting may have changed while the effect lay idle.
        MatchSoundToVolume(*effect);
    }
    return *effect;
}

// The pop follows the assignment, so the effect taken leaves the pool too, and dead entries are
// dropped on the way.
Ref<Object> ResourceManager::TakeIdle(const std::string& name) {
    Ref<Object> effect;
    // Callers may destroy an effect that is already parked.
    for (auto& pool = eff_objs_[name]; !effect && !pool.empty(); pool.pop_back()) effect = pool.back();
    return effect;
}

Object& ResourceManager::CreateEffectEX(const std::string& name, bool is_low) {
    // A missing cheap variant is no error: the full effect is used instead.
    const Ref<const Object> cheap =
        is_low ? engine::Templates::Find("effect/effect_low/" + name + "_low") : nullptr;
    Object& effect = cheap ? cheap->Clone() : engine::Templates::Instantiate("effect/" + name);
    MatchSoundToVolume(effect);
    effect.SetName(name);
    if (!IsContainer(effect)) ViewHooks::watch_effect(effect);
    return effect;
}

void ResourceManager::DeleteEffect(Ref<Object> obj, float time) {
    eff_times_.push_back({.total_time = time, .obj = obj});
}

void ResourceManager::DeleteEffect1(Ref<Object> obj) {
    if (!obj.handle().IsAlive()) return;
    // The content goes to the pool of its own name, so the container is parked empty and can carry
    // another effect next time. An empty container passes null, which the check above ends.
    if (IsContainer(*obj)) DeleteEffect1(ContentOf(*obj));
    obj->SetParent(PoolRoot());
    obj->SetLocalPosition(kParkingPlace);
    std::vector<Ref<Object>>& pool = eff_objs_[obj->name()];
    // An effect released twice must not be listed twice, or two callers would be given the same
    // object.
    if (std::ranges::find(pool, obj) == pool.end()) pool.push_back(obj);
}

void ResourceManager::ClearEffect() {
    for (const auto& [name, pool] : std::exchange(eff_objs_, {})) {
        for (const Ref<Object>& effect : pool) {
            if (effect) effect->Destroy();
        }
    }
    for (const EffectTime& release : std::exchange(eff_times_, {})) {
        if (release.obj) release.obj->Destroy();
    }
}

void ResourceManager::OnUpdate() {
    // Set aside, because hiding an effect may release another.
    std::vector<EffectTime> releases = std::exchange(eff_times_, {});
    std::vector<Ref<Object>> due;
    for (EffectTime& release : releases) {
        if (Advance(release)) {
            due.push_back(release.obj);
        } else {
            // Effects released during this loop are already in the list, and their clocks start at
            // the next update.
            eff_times_.push_back(release);
        }
    }
    for (const Ref<Object>& effect : due) DeleteEffect1(effect);
}

}  // namespace game
