#pragma once

#include <string_view>

#include "engine/core/component.h"

namespace game {

enum class SkillType { None, Skill_1, Skill_2, Skill_3 };

/// Keys that stand in for the battle's buttons. 1, 2 and 3 post {"skillrelease", SkillType}; with Alt they
/// post {"talent", "1"} and so on.
class GameMobileKeyBoard : public engine::Component {
public:
    static constexpr const char* kMessage = "MobileKeyBoard";

private:
    void OnUpdate() override;
};

/// Shows its child "indicate" on desktops only.
class PCDetectionMark : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "PCDetectionMark";

private:
    void OnEnable() override;
};

}  // namespace game
