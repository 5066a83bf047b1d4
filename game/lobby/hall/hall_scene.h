#pragma once

#include <vector>

#include "game/shell/singleton.h"

namespace game {

struct t_role;

/// Owns the models of the lobby's 3D scene: the deployed role and its fashion effects, the "show" model that
/// presents a newly won role, and the models that panels put on display. Roles are named by their t_role id.
class HallScene : public Singleton<HallScene>, public engine::Tracked {
public:
    static constexpr float kRestingYaw = -45;
    /// The camera offset that centres a role.
    static constexpr Vec3 kCameraOffset{0, 0.6f, 3};
    /// The second clearing, where new roles are presented.
    static constexpr Vec3 kShowPosition{50, 0, 0};

    /// Forgets every model.
    void Init();

    /// With no row, the deployed role. Asking for the role that already stands there changes nothing.
    void AddRole(const t_role* role = nullptr);
    void RemoveRole();
    /// Turns the role by a degree for each unit dragged.
    void Roll(float delta);
    void ChangeWeapon() { role_unit_.Arm(); }

    void AddFashion();
    void RemoveFashion();

    void AddUIRole(int id, const Vec3& position, const Vec3& rotation = {0, kRestingYaw, 0});
    void RemoveUIRole();

    /// Starts the entrance effect in the second clearing; the model follows a second later.
    void AddShowRole(int id);
    void ShowRole();
    /// Also calls off a model that is still to follow.
    void RemoveShowRole();
    void ChangeShowWeapon() { role_show_unit_.Arm(); }

    /// Reveals the weapon of each model that has finished its entrance.
    void WeaponShow();

private:
    /// A role on display; every operation does nothing while there is none.
    class Model {
    public:
        /// Makes the model and plays its entrance, empty-handed.
        static Model Enter(const t_role& role, const Vec3& position, const Vec3& rotation);

        const Ref<Object>& object() const { return object_; }
        void Arm() const;
        void Greet(const t_role& role) const;
        void RevealWeaponIfIdle() const;
        void Remove();

    private:
        Ref<Object> object_;
        Ref<Object> weapon_;
    };

    Model role_unit_;
    int role_id_ = 0;
    float r_ = kRestingYaw;
    std::vector<Ref<Object>> show_fashion_;

    std::vector<Model> ui_role_units;

    Model role_show_unit_;
    /// The role last asked for. An id, since a new launch reloads the tables.
    int role_temp = 0;
};

}  // namespace game
