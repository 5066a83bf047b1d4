#pragma once

#include <array>
#include <map>
#include <optional>
#include <string>

#include "game/battle_view/models/bobjpool.h"
#include "game/battle_view/models/unit.h"
#include "game/battle_view/scene/sample_track.h"

namespace game {

class BattleAnimal;

/// One unit in the scene: its model and all that hangs on it. It takes them down when it goes.
class UnitView {
public:
    /// Builds the role's model, at the unit's place.
    UnitView(const BattleAnimal& bp, bobjpool& pool);
    UnitView(const UnitView&) = delete;
    ~UnitView();

    // Dressing.
    void AddShadow(float scale);
    /// The extra shadow shows at the lowest graphics level only.
    void RefreshShadow() const;
    void AddEnemyRing();
    void RemoveEnemyRing();
    /// The ring that shows how near the boss one can be hit.
    void AddBossRing();
    void AddCape();
    void SetCapeShown(const std::string& child, bool shown);
    void set_alpha(float a);

    void EnterSnowman(const std::string& name, int heading);
    void LeaveSnowman();

    /// The slot of the charge effect; a buff's is its visual group.
    static constexpr int kChargeSlot = -1;
    /// Keeps an effect on a bone until `TakeOff`. During a fast-forward it is only noted.
    void Wear(int slot, const std::string& bone, const std::string& effect, float speed = 1);
    void TakeOff(int slot);

    // Motion.
    void AppendSample(const BattleAnimal& bp);
    /// Jumps to the unit's present state.
    void Restart(const BattleAnimal& bp);
    /// Moves, turns and animates it for this engine frame, and answers the pace of its clock if it moved.
    std::optional<double> Pos1(BattleAnimal& bp);
    void StartJump(const BattleAnimal& bp);

    Ref<Object> posobj;  ///< Carries the position and the body's scale.
    Ref<Object> obj;     ///< The model, its child; carries the facing.
    Ref<unit> model;
    Ref<unit> snowman;  ///< Stands in for the model during that form.
    // In `BattleScene::pool()`.
    int objid = 0;
    int posobjid = 0;

private:
    struct WornEffect {
        std::string bone;
        std::string name;
        float speed = 1;
        Ref<Object> obj;
    };

    void PutOn(WornEffect& worn);
    void Spin();
    void FaceAndAnimate(BattleAnimal& bp);
    void RemoveSnowman();

    bobjpool& pool_;
    Ref<Object> shadow_res;
    Ref<Object> ring_res;
    Ref<Object> pf_res;  ///< The cape.
    std::map<int, WornEffect> worn_;

    SampleTrack track_;
    std::array<Vec3, 3> jump_curve_{};
    float lastr = 0;                 ///< The facing last chosen, as a yaw.
    float jfr = 0;                   ///< The yaw last given to the model: the facing, or a jump's spin.
    std::optional<float> alpha = 1;  ///< As last applied; none makes the next one apply.
};

}  // namespace game
