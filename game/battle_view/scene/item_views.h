#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "game/battle/battle_constants.h"
#include "game/shell/engine_names.h"

namespace game {

class BattleAnimal;
struct battle_item_base;

/// The pick-ups in the scene, by tid: lying, flying out from a drop, or flying to their taker.
class ItemViews {
public:
    /// Told which effect a taker is to show as its item arrives.
    using Arrival = std::function<void(const BattleAnimal& taker, const std::string& effect)>;

    /// Marks the spawn points on the ground.
    void InitGroundEffect();
    void Add(const battle_item_base& item);
    void Throw(const battle_item_base& item, WorldPoint from);
    void Remove(const battle_item_base& item, const BattleAnimal* taker);
    void Clear();
    void ItemPos(const Arrival& on_arrival);

    /// Empty once the item has been taken.
    Ref<Object> Find(int tid) const;

private:
    struct Drop {
        Ref<Object> obj;
        Vec3 at;  ///< On the ground beneath it.
        Vec3 landing;
        std::int64_t ll = 0;  ///< The whole distance in world units, which sets the speed and the arc.
        float speed = 0;      ///< In scene units a second.
    };
    struct Taking {
        Ref<Object> obj;
        Vec3 at;
        int kind = 0;
        std::string follow;  ///< The taker's guid.
        float follow_speed = 1;
        float follow_time = 0;
    };

    /// Each answers whether the flight is over.
    static bool Fly(Drop& drop);
    static bool Fly(Taking& taking, const Arrival& on_arrival);

    std::map<int, Ref<Object>> objects_;
    std::map<int, Drop> item_speeds;
    std::vector<Taking> item_follows;
    std::vector<Ref<Object>> ItemMarksList;
};

}  // namespace game
