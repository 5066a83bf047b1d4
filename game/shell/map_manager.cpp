/*
 * Loads one scene at a time and places the camera that looks at it. A load destroys the held
 * scene, starts the new one and leaves a routine to wait for it; SetScene then hands over the
 * scene object and its camera. The camera's place is summed up in update_cam, which runs each
 * frame in lobby mode and otherwise when SetVCam or another caller asks for it. The projection
 * methods turn scene points into interface units with the panel manager's scale.
 */
#include "game/shell/map_manager.h"

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/scene/camera.h"
#include "game/shell/conversions.h"
#include "game/shell/lua_helper.h"
#include "game/shell/panel_manager.h"
#include "game/shell/resource_manager.h"
#include "game/shell/shell_hooks.h"

namespace game {
namespace {

/// The share of the remaining way that the lobby camera covers in a second.
constexpr float kEasingRate = 2;
constexpr float kEasingEndsWithin = 0.01f;
constexpr float kSecondsPerShakeUnit = 3;
constexpr float kViewMargin = 10;

bool InTestMode() { return AppFacade::_instance && AppFacade::_instance->test; }

}  // namespace

void MapManager::OnStart() {
    if (!m_cam) m_cam = engine::Camera::Main();
    if (m_cam && InTestMode()) m_cam_test_v = m_cam->object().local_position();
}

void MapManager::LoadScene(const std::string& name, Action callback) {
    engine::Log::Info("===>> LoadScene : {}", name);
    // A refused call leaves the present scene standing, and its callback is dropped, not queued.
    if (m_is_loading) return;
    UnloadScene();
    Util::ClearMemory();
    LuaHelper::GetResManager()->ClearEffect();
    m_is_loading = true;
    m_async = engine::World::Current().LoadScene(name);
    // The routine reads `m_async`, so it must start after that is set.
    StartRoutine(FinishLoad(std::move(callback)));
    if (name != "main" && name != "gamestart") ViewHooks::close_achievement_backdrop();
}

Routine MapManager::FinishLoad(Action callback) {
    while (!m_async->done) co_await engine::NextFrame();
    // Cleared before the callback runs, so that the callback can itself start another load.
    m_is_loading = false;
    callback();
}

void MapManager::UnloadScene() {
    // The member is emptied before the object is destroyed, so a second call, such as fini()
    // followed by OnDestroy(), finds nothing to do.
    if (const Ref<Object> scene = std::exchange(m_scene, nullptr)) scene->Destroy();
}

void MapManager::SetScene(Ref<Object> obj, Ref<engine::Camera> cam) {
    m_scene = obj;
    m_cam = cam;
}

void MapManager::SetInitCam(const Vec3& offset, const Vec3& angles, int type) {
    m_cam_v1 = offset;
    m_cam_v2 = angles;
    m_cur_pos = Vec3(0);
    // With the target equal to the offset, the next update has no way left to ease.
    m_target_v1 = offset;
    m_shake_time = 0;
    m_type = type;
    // The values above are kept even without a camera. Once there is one, update_cam applies the
    // position; the angles are set on the camera only here.
    if (!m_cam) return;
    m_cam->object().SetLocalPosition(offset);
    m_cam->object().SetLocalEulerAngles(angles);
}

void MapManager::SetVCam(const Vec3& offset) {
    m_cam_v1 = m_target_v1 = offset;
    update_cam();
}

// There is one slot, so a second save overwrites the first. The camera mode and the shake are not
// part of it.
void MapManager::SaveCam() {
    m_save_cam_v1 = m_cam_v1;
    m_save_cam_v2 = m_cam_v2;
    m_save_cur_pos = m_cur_pos;
    m_save_target_v1 = m_target_v1;
}

void MapManager::LoadCam() {
    m_cam_v1 = m_save_cam_v1;
    m_cam_v2 = m_save_cam_v2;
    m_cur_pos = m_save_cur_pos;
    m_target_v1 = m_save_target_v1;
}

void MapManager::OnLateUpdate() {
    if (m_type == kLobbyCamera) update_cam();
}

void MapManager::update_cam() {
    // Taken before the camera is checked, so a shake runs out even while there is none. Each call
    // uses up a frame's time, so two updates in one frame shorten the shake.
    const Vec3 shake = NextShake();
    if (!m_cam) return;
    if (InTestMode()) return m_cam->object().SetLocalPosition(m_cam_test_v + shake);
    EaseOffset();
    m_cam->object().SetLocalPosition(m_cam_v1 + m_cur_pos + shake);
    if (const Ref<Object> listener = LuaHelper::GetResManager()->AudioListener()) {
        listener->SetLocalPosition(m_cur_pos);
    }
}

Vec3 MapManager::NextShake() {
    if (m_shake_time <= 0) return {};
    // The reach shrinks with the time left: 1.5 seconds give jolts of up to 0.5 along each axis,
    // 0.3 seconds up to 0.1.
    const float reach = m_shake_time / kSecondsPerShakeUnit;
    m_shake_time -= engine::Time::delta();
    const auto jolt = [reach] { return engine::Random::Range(-reach, reach); };
    return {jolt(), jolt(), jolt()};
}

void MapManager::EaseOffset() {
    const Vec3 remaining = m_target_v1 - m_cam_v1;
    const float share = kEasingRate * engine::Time::delta();
    if (glm::length(remaining) < kEasingEndsWithin || share >= 1) {
        m_target_v1 = m_cam_v1;
    } else {
        // With 10 units to go and a frame of 0.1 seconds the share is 0.2, so the offset moves 2
        // units and the next frame starts from 8.
        m_cam_v1 += remaining * share;
    }
}

Vec3 MapManager::WorldToScreenPoint(const Vec3& position) const {
    if (!m_cam) return position;
    return {Vec2(m_cam->WorldToScreenPoint(position)) / LuaHelper::GetPanelManager()->get_whscale(), 0};
}

int MapManager::in_view(const Vec3& position) const {
    const Vec2 point = WorldToScreenPoint(position);
    // The far edges count in pixels, which is generous on a tall screen; on one lower than the interface that
    // would cut off part of what is in sight, so there they count in interface units.
    const Vec2 edges = engine::Screen::size() / std::min(LuaHelper::GetPanelManager()->get_whscale(), 1.0f);
    const bool outside = point.x < -kViewMargin || point.y < -kViewMargin ||
                         point.x > edges.x + kViewMargin || point.y > edges.y + kViewMargin;
    return outside ? -1 : 0;
}

}  // namespace game
