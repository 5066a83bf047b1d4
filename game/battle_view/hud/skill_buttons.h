#pragma once

#include "game/battle_view/input/skill_release.h"
#include "game/shell/prelude.h"

namespace game {

class BattleAnimalPlayer;
class BattlePanel;
class FlightPlayer;
class Joystick;

/// The faces of the snowman and sprint buttons, and of the wheel that holds the picked-up skill:
/// cooldown, energy and readiness.
class SkillButtons {
public:
    SkillButtons(BattlePanel& hud, FlightPlayer& flights);

    /// For a new local unit.
    void Reset(const BattleAnimalPlayer& me);
    /// Refreshes all three.
    void update_cd(const BattleAnimalPlayer& me);
    /// Clears the wheel's icon if no skill is held.
    void CheckSkIcon(const BattleAnimalPlayer& me);
    /// Has the pictures drawn that the buttons come to show: any skill's icon on the wheel, its gauge, and
    /// the snowman's face.
    void Prepare();
    /// Milliseconds until the local player may use the skill again; 0 or less when it may.
    static int get_cd(int skill_id);

    /// The wheel shows nothing while a new skill flies to it.
    void EmptyWheel();
    void FillWheel();
    /// The wheel's key: `Skillrelease::None` takes hold of it, and an end of the aim lets it go.
    void OnWheelKey(const BattleAnimalPlayer& me, Skillrelease state);

private:
    /// A button whose skill every player has.
    struct FixedButton {
        FixedButton(const Object& button, int skill);

        int skill_id;
        Ref<Object> cd;
        Ref<Sprite> cd_sp;
        Ref<Label> cd_text;
        Ref<Sprite> power_sp;
        Ref<Object> cicle;  ///< The ring of readiness.
        Ref<Object> mask;
    };

    /// While `waived`, the button needs neither time nor energy.
    void Refresh(const FixedButton& button, const BattleAnimalPlayer& me, bool waived);
    void RefreshSnowman(const BattleAnimalPlayer& me);
    void RefreshWheel(const BattleAnimalPlayer& me);
    void DressWheel(const std::string& icon);

    FlightPlayer& flights_;
    FixedButton sskill_;
    FixedButton sskill_2_;
    Ref<Sprite> sskill_icon_;
    Ref<Sprite> sskill_icon_cd_;  ///< The time left as a snowman.

    Ref<Joystick> jskill_;
    Ref<HitCircle> jskill_box_;
    Ref<Object> jskill_cd_;
    Ref<Sprite> jskill_level_;  ///< The whole energy bar.
    Ref<Sprite> jskill_icon_;
    Ref<Sprite> jskill_cicle_;
    Ref<Sprite> jskill_mask_;
};

}  // namespace game
