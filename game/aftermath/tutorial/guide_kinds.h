#pragma once

// What the numbers in the guide tables' type columns mean. docs/tutorial.md lists their parameters.

namespace game {

/// `t_preguide::type`.
namespace guide_prop {
enum : int { kItem = 1, kRobot = 2, kMark = 3, kBoss = 4 };
}

/// `t_guide_init::type`.
namespace guide_action {
enum : int {
    kPointAtWidget = 1,
    kTrailToProp = 2,
    kPointAtItem = 3,
    kOrderRobot = 4,
    kWait = 5,
    kPlayVoice = 6,
    kFreezePlayer = 7,
    kSay = 8,
    kPointAtWidgetFromLeft = 9,
    kHideWidgets = 10,
    kBlockClicks = 11,
    kMaskSkills = 12,
    kPointAtOwnBar = 13,
    kTrailToCrown = 14,
    kSetEnergy = 15,
    kPlacePlayer = 16,
    kShowRanks = 17,
};
}

/// `t_guide_condition::type`.
namespace guide_test {
enum : int {
    kPlace = 1,
    kHits = 2,
    kGrowth = 3,
    kClick = 4,
    kState = 5,
    kClickOrSilence = 6,
    kSurvive = 7,
    kBossInView = 8,
    kBossDown = 9,
    kBuff = 10,
};
}

/// `guide_obj::type`.
namespace guide_marker {
enum : int { kPlain = 0, kLeft = 1 };
}

}  // namespace game
