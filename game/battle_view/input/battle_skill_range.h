#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/color.h"
#include "game/shell/engine_names.h"

namespace engine {
class Renderer;
}

namespace game {

class BattleAnimal;

/// The one aim marker on the ground: a ring of the skill's range and, by its `release_kind`, a fan, an arrow
/// or a circle. It remembers the aim for the release. Distances are in world units, headings in degrees.
class BattleSkillRange {
public:
    BattleSkillRange() = delete;

    /// Replaces any marker. `name` is the stick's; `param` is the fan's angle, the arrow's width or the
    /// circle's radius.
    static void Create(const std::string& name, int type, float range, float param);
    static void Destroy();
    /// The stick that the marker belongs to; empty when there is none.
    static const std::string& GetName() { return name_; }

    /// Aims along the stick's axis (xx, yy).
    static void SetPosition(const BattleAnimal& bp, float r, float xx, float yy);
    /// Aims at `target`, or else at the unit's own feet.
    static void SetPosition1(const BattleAnimal& bp, int r, const BattleAnimal* target);
    /// The aimed x, y and heading.
    static std::array<float, 3> GetPosition() { return {x_, y_, r_}; }
    /// A fan keeps its angle.
    static void SetRange(float range, float param);

    /// Red while letting go would cancel, else blue.
    static void SetC(bool cancel);
    static void SetBlue();
    static void SetRed();
    static void SetColor(engine::Color color);

private:
    static Object& Load(const std::string& effect);
    static void AddTinted(const Object& part, std::string_view name);
    static void OpenFan(float degrees);
    static void Scale(float param);
    static void Place(Vec3 origin, Vec3 aimed);

    static inline Ref<Object> obj_;      ///< The ring.
    static inline Ref<Object> obj_sub_;  ///< The shape.
    static inline std::vector<Ref<engine::Renderer>> materials_;
    static inline std::string name_;
    static inline int type_ = 0;
    static inline float range_ = 0;
    static inline bool cancel_ = false;
    static inline float x_ = 0;
    static inline float y_ = 0;
    static inline float r_ = 0;
    static const bool kReset;
};

}  // namespace game
