/*
 * Fills a chest's reward list one card at a time until it holds item_num cards. Every draw goes
 * through the caller's random function, so that function alone decides the outcome for given
 * tables and arguments.
 */
#include "game/data/rules/chest_loot.h"

#include <algorithm>

#include "game/data/tables/config.h"

namespace game::rules {
namespace {

// Both ends can be drawn.
struct Bundle {
    int least;
    int most;
};

constexpr Bundle kFragments{1, 3};
constexpr Bundle kRareFragments{5, 8};
constexpr Bundle kGold{50, 150};

std::vector<int> Fragments() {
    std::vector<int> ids;
    for (const int id : Config::t_item_ids) {
        const tdic_item* item = Config::get_t_item(id);
        if (item && item->type == kItemFragment) ids.push_back(id);
    }
    return ids;
}

}  // namespace

std::vector<Rds> ChestLoot(const tdic_chest& chest, int gold_min, int gold_max, const LootRandom& random) {
    std::vector<Rds> loot;
    // This card counts towards item_num. The bounds are raised so that the range starts at 0 or
    // above and never runs backwards.
    if (gold_max > 0)
        loot.push_back({kRewardResource, kResourceTokenPoint,
                        random(std::max(gold_min, 0), std::max(gold_min, gold_max)), 0});
    const std::vector<int> fragments = Fragments();
    int rare_left = chest.treasure_num;
    while (std::ssize(loot) < chest.item_num) {
        const bool rare = rare_left > 0;
        // Rare fragments come first, then odd positions take fragments and even ones gold. With 4
        // cards, 1 rare and no token points: rare fragment, fragment, gold, fragment. Without any
        // fragments every card is gold, which also avoids drawing from an empty list.
        if (!fragments.empty() && (rare || loot.size() % 2 == 1)) {
            const Bundle bundle = rare ? kRareFragments : kFragments;
            const int id = fragments[static_cast<size_t>(random(0, static_cast<int>(fragments.size()) - 1))];
            loot.push_back({kRewardItem, id, random(bundle.least, bundle.most), 0});
            rare_left -= rare ? 1 : 0;
        } else {
            loot.push_back({kRewardResource, kResourceGold, random(kGold.least, kGold.most), 0});
        }
    }
    return loot;
}

}  // namespace game::rules
