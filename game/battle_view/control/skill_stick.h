#pragma once

#include <string>

namespace game {

class Joystick;
enum class Skillrelease;
struct t_skill;

/// Turns the holding and letting go of one stick into aiming and releasing a skill.
class SkillStick {
public:
    enum class Kind { kThrow, kPickedUp };

    explicit SkillStick(Kind kind) : kind_(kind), name_(kind == Kind::kThrow ? "attack" : "jskill") {}

    /// Once per engine frame, while the local unit exists. False when the held skill cannot be used.
    bool Read();
    /// Fits the marker of a held stick to the skill that has just filled its slot.
    void OnSkillChanged() const;

private:
    int SkillId() const;
    /// At the level that a release would have now; null when there is none.
    const t_skill* Row() const;
    bool OwnsMarker() const;
    void CreateMarker(const t_skill& row) const;
    /// Tells the sticks and the display, for the skills that are aimed through a scope.
    void Announce(Skillrelease state) const;

    void Hold(const Joystick& stick, const t_skill& row);
    int Aim(const Joystick& stick, const t_skill& row) const;
    /// False when it was cancelled.
    bool Release(const Joystick& stick) const;

    Kind kind_;
    std::string name_;
};

}  // namespace game
