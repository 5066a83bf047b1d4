#pragma once

namespace game {

/// A point of the map in world units.
struct WorldPoint {
    int x = 0;
    int y = 0;

    bool operator==(const WorldPoint&) const = default;
};

inline constexpr int kWorldUnitsPerSceneUnit = 10000;
inline constexpr int kMapSize = 800000;
/// Where units that are out of play wait: outside the map and the grid.
inline constexpr WorldPoint kParkingPoint{18000000, 18000000};

inline constexpr int kFrameMs = 50;
inline constexpr int kFramesPerSecond = 20;

/// The `aspeed` that doubles the pace of basic attacks.
inline constexpr int kAttackSpeedUnit = 10000;

/// Robots take their seat number as guid, and their level as `is_ai`; neither passes this.
inline constexpr int kMaxRobotNumber = 99;

// Table rows that the rules themselves name.

namespace skill_ids {
inline constexpr int kThrow = 100101;
inline constexpr int kSnowman = 300101;
inline constexpr int kSprint = 300201;  ///< The energy skill that every player has; it has one level.
inline constexpr int kBossThrow = 400101;
inline constexpr int kBossSweep = 400201;
inline constexpr int kBossSlam = 400301;
}  // namespace skill_ids

inline constexpr int kThrowEffectId = 10010101;

namespace buff_ids {
inline constexpr int kSnowman = 1001;
inline constexpr int kCocoa = 1010;
inline constexpr int kLastStand = 2006;
inline constexpr int kShield = 3001;
inline constexpr int kLastStandCooldown = 3002;
inline constexpr int kBossCrown = 4001;
}  // namespace buff_ids

namespace item_ids {
inline constexpr int kSnow = 0;
inline constexpr int kCocoa = 1;
inline constexpr int kShield = 2;
inline constexpr int kBossSnow = 3;
inline constexpr int kFirstSkill = 200;
inline constexpr int kSkillCount = 10;
}  // namespace item_ids

inline bool IsSnow(int item_id) { return item_id == item_ids::kSnow || item_id == item_ids::kBossSnow; }
/// The experience in snow of size 1.
inline constexpr int kExpPerSnow = 20;

/// The `time` of a buff that never runs out.
inline constexpr int kEndlessBuff = -1;

/// The bone alias at which effects sit on a model.
inline constexpr char kAttachPoint[] = "accept";

// What the numbers in the tables' type columns mean.

/// `t_skill::type` and `t_skill_effect::skill_type`.
namespace skill_kind {
enum : int { kBasic = 1, kEnergy = 2, kSnowman = 3 };
}

/// `t_skill::release_type`.
namespace release_kind {
enum : int { kFan = 1, kArrow = 2, kCircle = 3, kSelfBuff = 5, kOnTheSpot = 6, kCreatureStrike = 100 };
}

/// `t_skill_effect::type`.
namespace effect_kind {
enum : int { kThrow = 1, kLob = 2, kCone = 4, kRing = 5, kCircle = 7, kMark = 10 };
}

/// `t_skill_effect::target_type`.
namespace target_kind {
enum : int { kEnemies = 1, kEnemiesAndThrows = 2, kAllies = 3 };
}

/// `t_battle_buff::effect_type`; other values only group effects.
namespace buff_look {
enum : int { kNone = 0, kBlind = 3, kFrozen = 6 };
}

/// `t_battle_item::type`.
namespace item_kind {
enum : int { kSnow = 1, kSkill = 4, kBossCrown = 5 };
}

/// The `type` of role passives, join bonuses, talents and buff changes.
namespace bonus_kind {
enum : int { kSlot = 1, kSkillAttribute = 2, kBuffOnHit = 3, kLastStand = 3, kSkillLevel = 4 };
}

/// `BattlePlayers::battle_type`.
namespace battle_kind {
enum : int { kSingle = 0, kTeam = 1 };
}

}  // namespace game
