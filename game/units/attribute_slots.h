#pragma once

namespace game {

/// Indexes into a unit's attribute vector. Every bonus adds into a slot and is subtracted again when lost.
/// Shares and chances are whole percentages.
namespace slot {
enum : int {
    kMaxHp = 1,
    kMaxHpPercent = 2,
    kAttack = 3,
    kAttackPercent = 4,
    kDefence = 5,
    kDefencePercent = 6,
    kSpeed = 7,
    kSpeedPercent = 8,
    kCriticalChance = 9,
    kRegeneration = 10,
    kRegenerationPercent = 11,
    kRange = 12,
    kRangePercent = 13,
    kDamageDealt = 14,
    kDamageReduction = 15,
    kSkillDamageDealt = 16,
    kSkillDamageReduction = 17,
    kPierceChance = 18,
    kHealOnKill = 19,
    kHealOnKillPercent = 20,
    kResistChance = 21,
    kDodgeChance = 22,
    kSkillCooldownCut = 23,
    kSnowmanCooldownCut = 24,
    kBuffDuration = 25,
    kHealOnSkill = 26,
    kFullHealChance = 27,
    kReductionWhileCooling = 28,
    kReflect = 29,
    kNoCooldownChance = 30,
    kSnowExp = 31,
    kSnowExpPercent = 32,
    kPickUpReach = 33,
    kHealOnSnow = 34,
    kThrowLifeSteal = 39,
    kSkillLifeSteal = 40,
    kAttackPercentPerWound = 41,
    kDistanceDamage = 42,
    kDoubleSnowChance = 45,
    kThrowDamagePercent = 46,

    // Pairs: the named slot counts for male roles, the next one for female roles.
    kMaxHpBySex = 47,
    kMaxHpPercentBySex = 49,
    kAttackBySex = 51,
    kAttackPercentBySex = 53,
    kDefenceBySex = 55,
    kDefencePercentBySex = 57,
    kSpeedBySex = 59,
    kSpeedPercentBySex = 61,
    kRangeBySex = 63,
    kRangePercentBySex = 65,
    kDamageDealtBySex = 67,
    kDamageReductionBySex = 69,

    kBounty = 71,
    kThrowDamage = 72,
    kAttackPerWound = 73,
    kHealOnThrow = 74,
    kAttackPerExp = 75,
    kMaxHpPerExp = 76,
    kExtraShieldCharges = 78,
    kSameSkillDamage = 80,
    kFirstPerKill = 81,  ///< 81 to 88 feed the kill stacks, in their order.
    kSameSkillBlockChance = 89,
    kDamageTaken = 90,
    kTripleThrowChance = 91,
    kThrowRate = 92,
    kChargeSpeed = 93,

    // States: set while above 0.
    kBlind = 101,
    kStunned = 102,
    kConfused = 103,
    kFrozen = 104,
    kInvincible = 105,
    kLastStandCooldown = 106,
    kInvisible = 107,

    kCount = 201,
};
}  // namespace slot

/// Keys of the per-skill attribute store; all are percentages.
namespace skill_attr {
enum : int { kDamage = 1, kRange, kSize, kFlightSpeed, kBuffDuration, kKnockBack, kCooldownCut };
}

/// Indexes into `battle_player::lattr_value`: bonuses that stack with each kill, then the shield's charges.
namespace kill_stack {
enum : int {
    kMaxHp,
    kMaxHpPercent,
    kAttack,
    kAttackPercent,
    kDefence,
    kDefencePercent,
    kSpeed,
    kSpeedPercent,
    kShieldCharges,
    kCount,
};
}

}  // namespace game
