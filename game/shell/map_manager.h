#pragma once

#include <memory>
#include <string>

#include "game/shell/singleton.h"
#include "game/units/nav/map_meshes.h"

namespace engine {
class Camera;
}

namespace game {

/// The loaded scene, the camera that looks at it, and the map's navigation meshes (`load_nmi`, `can_move`,
/// `m_nmi1` and the rest), which the battle's grid loads and asks while the manager lives.
class MapManager : public SceneSingleton<MapManager>, public MapMeshes {
public:
    /// Who moves the camera: this manager each frame, or the battle through SetVCam.
    enum CameraMode { kLobbyCamera = 1, kBattleCamera = 2 };

    // Scenes.

    /// Replaces the scene in a later frame, then runs the callback. Ignored while another load is under way.
    void LoadScene(const std::string& name, Action callback = nullptr);
    bool IsLoading() const { return m_is_loading; }
    /// Of the latest load, from 0 to 1; it stays at 1 afterwards.
    float LoadProgress() const { return m_async ? m_async->progress : 0; }
    void UnloadScene();
    void fini() { UnloadScene(); }
    void SetScene(Ref<Object> obj, Ref<engine::Camera> cam);

    // The camera stands at offset + follow point + shake.

    /// Sets the offset and the angles outright and forgets the follow point, the easing and the shake.
    void SetInitCam(const Vec3& offset, const Vec3& angles, int type);
    /// The follow point, which is also where sounds are heard from.
    void SetCurCam(const Vec3& point) { m_cur_pos = point; }
    /// The offset that the lobby camera eases towards.
    void SetTargetCam(const Vec3& offset) { m_target_v1 = offset; }
    /// Jumps to the offset and updates the camera.
    void SetVCam(const Vec3& offset);
    void shake_cam(float time) { m_shake_time = time; }
    /// Keeps the offset, the angles, the follow point and the target; the next update applies what LoadCam
    /// brings back, the angles excepted.
    void SaveCam();
    void LoadCam();
    void update_cam();

    /// In interface units from the screen's bottom left; the point itself when there is no camera.
    Vec3 WorldToScreenPoint(const Vec3& position) const;
    /// 0 when the point is on screen or nearly so, else -1.
    int in_view(const Vec3& position) const;

    Ref<engine::Camera> m_cam;
    /// Seconds of shaking left; the shake weakens with it.
    float m_shake_time = 0;

private:
    void OnCreate() override { Serve(); }
    void OnStart() override;
    void OnLateUpdate() override;
    void OnDestroy() override { UnloadScene(); }
    Routine FinishLoad(Action callback);
    Vec3 NextShake();
    void EaseOffset();

    bool m_is_loading = false;
    Ref<Object> m_scene;
    std::shared_ptr<const engine::SceneLoad> m_async;

    Vec3 m_cam_test_v;
    Vec3 m_cam_v1;  ///< The offset.
    Vec3 m_cam_v2;  ///< The angles.
    Vec3 m_cur_pos;
    Vec3 m_target_v1;
    int m_type = 0;
    Vec3 m_save_cam_v1;
    Vec3 m_save_cam_v2;
    Vec3 m_save_cur_pos;
    Vec3 m_save_target_v1;
};

}  // namespace game
